#pragma once
// The trophy screen: the monthly trophies the player has won, oldest first.
// A trophy not seen before arrives with an entrance animation, once.
#include <map>
#include <vector>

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

  // Without `showPicture` the picture comes later, with ShowPicture.
  void Init(DailyChallenges::DateTime month, bool showPicture = true);
  void ShowPicture();
  engine::Routine NewTrophyAnimation();
  // "December 2026": the month's name in the player's language and the year.
  static std::string MonthText(DailyChallenges::DateTime month);

  bool playedEntrance = false;

 private:
  DailyChallenges::DateTime month_{};
};

class TrophyScreen : public PopupScreen {
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Template<TrophyItem> trophyPrefab;
  engine::Ref<engine::Node> trophiesParent;
  engine::Ref<engine::Node> noTrophyImage;
  // Month index (0 is January 2020) to its listed trophy, in month order.
  std::map<int, engine::Ref<TrophyItem>> trophiesEarnedList;

  // The first screenful of trophies shows its pictures at once; the rest
  // follow a few per frame, so a long list opens as quickly as a short one.
  int picturesAtOnce = 15;
  int picturesPerFrame = 6;

  void UpdateScreen();
  void CreateTrophyItem(DailyChallenges::DateTime month);
  bool PicturesPending() const { return !pendingPictures_.empty(); }

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::EventToken closeToken_ = 0;
  bool started_ = false;
  std::vector<engine::Ref<TrophyItem>> pendingPictures_;
};
