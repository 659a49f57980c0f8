/*
 * Handles the difficulty choice, from the button press to a running level. StartGame asks
 * CanStartLevel first, then either continues a level in play for free or charges the price and
 * starts a new one. LevelStarted then checks the level manager's state, and only a confirmed start
 * closes the choice and the main menu. The button listeners are held in bound_ from Start until
 * OnDestroy.
 */
#include "galleries/level_selector_ui.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/game_board.h"
#include "core/level_manager.h"
#include "economy/coins_manager.h"
#include "economy/game_settings.h"
#include "economy/popup_not_enough_coins.h"
#include "engine/key_value_store.h"
#include "galleries/asset_loader.h"
#include "galleries/main_menu_ui.h"
#include "helpers/game_debug.h"
#include "progress/level_history.h"
#include "progress/level_info.h"
#include "ui/canvas_transition_animator.h"
#include "ui/popup_screen.h"

namespace {

bool HasPictures(const LevelInfo& info) {
  const auto pictures = AssetLoader::GetLevel(info);
  return pictures && pictures->lowRes;
}

// Gives the failed checks a one-line return: it stores the text if the caller wants one and always
// yields false.
bool Refuse(std::string* reason, std::string why) {
  if (reason) *reason = std::move(why);
  return false;
}

}  // namespace

void LevelSelectorUI::Start() {
  auto bind = [this](const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (!button) return;
    // The token is kept beside its button because removing the listener later needs both. An unset
    // button is skipped above, so a layout may leave one out.
    bound_.emplace_back(button, button->onClick.Add(std::move(action)));
  };
  bind(easyButton, [this] { StartGame(LevelDifficulty::Easy); });
  bind(mediumButton, [this] { StartGame(LevelDifficulty::Medium); });
  bind(hardButton, [this] { StartGame(LevelDifficulty::Hard); });
  bind(backButton, [this] { Hide(); });
}

void LevelSelectorUI::OnDestroy() {
  // The listeners capture `this`, so they must be gone before the component is. A button whose Ref
  // no longer resolves is passed over.
  for (auto& [button, token] : bound_)
    if (auto* b = button.Get()) b->onClick.Remove(token);
  bound_.clear();
}

void LevelSelectorUI::Hide() {
  if (auto* animator = transitionAnimator.Get()) animator->Hide();
}

bool LevelSelectorUI::CanStartLevel(LevelDifficulty difficulty, std::string* reason) {
  if (difficulty != LevelDifficulty::Easy && difficulty != LevelDifficulty::Medium &&
      difficulty != LevelDifficulty::Hard)
    return Refuse(reason, "it is not a difficulty of the main mode");
  // The order of these checks matters: the board is read through the manager, and the history's
  // lists are asked for only once the history exists.
  LevelManager* manager = LevelManager::Instance();
  if (!manager) return Refuse(reason, "there is no level manager");
  if (!manager->gameBoard) return Refuse(reason, "the level manager has no board");
  if (!LevelHistory::instance()) return Refuse(reason, "the level history is not loaded");
  const LevelHistory::LevelList* list = LevelHistory::GetLevelsList(GameMode::Default, difficulty);
  if (!list) return Refuse(reason, "there is no list of its paintings");

  // The painting the controller continues.
  const LevelHistory::LevelPtr last = LevelHistory::GetLastLevel(GameMode::Default, difficulty);
  // An unfinished last painting settles the answer alone. If its pictures are missing the
  // difficulty is refused, even when other paintings are still unused.
  if (last && last->completedParts != PortraitSection::All) {
    if (!HasPictures(LevelInfo(GameMode::Default, difficulty, last->index)))
      return Refuse(reason, "the unfinished painting " + std::to_string(last->index) + " has no pictures");
    return true;
  }
  // Otherwise a new one: an index not listed yet, or, when every painting is
  // used, a complete one that starts over.
  const int count = GameSettings::LevelsCount;
  // With a count of 3 and paintings 0 and 2 listed, i = 1 is not found and a level can start. The
  // pictures of a new painting are not looked at here; LevelStarted notices a lack of them after
  // the start, and the price is returned.
  for (int i = 0; i < count; ++i) {
    const bool listed = std::any_of(list->begin(), list->end(), [i](const auto& l) { return l && l->index == i; });
    if (!listed) return true;
  }
  // The index bounds leave out history entries that lie outside the current number of paintings,
  // so such an entry cannot count as one to start over.
  const bool anyComplete = std::any_of(list->begin(), list->end(), [count](const auto& l) {
    return l && l->completedParts == PortraitSection::All && l->index >= 0 && l->index < count;
  });
  if (!anyComplete) return Refuse(reason, "no painting is left to start");
  return true;
}

