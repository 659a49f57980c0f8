/*
 * Runs the tutorial as a list of stages over the ordinary board. StartOnboarding creates the
 * level, sets up the first stage and subscribes to the board's guesses and the mode switch. Both
 * events then lead to CheckIfCompletedStage, which moves currentStage on once the stage's cells
 * are guessed and, in a switch stage, the switch has changed. After the last stage the seen flag
 * is stored and a routine reveals the picture and opens the completion screen. Skipping and
 * finishing share one delayed scene change, guarded by leaving_.
 */
#include "progress/onboarding_manager.h"

#include <utility>

#include "core/board_square.h"
#include "core/game_board.h"
#include "core/game_manager.h"
#include "core/gameboard_guess_mode_toggle.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "galleries/asset_loader.h"
#include "helpers/game_debug.h"
#include "progress/complete_portrait_ui.h"
#include "progress/result_image.h"
#include "ui/haptics_manager.h"
#include "ui/sfx.h"

namespace {

// Waits for a routine started elsewhere; the handle lives in the predicate
// (g++ 12 may destroy a co_await temporary twice).
engine::Until Done(engine::RoutineHandle handle) {
  return engine::Until([handle] { return handle.Done(); });
}

}  // namespace

std::vector<OnboardingManager::OnboardingStage> OnboardingManager::DefaultStages() {
  // All zeros: SetLevel then locks every cell, and CheckIfCompletedStage finds no cell to wait
  // for, so only the switch can end such a stage.
  constexpr StageGrid NONE{};
  // Grid rows are board rows from the top; the picture is the tutorial's.
  return {
      // 0: the switch, from crosses to squares.
      {true, NONE},
      // 1: the top row, five of five.
      {false, {{{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}},
      // 2: a run of four.
      {false, {{{0, 0, 0, 0, 0}, {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}},
      // 3: two runs of two.
      {false, {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 0, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}},
      // 4: one, then three.
      {false, {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 0, 1, 1, 1}, {0, 0, 0, 0, 0}}}},
      // 5: the switch, to crosses.
      {true, NONE},
      // 6: every empty cell left, crossed out.
      {false, {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 1}, {0, 0, 1, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 1, 1}}}},
      // 7: the switch, back to squares.
      {true, NONE},
      // 8: the last square.
      {false, {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}}}},
  };
}

bool OnboardingManager::AlreadySaw() {
  const engine::KeyValueStore& store = engine::KeyValueStore::Current();
  // The kind is checked before the value is read, so a key stored as another type counts as not
  // seen.
  return store.HasKey(PREFS_ALREADY_SAW) && store.KindOf(PREFS_ALREADY_SAW) == engine::KeyValueStore::Kind::Int &&
         store.GetInt(PREFS_ALREADY_SAW, 0) == 1;
}

void OnboardingManager::ClearAlreadySaw() { engine::KeyValueStore::Current().DeleteKey(PREFS_ALREADY_SAW); }

void OnboardingManager::Awake() {
  // Stages set while authoring are kept. An empty list would make Finished() true at once (0 >=
  // 0), and every guess would be ignored.
  if (onBoardingStages.empty()) onBoardingStages = DefaultStages();
}

void OnboardingManager::OnDestroy() {
  // Goes through the bound references, not guessModeToggle or Board(), because a token belongs to
  // the object it came from and those may point elsewhere by now. The handlers capture this, so
  // they must not outlive the component.
  if (auto* toggle = boundToggle_.Get()) toggle->OnValueChanged.Remove(toggleToken_);
  if (auto* board = boundBoard_.Get()) board->onGuessSquare.Remove(guessToken_);
  boundToggle_.Reset();
  boundBoard_.Reset();
}

GameBoard* OnboardingManager::Board() const {
  if (GameBoard* board = gameBoard.Get()) return board;
  return GameBoard::Instance();
}

// The grid counts rows downwards and the board counts y upwards. With h = 5, entry (3, 0) becomes
// x = 0, y = 5 - 1 - 3 = 1.
engine::Vector2Int OnboardingManager::ConvertToGameboardCoordinates(int x, int y) const { return {y, h - 1 - x}; }

void OnboardingManager::Log(const std::string& line) const {
#ifdef NONOGRAM_DEVELOPMENT_BUILD
  if (log) GameDebug::Log(line, this);
#else
  (void)line;
#endif
}

