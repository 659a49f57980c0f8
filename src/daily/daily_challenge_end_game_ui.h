#pragma once
// The popup after a won daily puzzle: a won day, or a won month trophy. For
// now it plays its sound and records which result it shows; its two result
// screens and buttons come with the calendar screens.
#include "ui/popup_screen.h"

class DailyChallengeEndGameUI : public PopupScreen {
 public:
  // `won` is not consulted.
  void Set(bool won, bool wonNewTrophy);

  bool shownTrophy = false;
  bool wasSet = false;
};
