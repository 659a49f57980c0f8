#pragma once
// Runs a level from start to end: starts a level of any mode on the board,
// keeps the lives, listens to every guess, and on a win or loss does the
// bookkeeping of the mode (progress, rewards, achievements, analytics) before
// it plays the end sequence and opens the screen that follows.
//
// The play state is static (one level at a time); the operations are static
// too and act on the one level manager of the scene.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "galleries/asset_loader.h"
#include "galleries/level_images_reference.h"
#include "helpers/game_types.h"
#include "progress/level_history.h"
#include "progress/level_info.h"
#include "services/ads.h"

class CompletePortrait;
class CompletePortraitUI;
class DailyChallengeEndGameUI;
class EventEndGameUI;
class GameBoard;
class LoseScreenUI;
class ResultImage;

class LevelManager : public engine::Component {
 public:
  // Play state, shared.
  inline static engine::Ref<LevelManager> instance;
  inline static LevelInfo currentLevelInfo;
  inline static GameMode currentGameMode = GameMode::Default;
  // Daily and event callers may name their level before StartGame, so that
  // its stored state is told from another one of the mode; by default the
  // name is the day chosen, or the event and its progress.
  inline static std::string currentLevelName;

  // Lives left in this level; every write is announced with the new value.
  static int RemainingLife() { return remainingLife; }
  static void SetRemainingLife(int value);
  // Written by the hint button, read by the board on every guess.
  static bool IsHintsEnabled() { return isHintsEnabled; }
  static void SetIsHintsEnabled(bool value) { isHintsEnabled = value; }

  // A level has started or restarted; the game is Playing.
  inline static engine::Event<> onStartGame;
  // Won (true) or lost (false), before any end bookkeeping.
  inline static engine::Event<bool> onEndGame;
  // The result animation of a main-mode win has finished.
  inline static engine::Event<> onFinishEndGameAnimation;
  inline static engine::Event<int> onChangeRemaningLife;

  // Per instance; set while authoring except the first three.
  AssetLoader::LevelImage currentLevelImages;
  PortraitSection currentLevelSection = PortraitSection::None;
  // The main-mode painting being played; stays set after the level ends.
  LevelHistory::LevelPtr currentLevel;
  engine::Ref<GameBoard> gameBoard;
  engine::Ref<ResultImage> resultImage;
  engine::Ref<CompletePortrait> resultImageHighRes;
  engine::Ref<CompletePortraitUI> completePortraitUI;
  engine::Template<LoseScreenUI> loseScreen;
  engine::Template<DailyChallengeEndGameUI> dailyChallengeEndGameUI;
  engine::Template<EventEndGameUI> eventEndGameUI;
  Ads::LoadingScreen loadingScreen;

  static LevelManager* Instance() { return instance.Get(); }

  // A main-mode level: the unfinished painting of that difficulty, or a new one.
  static void StartGame(LevelDifficulty difficulty);
  // A daily or event level. With section All the quadrant is chosen by the
  // picture's name (never LowerRight); any other value keeps the last one.
  static void StartGame(GameMode mode, const std::shared_ptr<LevelImagesReference>& levelImagesReference,
                        PortraitSection section = PortraitSection::All);
  static void SetDefaultGameCurrentLevel(LevelDifficulty difficulty);
  static void CreateGenericGame(const std::shared_ptr<LevelImagesReference>& levelImagesReference);
  static void ClearGame();
  // The lose screen's restart: the same level, the same pre-placed crosses.
  static void RestartGame();
  static void CallRestart();
  static void OnGuessSquare(bool isCorrectGuess, bool isGameFinished, bool completedLine, SquareFill squareType);
  static void OnWinGame();
  // Adds lives, then keeps at least one; two writes, both announced.
  static void RestoreLives(int amount);
  static void PauseGame();
  static void ResumeGame();
  // Developer command: deletes the stored level history.
  static void ClearPlayedLevels();

  // The level in play is stored at every guess (and when it gets a life
  // back), forgotten when it is won, given up or restarted, and continues
  // from there the next time the same level is built: same squares, crosses,
  // lives, hints and hint mode.
  // Whether the main-mode painting in progress of that difficulty has a
  // stored section to continue (StartGame then continues it).
  static bool HasLevelInPlay(LevelDifficulty difficulty);
  // Whether a daily or event level of that name (DailyLevelName for a day)
  // has a stored state: StartGame of that level continues it.
  static bool HasLevelInPlay(GameMode mode, std::string_view levelName);
  // The name a daily level of that day is stored under.
  static std::string DailyLevelName(std::chrono::year_month_day date);
  // The lost level is given up (the lose screen's way to the menu): its
  // stored state goes.
  static void AbandonLevel();
  // True while the level now built was continued from its stored state.
  static bool ResumedLevel() { return resumedLevel; }

  // The quadrant a daily or event picture of that name is played in.
  static PortraitSection SectionForPicture(std::string_view name);

  // The lose or finish sequence running now, if any.
  engine::RoutineHandle EndSequence() const { return endSequence_; }

  engine::Routine LoseSequence();
  engine::Routine MainModeFinish();
  engine::Routine DailyFinish(bool wonNewTrophy);
  engine::Routine EventFinish(bool completedEvent, bool completedStage, int stage);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static LevelManager* Require(const char* operation);
  void StartEndSequence(engine::Routine routine);
  engine::Routine WaitForResult();
  void Subscribe();
  void Unsubscribe();
  // Continues the level just built from its stored state when there is one
  // for this very level; a state that no longer fits it is kept aside.
  static void ResumeStoredState(LevelManager& self, GameBoard& board);
  // Stores the board's state with the lives and hint mode of now.
  static void StoreLevelInPlay();
  // The name that tells this daily or event level from others of its mode:
  // the caller's name, else the day chosen or the event and its progress.
  static std::string LevelNameInPlay();
  static void ForgetLevelInPlay();
  // Why no board can be made of this level picture in the current mode
  // (too small, too large for the screen, nothing to fill); empty when it can.
  static std::string UnplayablePicture(const engine::Texture& picture, PortraitSection section);
  static constexpr int MIN_LEVEL_SIDE = 2;
  static constexpr int MAX_LEVEL_SIDE = 30;
  // What a win records, one mode each; OnWinGame runs one inside the win's
  // single store transaction.
  void WinMainMode();
  void WinDailyChallenge();
  void WinEvent();

  engine::RoutineHandle endSequence_;
  engine::Ref<GameBoard> subscribedBoard_;
  engine::EventToken guessToken_ = 0;

  inline static int remainingLife = 0;
  // A level built by CreateGenericGame is in play (stored at every guess).
  inline static bool levelInPlay = false;
  inline static bool resumedLevel = false;
  inline static bool isHintsEnabled = false;
};