std::vector<engine::Vector2Int> OnboardingManager::StageCells(int stage) const {
  std::vector<engine::Vector2Int> cells;
  // The value STAGE_COUNT that onStageChanged raises at the end gives an empty list here, so a
  // listener may pass it straight on.
  if (stage < 0 || stage >= static_cast<int>(onBoardingStages.size())) return cells;
  const StageGrid& grid = onBoardingStages[static_cast<size_t>(stage)].lockedPieces;
  // Stage 3 gives (0, 2), (1, 2), (3, 2), (4, 2).
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j)
      if (grid[static_cast<size_t>(i)][static_cast<size_t>(j)] == 1) cells.push_back(ConvertToGameboardCoordinates(i, j));
  return cells;
}

void OnboardingManager::StartOnboarding() {
  if (started_) return;
  GameBoard* board = Board();
  GameboardGuessModeToggle* toggle = guessModeToggle.Get();
  if (!board || !toggle || !onboardingLevel || !onboardingLevel->lowRes) {
    // Nothing to teach on: the game is still better than a dead screen.
    GameDebug::LogError("The tutorial has no board, switch or picture; on to the game", this);
    SkipOnboarding();
    return;
  }
  // Set only after the checks, so a start that found something missing does not count as started.
  started_ = true;
  if (engine::Node* screen = gameScreen.Get()) screen->SetActive(true);
  // The level comes before SetLevel, which passes over squares it cannot find and would leave them
  // without their locks.
  LoadLevel();
  // Through the switch's own change handling: the marking mode follows and its sound plays.
  toggle->SetIsOn(false);
  SetLevel(currentStage);
  toggle->resetOnDisable = false;
  boundToggle_ = toggle;
  // Subscribed last: SetIsOn(false) above can raise this event, and stage 0 asks for nothing but a
  // change of the switch, so an earlier handler could end it before the player acts.
  toggleToken_ = toggle->OnValueChanged.Add([this](bool isOn) { OnClickToggle(isOn); });
  boundBoard_ = board;
  guessToken_ = board->onGuessSquare.Add([this](bool correct, bool finished, bool line, SquareFill fill) {
    OnGuessSquare(correct, finished, line, fill);
  });
}

void OnboardingManager::SkipOnboarding() {
  // Stored before the fade: leaving during it still counts as seen.
  engine::KeyValueStore::Current().SetInt(PREFS_ALREADY_SAW, 1);
  FadeAndDo([this] { LoadGameScene(); });
}

void OnboardingManager::FinishOnboarding() {
  // Takes back the Playing state set by LoadLevel. The flag is not written here, since
  // OnCompletedOnboarding stored it before the ending began.
  GameManager::SetGameState(GameState::NoGame);
  FadeAndDo([this] { LoadGameScene(); });
}

void OnboardingManager::FadeAndDo(std::function<void()> action) {
  // A second press of skip or finish during the fade changes nothing.
  if (leaving_) return;
  leaving_ = true;
  if (engine::Node* overlay = fadeOverlay.Get()) {
    // Off and on again, so the overlay is enabled anew even if it was already active.
    overlay->SetActive(false);
    overlay->SetActive(true);
  }
  StartRoutine(FadeRoutine(std::move(action)));
}

// The action is taken by value and so lives in the coroutine's frame; a reference would dangle
// once FadeAndDo returned.
engine::Routine OnboardingManager::FadeRoutine(std::function<void()> action) {
  co_await engine::Seconds{FADE_WAIT};
  if (action) action();
}

void OnboardingManager::LoadGameScene() { engine::SceneManager::Load(GAME_SCENE); }

void OnboardingManager::LoadLevel() {
  GameBoard* board = Board();
  if (!board || !onboardingLevel) return;
  board->CreateLevel(onboardingLevel->lowRes, false, false, 0);
  GameManager::SetGameState(GameState::Playing);
}

void OnboardingManager::SetLevel(int stage) {
  if (stage < 0 || stage >= static_cast<int>(onBoardingStages.size())) return;
  const OnboardingStage& s = onBoardingStages[static_cast<size_t>(stage)];
  if (GameBoard* board = Board()) {
    // Rewrites the lock of every cell, so nothing stays open from the stage before: going from
    // stage 1 to 2 locks the top row again and opens the first four cells of the next.
    for (int i = 0; i < w; ++i) {
      for (int j = 0; j < h; ++j) {
        const engine::Vector2Int cell = ConvertToGameboardCoordinates(i, j);
        if (BoardSquare* square = board->SquareAt(cell.x, cell.y))
          square->locked = s.lockedPieces[static_cast<size_t>(i)][static_cast<size_t>(j)] == 0;
      }
    }
  }
  // Disabled, the switch takes no presses (and steps back to show it).
  if (auto* toggle = guessModeToggle.Get()) toggle->SetIsInteractable(s.buttonOn);
  SetIndicatorsActive(stage, true);
  // Raised last, when locks, switch and indicators already match the new stage.
  onStageChanged.Raise(stage);
}

