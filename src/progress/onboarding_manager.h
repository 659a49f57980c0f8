#pragma once
// The tutorial: one 5 × 5 puzzle played in nine stages on the ordinary board
// and mode switch. In each stage only some cells take a guess, or only the
// switch must be pressed, while that stage's indicators explain the step.
// Then the solved picture, the completion screen, and the game scene. The
// flag "onboarding-completed" says the tutorial was finished or skipped.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "galleries/level_images_reference.h"
#include "helpers/game_types.h"
#include "progress/onboarding_keys.h"

class CompletePortraitUI;
class GameBoard;
class GameboardGuessModeToggle;
class ResultImage;

namespace engine {
class Node;
}

class OnboardingManager : public engine::Component {
 public:
  static constexpr std::string_view PREFS_ALREADY_SAW = OnboardingManagerKeys::PREFS_ALREADY_SAW;
  static constexpr int STAGE_COUNT = 9;
  static constexpr int SIZE = 5;
  static constexpr std::string_view SCENE_NAME = "Onboarding";
  // The scene that follows the tutorial.
  static constexpr std::string_view GAME_SCENE = "Game";
  static constexpr float FADE_WAIT = 0.5f;
  static constexpr float RESULT_WAIT = 0.7f;

  using StageGrid = std::array<std::array<int, SIZE>, SIZE>;

  struct OnboardingStage {
    // Entry [i][j] is 1 when board cell (x = j, y = 4 - i) takes guesses in
    // this stage: row 0 of the grid is the board's top row.
    StageGrid lockedPieces{};
    // The stage ends with a press of the mode switch.
    bool buttonOn = false;
    OnboardingStage(bool buttonOn, const StageGrid& lockedPieces) : lockedPieces(lockedPieces), buttonOn(buttonOn) {}
  };

  struct OnboardingStageIndicators {
    std::vector<engine::Ref<engine::Node>> indicators;
  };

  // Set while authoring.
  bool log = false;
  engine::Ref<engine::Node> fadeOverlay;
  std::shared_ptr<LevelImagesReference> onboardingLevel;
  engine::Ref<GameboardGuessModeToggle> guessModeToggle;
  engine::Ref<engine::Node> gameScreen;
  engine::Ref<ResultImage> resultImage;
  engine::Ref<CompletePortraitUI> completePortraitUI;
  // The board of the tutorial; the scene's one board when left empty.
  engine::Ref<GameBoard> gameBoard;
  std::array<OnboardingStageIndicators, STAGE_COUNT> indicators;

  std::vector<OnboardingStage> onBoardingStages;
  int currentStage = 0;
  int w = SIZE;
  int h = SIZE;

  // Raised with the stage that begins (0 to 8), and with STAGE_COUNT once the
  // last one ends, so the stage bar can follow.
  engine::Event<int> onStageChanged;

  // The nine stages, in order.
  static std::vector<OnboardingStage> DefaultStages();
  // True when "onboarding-completed" exists and holds 1.
  static bool AlreadySaw();
  // Forgets the flag, so the next start (or a replay) runs the tutorial again.
  static void ClearAlreadySaw();

  void StartOnboarding();
  void SkipOnboarding();
  void FinishOnboarding();
  void FadeAndDo(std::function<void()> action);
  void LoadGameScene();

  void OnGuessSquare(bool isCorrectGuess, bool isGameFinished, bool hasCompletedALine, SquareFill squareType);
  void OnClickToggle(bool isOn);
  void CheckIfCompletedStage(bool clickedButton);
  void OnCompletedStage();
  void OnCompletedOnboarding();
  void LoadLevel();
  void SetLevel(int stage);
  void SetIndicatorsActive(int stage, bool active);
  // Grid entry (x, y) to board cell (y, h - 1 - x).
  engine::Vector2Int ConvertToGameboardCoordinates(int x, int y) const;
  void Log(const std::string& line) const;

  // The board cells that take guesses in `stage`, top row first, left to right.
  std::vector<engine::Vector2Int> StageCells(int stage) const;
  bool Started() const { return started_; }
  bool Finished() const { return currentStage >= static_cast<int>(onBoardingStages.size()); }
  // The end of the tutorial: reveal, wait, completion screen.
  engine::RoutineHandle Ending() const { return ending_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  GameBoard* Board() const;
  engine::Routine CompletedRoutine();
  engine::Routine FadeRoutine(std::function<void()> action);

  bool started_ = false;
  bool leaving_ = false;
  engine::Ref<GameboardGuessModeToggle> boundToggle_;
  engine::EventToken toggleToken_ = 0;
  engine::Ref<GameBoard> boundBoard_;
  engine::EventToken guessToken_ = 0;
  engine::RoutineHandle ending_;
};
