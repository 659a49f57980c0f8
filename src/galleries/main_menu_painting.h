#pragma once
// The framed painting on the main menu: the painting the player is working
// on, with its solved quadrants, refreshed each time the menu shows. A new
// player, or one whose paintings are all complete, sees the empty frame.
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "helpers/game_types.h"
#include "progress/level_info.h"

class CompletePortrait;

class MainMenuPainting : public engine::Component {
 public:
  // Set while authoring.
  engine::Ref<CompletePortrait> portrait;
  // Told the painting's size (20 by 20 when there is none) so the frame can
  // draw the grid of the quadrants still to solve.
  std::function<void(int width, int height)> onLayout;

  // The painting in progress: the current main-mode level when it has one,
  // else the latest unfinished painting of Easy, Medium or Hard, in that
  // order. False when there is none.
  static bool FindPaintingInProgress(LevelInfo& info, PortraitSection& completedSections);

  void Refresh();
  // What the frame shows now; a default LevelInfo with None when empty.
  const LevelInfo& ShownLevel() const { return shown_; }
  PortraitSection ShownSections() const { return shownSections_; }

 protected:
  void OnEnable() override { Refresh(); }

 private:
  LevelInfo shown_;
  PortraitSection shownSections_ = PortraitSection::None;
};
