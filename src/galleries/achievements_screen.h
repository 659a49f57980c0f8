#pragma once
// The achievements screen of the local service: a summary (how many are
// unlocked) over a list of every achievement, unlocked ones with a check,
// locked ones with their progress towards the threshold ("37 / 50").
// A toast tells of each achievement as it is unlocked.
#include <array>
#include <deque>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/texture.h"
#include "galleries/achievements.h"
#include "ui/popup_screen.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

class AchievementRow : public engine::Component {
 public:
  // Set while authoring.
  engine::Ref<engine::Image> disc;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Label> nameText;
  engine::Ref<engine::Label> descriptionText;
  engine::Ref<engine::Node> check;
  engine::Ref<engine::Node> progress;
  engine::Ref<engine::Image> progressFill;
  engine::Ref<engine::Label> progressText;
  // The picture of each kind of achievement, by its counter.
  std::array<engine::SpritePtr, 6> icons;
  // Looks of the two states.
  engine::Color unlockedDisc, unlockedIcon, unlockedName, unlockedDescription;
  engine::Color lockedDisc, lockedIcon, lockedName, lockedDescription;

  // `value`: the counter now (none for an achievement without one).
  void Show(const Achievement& achievement, bool unlocked, std::optional<int> value);
  bool Unlocked() const { return unlocked_; }

 private:
  bool unlocked_ = false;
};

class AchievementsScreen : public PopupScreen {
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Template<AchievementRow> rowTemplate;
  engine::Ref<engine::Node> rowsParent;
  engine::Ref<engine::Label> summaryText;
  engine::Ref<engine::Image> summaryFill;

  // Fills the list from the service's store and the counters.
  void Refresh();
  int UnlockedCount() const { return unlockedCount_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int unlockedCount_ = 0;
  engine::EventToken closeToken_ = 0;
  engine::EventToken unlockToken_ = 0;
};

class AchievementToast : public engine::Component {
 public:
  static constexpr float SHOW_TIME = 2.5f;
  static constexpr float FADE_TIME = 0.24f;

  // Set while authoring: the card (faded by its group) and its name label.
  engine::Ref<engine::Node> card;
  engine::Ref<engine::Label> nameText;

  // Queues a toast for the achievement of `id`.
  void Show(const std::string& id);
  bool Showing() const { return showing_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Play();
  std::deque<std::string> queue_;
  bool showing_ = false;
  engine::EventToken token_ = 0;
};