void OnboardingManager::SetIndicatorsActive(int stage, bool active) {
  // Bounded by the fixed indicator array, not by onBoardingStages, which may be authored longer;
  // extra stages simply have no indicators.
  if (stage < 0 || stage >= STAGE_COUNT) return;
  for (const auto& indicator : indicators[static_cast<size_t>(stage)].indicators)
    if (engine::Node* n = indicator.Get()) n->SetActive(active);
}

void OnboardingManager::OnGuessSquare(bool, bool, bool hasCompletedALine, SquareFill squareType) {
  // The check reads square->guessed, so the board has to mark the square before it raises the
  // event, or the stage's last guess would not end it.
  CheckIfCompletedStage(false);
  // No lives and no wrong-guess sound here: every guess sounds like progress.
  if (hasCompletedALine) {
    SFX::PlayIncreasingPitch("line-completed");
    HapticsManager::Vibrate(HapticsManager::Mode::LightImpact);
  } else {
    SFX::PlayIncreasingPitch(squareType == SquareFill::Cross ? "cross-squares" : "fill-square");
    HapticsManager::Vibrate(HapticsManager::Mode::Selection);
  }
}

// The new value is ignored: a change in either direction counts as the press.
void OnboardingManager::OnClickToggle(bool) { CheckIfCompletedStage(true); }

void OnboardingManager::CheckIfCompletedStage(bool clickedButton) {
  // Guesses can still arrive after the last stage, when currentStage is past the end of the list.
  if (Finished()) return;
  const OnboardingStage& stage = onBoardingStages[static_cast<size_t>(currentStage)];
  GameBoard* board = Board();
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < h; ++j) {
      if (stage.lockedPieces[static_cast<size_t>(i)][static_cast<size_t>(j)] != 1) continue;
      const engine::Vector2Int cell = ConvertToGameboardCoordinates(i, j);
      BoardSquare* square = board ? board->SquareAt(cell.x, cell.y) : nullptr;
      // A missing board or square counts as not guessed, so the stage holds instead of passing
      // unplayed.
      if (!square || !square->guessed) {
        Log("x: " + std::to_string(i) + ", y: " + std::to_string(j) + " failed");
        Log("Squares failed");
        return;
      }
    }
  }
  // A guess alone cannot end a switch stage, even though its empty grid passes the loop above.
  if (!stage.buttonOn || clickedButton) {
    OnCompletedStage();
  } else {
    Log("button failed");
  }
}

void OnboardingManager::OnCompletedStage() {
  Log("Completed Stage");
  // Must come before the increment, while currentStage still names the stage whose indicators are
  // showing.
  SetIndicatorsActive(currentStage, false);
  ++currentStage;
  if (currentStage < static_cast<int>(onBoardingStages.size())) {
    SetLevel(currentStage);
  } else {
    // SetLevel returns early for an index past the end, so the closing value is raised here.
    onStageChanged.Raise(currentStage);
    OnCompletedOnboarding();
  }
}

void OnboardingManager::OnCompletedOnboarding() {
  engine::KeyValueStore::Current().SetInt(PREFS_ALREADY_SAW, 1);
  // The switch has nothing left to teach.
  if (auto* toggle = guessModeToggle.Get()) toggle->SetIsInteractable(false);
  ending_ = StartRoutine(CompletedRoutine());
}

engine::Routine OnboardingManager::CompletedRoutine() {
  if (ResultImage* result = resultImage.Get())
    co_await Done(result->ShowResult(GameBoard::level, GameBoard::selectedSquarePosition));
  co_await engine::Seconds{RESULT_WAIT};
  // With a completion screen the routine ends once it is shown, and FinishOnboarding is left for a
  // later call.
  if (CompletePortraitUI* complete = completePortraitUI.Get()) {
    AssetLoader::LevelImage images;
    if (onboardingLevel) images.Set(onboardingLevel->lowRes, onboardingLevel->highRes);
    complete->Show(images, PortraitSection::None, PortraitSection::All);
  } else {
    // No completion screen to finish from: finish at once.
    FinishOnboarding();
  }
}
