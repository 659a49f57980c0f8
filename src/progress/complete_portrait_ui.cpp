/*
 * Runs the completion screen as one coroutine. Show stops the previous sequence, raises onShow and
 * starts a new sequence, which draws the solved quadrants, waits for the new one's reveal and, for
 * a complete painting, waits for the high-resolution one to emerge. sequence_ lets Show and Hide
 * cut that short, but the animations run as routines of the portrait, so the next sequence stops
 * those itself. Start connects the buttons and records them in bound_ for OnDestroy to disconnect.
 */
#include "progress/complete_portrait_ui.h"

#include <string>

#include "core/level_manager.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/particle_effect.h"
#include "galleries/galleries_manager.h"
#include "galleries/level_selector_ui.h"
#include "helpers/game_debug.h"
#include "progress/complete_portrait.h"
#include "ui/canvas_transition_animator.h"
#include "ui/sfx.h"

namespace {

constexpr float FIRST_SECTION_DELAY = 0.35f;
constexpr float EMERGENCE_DELAY = 0.5f;

// Waits for a routine started elsewhere. The handle lives in the predicate,
// not in the awaiter: g++ 12 may destroy a co_await temporary twice, and a
// handle there would release its shared state twice.
engine::Until Finished(engine::RoutineHandle handle) {
  return engine::Until([handle] { return handle.Done(); });
}

}  // namespace

// Undoes the lock AddToGallery puts on its button, so a new activation of the screen does not
// inherit it.
void CompletePortraitUI::OnEnable() {
  if (auto* button = AddToGalleryButton.Get()) button->interactable = true;
  if (auto* portrait = completePortrait.Get()) portrait->node()->SetActive(true);
}

void CompletePortraitUI::Start() {
  auto bind = [this](const engine::Ref<engine::Button>& button, void (CompletePortraitUI::*action)()) {
    if (!button) return;
    // The listener captures this, so its token is kept with the button and removed before the
    // component goes.
    bound_.emplace_back(button, button->onClick.Add([this, action] { (this->*action)(); }));
  };
  bind(playNextButton, &CompletePortraitUI::PlayNext);
  bind(NewGameButton, &CompletePortraitUI::PlayNext);
  bind(AddToGalleryButton, &CompletePortraitUI::AddToGallery);
  bind(backToMainMenuButton, &CompletePortraitUI::BackToMainMenu);
  bind(backToMainMenuButton2, &CompletePortraitUI::BackToMainMenu);
}

void CompletePortraitUI::OnDestroy() {
  for (auto& [button, token] : bound_)
    if (auto* b = button.Get()) b->onClick.Remove(token);
  bound_.clear();
}

void CompletePortraitUI::Show(const AssetLoader::LevelImage& levelImages, PortraitSection completedSections,
                              PortraitSection newSection) {
  if (auto* animator = canvasAnimator.Get()) animator->Show();
  node()->SetActive(true);
  // Has to come before sequence_ is overwritten below, as this handle is the only hold kept here
  // on the old run.
  sequence_.Stop();
  onShow.Raise(levelImages, completedSections, newSection);
  sequence_ = StartRoutine(CompletionSequence(levelImages, completedSections, newSection));
}

void CompletePortraitUI::Hide() {
  sequence_.Stop();
  if (auto* animator = canvasAnimator.Get()) {
    animator->Hide();
  } else {
    node()->SetActive(false);
  }
}

// The images are taken by value because the coroutine outlives the Show call; a reference could
// dangle after the first wait.
engine::Routine CompletePortraitUI::CompletionSequence(AssetLoader::LevelImage levelImages,
                                                       PortraitSection completedSections, PortraitSection newSection) {
  // The tutorial's (None, All) counts as complete just as three solved quadrants plus the fourth
  // do.
  const bool complete = (completedSections | newSection) == PortraitSection::All;
  if (auto* portrait = completePortrait.Get()) {
    // A reveal of an earlier Show would write its painting into this one's layer.
    portrait->StopAllRoutines();
    portrait->node()->SetActive(true);
  }
  if (auto* root = completePortraitRoot.Get()) root->SetActive(complete);
  if (auto* root = sectionCompleteRoot.Get()) root->SetActive(!complete);
  SFX::Play("level-complete-good-job");
  if (auto* portrait = completePortrait.Get()) {
    portrait->Clear();
    if (levelImages.lowRes) {
      // SetImage makes a new transparent layer, so it must precede the filling of the solved
      // quadrants. The new section stays transparent until its reveal.
      portrait->SetImage(levelImages.lowRes->width(), levelImages.lowRes->height());
      portrait->SetCompletedSections(levelImages.lowRes, completedSections);
    } else {
      GameDebug::LogError("The completion screen has no painting to show", this);
    }
  }
  // With the reveal's own 1.5 s wait, the rings start about 1.85 s after the sequence does.
  co_await engine::Seconds{FIRST_SECTION_DELAY};

  // Fetched again after the wait: a raw pointer held across it could outlive the portrait.
  if (auto* portrait = completePortrait.Get())
    co_await Finished(portrait->AddNewCompletedSection(levelImages.lowRes, newSection));

  SFX::Play("level-complete-cheers");
  if (auto* effect = particles.Get()) effect->Play();
  if (!complete) co_return;

  co_await engine::Seconds{EMERGENCE_DELAY};
  if (auto* portrait = completePortrait.Get())
    co_await Finished(portrait->StartRoutine(portrait->DespixelateAnimation(levelImages.highRes)));
}

void CompletePortraitUI::PlayNext() {
  const LevelDifficulty difficulty = LevelManager::currentLevelInfo.difficulty();
  // Hiding this screen with nothing to start would leave the player on an
  // empty screen: the menu is the way on then.
  std::string reason;
  // Checked before Hide, while this screen is still up and the menu can take over.
  if (!LevelSelectorUI::CanStartLevel(difficulty, &reason)) {
    GameDebug::LogWarning("No next level to play (" + reason + "); back to the menu", this);
    BackToMainMenu();
    return;
  }
  Hide();
  LevelManager::StartGame(difficulty);
}

void CompletePortraitUI::AddToGallery() {
  GalleriesManager* galleries = GalleriesManager::Instance();
  // Tested before the button is locked, so a failed press can be repeated.
  if (!galleries) {
    GameDebug::LogError("No galleries manager to hang the painting in", this);
    return;
  }
  // One painting hangs once per completion; showing the screen again makes
  // the button pressable again.
  if (auto* button = AddToGalleryButton.Get()) button->interactable = false;
  galleries->ShowGallery(LevelManager::currentLevelInfo);
}

void CompletePortraitUI::BackToMainMenu() {
  Hide();
  if (auto* menu = mainMenuCanvas.Get()) {
    menu->Show();
  } else {
    GameDebug::LogWarning("The completion screen has no main menu to go back to", this);
  }
}
