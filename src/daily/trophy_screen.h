#pragma once
// The trophy screen: the monthly trophies the player has won, oldest first.
// A trophy not seen before arrives with an entrance animation, once.
#include <map>

#include "daily/daily_challenges.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "ui/particle_image.h"
#include "ui/popup_screen.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

class TrophyItem : public engine::Component {
 public:
  engine::Template<ParticleImage> newTrophyParticles;
  engine::Ref<engine::Image> trophyImage;
  engine::Ref<engine::Label> monthText;
  // Shown while the trophy is new to the player, when authored.
  engine::Ref<engine::Node> newChip;

  void Init(DailyChallenges::DateTime month);
  engine::Routine NewTrophyAnimation();
  // "December 2026": the month's name in the player's language and the year.
  static std::string MonthText(DailyChallenges::DateTime month);

  bool playedEntrance = false;
};

class TrophyScreen : public PopupScreen {
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Template<TrophyItem> trophyPrefab;
  engine::Ref<engine::Node> trophiesParent;
  engine::Ref<engine::Node> noTrophyImage;
  // Month index (0 is January 2020) to its listed trophy, in month order.
  std::map<int, engine::Ref<TrophyItem>> trophiesEarnedList;

  void UpdateScreen();
  void CreateTrophyItem(DailyChallenges::DateTime month);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::EventToken closeToken_ = 0;
  bool started_ = false;
};