// Judges the start by its traces: the manager's current level, the static level info and the game
// mode must all agree with the difficulty asked for.
bool LevelSelectorUI::LevelStarted(LevelDifficulty difficulty) {
  const LevelManager* manager = LevelManager::Instance();
  if (!manager || !manager->currentLevel) return false;
  const LevelInfo& info = LevelManager::currentLevelInfo;
  if (LevelManager::currentGameMode != GameMode::Default || info.gameMode() != GameMode::Default ||
      info.difficulty() != difficulty || info.index() != manager->currentLevel->index)
    return false;
  // The controller takes its pictures from the loader's cache: the level it
  // built shows the very pictures of the painting it chose.
  const auto pictures = AssetLoader::GetLevel(info);
  // Compares the texture pointers, not the pixels, so it holds only while the loader hands out the
  // same texture object for the same level.
  return pictures && pictures->lowRes && manager->currentLevelImages.lowRes == pictures->lowRes;
}

bool LevelSelectorUI::StartGame(LevelDifficulty gameMode) {
  const LevelDifficulty difficulty = gameMode;
  const std::string name = LevelInfo::DifficultyName(difficulty);
  std::string reason;
  if (!CanStartLevel(difficulty, &reason)) {
    GameDebug::LogWarning("No " + name + " level can start (" + reason + "); nothing is charged", this);
    return false;
  }

  // A section already paid for and left unfinished continues free of charge.
  if (LevelManager::HasLevelInPlay(difficulty)) {
    LevelManager::StartGame(difficulty);
    // A failed continuation needs no refund, as nothing was charged on this path; the choice stays
    // open for another try.
    if (!LevelStarted(difficulty)) {
      GameDebug::LogWarning("The " + name + " level in play did not continue", this);
      return false;
    }
    Hide();
    MainMenuUI::SetVisible(false);
    return true;
  }

  // The price, the painting added to the history and the level stored in
  // play commit together: a crash never charges for a level it did not record.
  engine::KeyValueStore::Transaction transaction;
  // Read once and used for both the charge and the refund, so the two amounts match: with 120
  // coins and a price of 50, the spend leaves 70 and a failed start sets 120 again.
  const int price = CoinsManager::GetDifficultyPrice(difficulty);
  int needed = 0;
  if (!CoinsManager::TrySpend(price, needed)) {
    OpenNoMoneyPopup(needed);
    return false;
  }

  LevelManager::StartGame(difficulty);
  if (!LevelStarted(difficulty)) {
    // The controller logged why; the price goes back without a coin sound,
    // since nothing was earned.
    GameSettings::SetCoins(GameSettings::Coins() + price);
    GameDebug::LogWarning("The " + name + " level did not start; its price of " + std::to_string(price) +
                              " coins is given back",
                          this);
    return false;
  }

  Hide();
  // Hiding leaves the game state alone. Showing the menu would set NoGame, so this call must never
  // pass true after a start.
  MainMenuUI::SetVisible(false);
  return true;
}

void LevelSelectorUI::OpenNoMoneyPopup(int neededCoins) {
  if (!noMoneyPopup) {
    GameDebug::LogError("The difficulty choice has no not-enough-coins popup to open", this);
    return;
  }
  if (PopupNotEnoughCoins* popup = PopupScreen::Instantiate(noMoneyPopup)) popup->SetNeededCoins(neededCoins);
}
