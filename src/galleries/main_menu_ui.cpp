/*
 * Drives the main menu panel, whose start button resumes a level in play or opens the difficulty
 * choice. The caption and the click both rely on ContinuesLevelInPlay, so the wording and the
 * action follow one test. Awake claims `instance`, and the static SetVisible reaches the panel
 * through it.
 */
#include "galleries/main_menu_ui.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/main_game_ui.h"
#include "engine/ui/button.h"
#include "galleries/level_selector_ui.h"
#include "galleries/main_menu_painting.h"
#include "helpers/game_debug.h"
#include "helpers/singleton.h"
#include "localization/text_translation.h"
#include "localization/translation_ids.h"
#include "ui/canvas_transition_animator.h"

void MainMenuUI::Awake() {
  if (!ClaimSceneInstance(instance, this)) GameDebug::LogError("Multiple main menu UIs", this);
}

void MainMenuUI::Start() {
  // The level controller is built after the menu: ask again once the scene is whole.
  ShowStartCaption();
  if (engine::Button* button = startButton.Get()) {
    // Remembers the button that received the listener, so OnDestroy removes the token from that
    // same one even if startButton is set to another later.
    bound_ = button;
    startToken_ = button->onClick.Add([this] { ShowLevelSelection(); });
  }
}

void MainMenuUI::OnDestroy() {
  if (engine::Button* button = bound_.Get()) button->onClick.Remove(startToken_);
  ReleaseSceneInstance(instance, this);
}

void MainMenuUI::OnEnable() { ShowStartCaption(); }

void MainMenuUI::ShowStartCaption() {
  if (TextTranslation* caption = startCaption.Get()) {
    caption->SetId(std::string(ContinuesLevelInPlay() ? TranslationIds::CONTINUE : TranslationIds::PLAY));
    caption->Translate();
  }
}

bool MainMenuUI::ContinuesLevelInPlay() {
  LevelInfo info;
  PortraitSection sections = PortraitSection::None;
  // The order is needed: the first call fills `info`, and the other two read its difficulty.
  return MainMenuPainting::FindPaintingInProgress(info, sections) && LevelManager::HasLevelInPlay(info.difficulty()) &&
         LevelSelectorUI::CanStartLevel(info.difficulty());
}

void MainMenuUI::ShowLevelSelection() {
  // The painting on the menu has a section in play: play continues it, unpaid.
  LevelInfo info;
  PortraitSection sections = PortraitSection::None;
  // The search runs again because ContinuesLevelInPlay keeps the level it found to itself.
  if (ContinuesLevelInPlay() && MainMenuPainting::FindPaintingInProgress(info, sections)) {
    LevelManager::StartGame(info.difficulty());
    // The game state shows whether the start worked. If it is not Playing, the player still gets
    // the difficulty choice below.
    if (GameManager::GameState() == GameState::Playing) {
      SetVisible(false);
      return;
    }
    GameDebug::LogWarning("The level in play did not continue; choose a difficulty", this);
  }
  if (auto* selection = levelSelectionRoot.Get()) selection->Show();
}

void MainMenuUI::SetVisible(bool visible) {
  MainMenuUI* ui = instance.Get();
  if (!ui) return;
  CanvasTransitionAnimator* animator = ui->transitionAnimator.Get();
  if (!visible) {
    if (animator) animator->Hide();
    // Returns before the state change: the panel is hidden just after a level starts, and NoGame
    // would end that level.
    return;
  }
  GameManager::SetGameState(GameState::NoGame);
  if (animator) animator->Show();
  MainGameUI::SetVisible(false);
}
