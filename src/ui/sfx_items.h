/*
 * Gives each sound id a compile-time constant, so callers do not repeat the text, and gathers them
 * in one array that can be looped over.
 */
#pragma once
// The sound ids: the names of the entries of the sound list.
#include <array>
#include <string_view>

// Each value has to equal the entry's "name" in the sound list character for character, because
// SFXList::Get compares whole strings. A mismatch still compiles and shows up only at run time, as
// a "not found" warning and no sound. Renaming an id therefore means changing the value here and
// the list entry together; renaming just the constant leaves the list alone.
struct SFXItems {
  // Board input, played with rising pitch.
  static constexpr std::string_view FILL_SQUARE = "fill-square";
  static constexpr std::string_view CROSS_SQUARES = "cross-squares";
  static constexpr std::string_view LINE_COMPLETED = "line-completed";
  static constexpr std::string_view USING_HINT = "using-hint";
  // Level play.
  static constexpr std::string_view WRONG_SQUARE = "wrong-square";
  static constexpr std::string_view START_GAME = "start-game";
  static constexpr std::string_view RESTART = "restart";
  static constexpr std::string_view REVIVE = "revive";
  static constexpr std::string_view LEVEL_FAILED = "level-failed";
  static constexpr std::string_view HINT_BUTTON = "hint-button";
  static constexpr std::string_view SWITCH_SQUARE_CROSS_BUTTON = "switch-square-cross-button";
  // Results and rewards.
  static constexpr std::string_view LEVEL_COMPLETE_BOARD_FILLING = "level-complete-board-filling";
  static constexpr std::string_view LEVEL_COMPLETE_GOOD_JOB = "level-complete-good-job";
  static constexpr std::string_view LEVEL_COMPLETE_CHEERS = "level-complete-cheers";
  static constexpr std::string_view LEVEL_COMPLETE_COMPLETED_SECTION = "level-complete-completed-section";
  static constexpr std::string_view LEVEL_COMPLETE_COMPLETED_PAINTING = "level-complete-completed-painting";
  static constexpr std::string_view LEVEL_COMPLETE_COMPLETED_CHEERS = "level-complete-completed-cheers";
  // Also the beginning of several other ids, which does no harm because lookup never matches on a
  // prefix.
  static constexpr std::string_view LEVEL_COMPLETE = "level-complete";
  static constexpr std::string_view LEVEL_COMPLETE_DAILY_CHALLENGE = "level-complete-daily-challenge";
  static constexpr std::string_view COMPLETE_CHALLENGE_MONTH = "complete-challenge-month";
  static constexpr std::string_view UNLOCK_TROPHY = "unlock-trophy";
  static constexpr std::string_view ADD_PAINTING = "add-painting";
  static constexpr std::string_view ADD_PAINTING_HIT = "add-painting-hit";
  static constexpr std::string_view UNLOCK_GALLERY = "unlock-gallery";
  static constexpr std::string_view COINS_EARNED = "coins-earned";
  static constexpr std::string_view NOT_ENOUGH_COINS = "not-enough-coins";
  static constexpr std::string_view SUCCESSFUL_PURCHASE = "successful-purchase";
  // Controls.
  static constexpr std::string_view MENU_BUTTON = "menu-button";
  static constexpr std::string_view TOGGLE_ON = "toggle-on";
  static constexpr std::string_view TOGGLE_OFF = "toggle-off";

  // The size is written out and must follow the constants: 4 for board input, 7 for level play, 16
  // for results and rewards and 3 for controls make 30. One name too many stops the build, but a
  // size larger than the list compiles and fills the tail with empty names. A constant left out of
  // the array goes unnoticed by the compiler, so add new ids in both places.
  static constexpr std::array<std::string_view, 30> ALL = {
      FILL_SQUARE, CROSS_SQUARES, LINE_COMPLETED, USING_HINT, WRONG_SQUARE, START_GAME, RESTART, REVIVE,
      LEVEL_FAILED, HINT_BUTTON, SWITCH_SQUARE_CROSS_BUTTON, LEVEL_COMPLETE_BOARD_FILLING,
      LEVEL_COMPLETE_GOOD_JOB, LEVEL_COMPLETE_CHEERS, LEVEL_COMPLETE_COMPLETED_SECTION,
      LEVEL_COMPLETE_COMPLETED_PAINTING, LEVEL_COMPLETE_COMPLETED_CHEERS, LEVEL_COMPLETE,
      LEVEL_COMPLETE_DAILY_CHALLENGE, COMPLETE_CHALLENGE_MONTH, UNLOCK_TROPHY, ADD_PAINTING, ADD_PAINTING_HIT,
      UNLOCK_GALLERY, COINS_EARNED, NOT_ENOUGH_COINS, SUCCESSFUL_PURCHASE, MENU_BUTTON, TOGGLE_ON, TOGGLE_OFF};
};
