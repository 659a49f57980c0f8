/*
 * Runs a level from its start to its end screen: it chooses the painting and section, has the
 * board build the level, counts lives and stores progress. Both StartGame forms lead to
 * CreateGenericGame, which checks the picture, clears the level before, creates the new one and
 * lays a matching stored state over it. Each guess then arrives in OnGuessSquare, which stores the
 * state, takes a life, or ends the level through LoseSequence or OnWinGame. Play state such as
 * remainingLife, levelInPlay and resumedLevel is static, while the images, screens and the running
 * end sequence belong to the scene's instance.
 */
#include "core/level_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/game_board.h"
#include "core/game_manager.h"
#include "core/level_reader.h"
#include "core/level_state_store.h"
#include "core/lose_screen_ui.h"
#include "core/main_game_ui.h"
#include "daily/daily_challenge_end_game_ui.h"
#include "daily/daily_challenges.h"
#include "daily/daily_challenges_menu_ui.h"
#include "economy/coins_manager.h"
#include "economy/game_settings.h"
#include "engine/key_value_store.h"
#include "engine/random.h"
#include "events/event_end_game_ui.h"
#include "events/events_manager.h"
#include "events/nonogram_events_state.h"
#include "galleries/achievements_manager.h"
#include "helpers/game_debug.h"
#include "helpers/singleton.h"
#include "progress/complete_portrait.h"
#include "progress/complete_portrait_ui.h"
#include "progress/result_image.h"
#include "services/analytics_events.h"
#include "ui/haptics_manager.h"
#include "ui/popup_screen.h"
#include "ui/sfx.h"

namespace {

constexpr float LOSE_SCREEN_DELAY = 1.5f;
constexpr float AFTER_RESULT_DELAY = 0.7f;

// FNV-1a: the same name gives the same number on every platform and run.
uint32_t NameHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  // Bytes are read as unsigned char, since a signed char above 127 would be sign-extended and give
  // another hash on some platforms.
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

std::string PictureName(const LevelImagesReference& reference) {
  // The reference's own name wins, then the low resolution picture's, then the high resolution
  // one's; with none of them the result is empty, which still hashes to a fixed number.
  if (!reference.name.empty()) return reference.name;
  if (reference.lowRes && !reference.lowRes->name.empty()) return reference.lowRes->name;
  if (reference.highRes) return reference.highRes->name;
  return {};
}

}  // namespace

// Returns the reason a picture cannot be played, worded to follow "its picture" in the caller's
// log line, or an empty string when it can. The size limits apply to the board read from the
// picture, not to the picture itself, so the message gives both sizes.
std::string LevelManager::UnplayablePicture(const engine::Texture& picture, PortraitSection section) {
  // An event level is the whole picture, the other modes one quadrant of it.
  const bool whole = currentGameMode == GameMode::Event;
  const Level level = whole ? LevelReader::GetLevelFromTexture2D(picture)
                            : LevelReader::GetLevelFromTexture2D(picture, section);
  const std::string size = std::to_string(picture.width()) + " x " + std::to_string(picture.height());
  if (level.size.x < MIN_LEVEL_SIDE || level.size.y < MIN_LEVEL_SIDE || level.size.x > MAX_LEVEL_SIDE ||
      level.size.y > MAX_LEVEL_SIDE)
    return "(" + size + ") gives a board of " + std::to_string(level.size.x) + " x " + std::to_string(level.size.y) +
           ", outside " + std::to_string(MIN_LEVEL_SIDE) + " to " + std::to_string(MAX_LEVEL_SIDE) + " squares a side";
  if (LevelReader::GetSquareCount(level) == 0) return "(" + size + ") has no square to fill";
  return {};
}

// --- life cycle ------------------------------------------------------------

void LevelManager::Awake() {
  // A second manager removes itself before it installs the advert hook, and OnDestroy compares
  // instance with this, so its destruction leaves the first manager's hook in place.
  if (!ClaimSceneInstance(instance, this)) {
    GameDebug::LogError("Multiple level managers in the scene", this);
    Component::Destroy(this);
    return;
  }
  // The rewarded continue of the lose screen gives its life back through here.
  Ads::RewardedKeepPlaying::restoreLifeAndResume = [] {
    RestoreLives(1);
    ResumeGame();
  };
}

void LevelManager::Start() { Subscribe(); }

void LevelManager::OnDestroy() {
  Unsubscribe();
  if (instance.Get() == this) {
    instance.Reset();
    Ads::RewardedKeepPlaying::restoreLifeAndResume = nullptr;
  }
}

void LevelManager::Subscribe() {
  // A nonzero token means the handler is already on a board; a second one would make each guess
  // count twice.
  if (guessToken_) return;
  GameBoard* board = gameBoard ? gameBoard.Get() : GameBoard::Instance();
  if (!board) {
    GameDebug::LogError("The level manager has no board to listen to", this);
    return;
  }
  // Remembered apart from gameBoard, so Unsubscribe removes the token from the board that issued
  // it.
  subscribedBoard_ = board;
  guessToken_ = board->onGuessSquare.Add(
      [](bool correct, bool finished, bool line, SquareFill type) { OnGuessSquare(correct, finished, line, type); });
}

void LevelManager::Unsubscribe() {
  if (GameBoard* board = subscribedBoard_.Get(); board && guessToken_) board->onGuessSquare.Remove(guessToken_);
  guessToken_ = 0;
  subscribedBoard_.Reset();
}

// Fetches the instance for the static methods and logs the operation's name when there is none.
// Callers must still test the result for null.
LevelManager* LevelManager::Require(const char* operation) {
  LevelManager* manager = instance.Get();
  if (!manager) GameDebug::LogError(std::string("No level manager in the scene for ") + operation);
  return manager;
}

// --- play state ------------------------------------------------------------

void LevelManager::SetRemainingLife(int value) {
  remainingLife = value;
  onChangeRemaningLife.Raise(value);
}

void LevelManager::RestoreLives(int amount) {
  // Adds first and then lifts the result to at least 1: from 0 lives, adding 1 gives 1, and from
  // -1 it gives 0, which the next line raises to 1. Listeners of the life count are told both
  // times.
  SetRemainingLife(remainingLife + amount);
  SetRemainingLife(std::max(1, remainingLife));
  // Replaces the state that OnGuessSquare stored with no lives, so leaving now does not bring the
  // lose screen back.
  StoreLevelInPlay();
}

void LevelManager::PauseGame() { GameManager::SetGameState(GameState::Paused); }

void LevelManager::ResumeGame() {
  GameManager::SetGameState(GameState::Playing);
  if (remainingLife <= 0) GameDebug::LogWarning("Resuming a game with no lives left");
}

void LevelManager::ClearPlayedLevels() { LevelHistory::ClearSavedPrefs(); }

// --- starting ----------------------------------------------------------------

void LevelManager::StartGame(LevelDifficulty difficulty) {
  LevelManager* self = Require("StartGame");
  if (!self) return;
  SFX::Play("start-game");
  // Set before anything is created, because UnplayablePicture, CreateGenericGame and
  // LevelNameInPlay all branch on the mode.
  currentGameMode = GameMode::Default;
  SetDefaultGameCurrentLevel(difficulty);
  if (!self->currentLevel) return;  // logged where it failed
  // Sections are completed in order, so the completed set plus one is the next one.
  self->currentLevelSection =
      static_cast<PortraitSection>(static_cast<int32_t>(self->currentLevel->completedParts) + 1);
  CreateGenericGame(AssetLoader::GetLevel(currentLevelInfo));
}

// Chooses the painting for a difficulty. The last one is continued until all its sections are
// complete; only then is an unused one drawn and added to the history. On failure currentLevel is
// null, which is what StartGame tests.
void LevelManager::SetDefaultGameCurrentLevel(LevelDifficulty difficulty) {
  LevelManager* self = Require("SetDefaultGameCurrentLevel");
  if (!self) return;
  LevelHistory::LevelPtr last = LevelHistory::GetLastLevel(GameMode::Default, difficulty);
  if (last && last->completedParts != PortraitSection::All) {
    self->currentLevel = last;
    currentLevelInfo = LevelInfo(GameMode::Default, difficulty, last->index);
    return;
  }
  // Comes before currentLevelInfo is overwritten below, as that value tells the loader what to
  // unload.
  if (self->currentLevel) AssetLoader::UnloadLevel(currentLevelInfo);
  const int index = LevelHistory::GetNotUsedRandomLevel(GameMode::Default, GameSettings::LevelsCount, difficulty);
  if (index < 0) {
    self->currentLevel = nullptr;
    GameDebug::LogError("No painting left to start for " + LevelInfo::DifficultyName(difficulty), self);
    return;
  }
  currentLevelInfo = LevelInfo(GameMode::Default, difficulty, index);
  self->currentLevel = LevelHistory::AddLevel(currentLevelInfo);
  if (!self->currentLevel) GameDebug::LogError("Could not add the painting " + currentLevelInfo.ToString(), self);
}

PortraitSection LevelManager::SectionForPicture(std::string_view name) {
  // Seeding from the name makes the draw repeatable, so a picture gets the same section each time
  // and a stored level can match it again. A draw of 2 gives 1 << 2 = 4. The shared generator
  // stays seeded this way for whoever draws next.
  engine::Random::InitState(NameHash(name));
  return static_cast<PortraitSection>(1 << engine::Random::Range(0, 3));
}

void LevelManager::StartGame(GameMode mode, const std::shared_ptr<LevelImagesReference>& levelImagesReference,
                             PortraitSection section) {
  LevelManager* self = Require("StartGame");
  if (!self) return;
  SFX::Play("start-game");
  currentGameMode = mode;
  if (section == PortraitSection::All)
    self->currentLevelSection = SectionForPicture(levelImagesReference ? PictureName(*levelImagesReference) : "");
  // Every daily level gets the same info, and so does every event level. The levelName set in
  // CreateGenericGame is what tells two of them apart.
  if (mode == GameMode::DailyChallenge || mode == GameMode::Event)
    currentLevelInfo = LevelInfo(mode, LevelDifficulty::None, 0);
  CreateGenericGame(levelImagesReference);
}

// Builds the level on the board and puts it in play. The checks for pictures, board and playable
// size all come before ClearGame, so a level that is refused leaves the board and the lives as
// they were.
void LevelManager::CreateGenericGame(const std::shared_ptr<LevelImagesReference>& levelImagesReference) {
  LevelManager* self = Require("CreateGenericGame");
  if (!self) return;
  if (!levelImagesReference || !levelImagesReference->lowRes) {
    GameDebug::LogError("The level " + currentLevelInfo.ToString() + " has no pictures; it is not started", self);
    return;
  }
  GameBoard* board = self->gameBoard.Get();
  if (!board) {
    GameDebug::LogError("The level manager has no board", self);
    return;
  }
  if (std::string why = UnplayablePicture(*levelImagesReference->lowRes, self->currentLevelSection); !why.empty()) {
    GameDebug::LogError("The level " + currentLevelInfo.ToString() + " is not started: its picture " + why, self);
    return;
  }
  // The set is kept on the instance because the finish sequences read it long after this call, for
  // the reveal and for the end screens.
  self->currentLevelImages = AssetLoader::LevelImage().Set(levelImagesReference->lowRes, levelImagesReference->highRes);
  // The win's reveal reads the painting: decoded here, not in its first frame.
  if (self->currentLevelImages.highRes) self->currentLevelImages.highRes->MakePixelsNow();
  // Has to come before the board creates the level: it resets the board, refills the lives and
  // stops an end sequence that is still running.
  ClearGame();

  const engine::TexturePtr& lowRes = self->currentLevelImages.lowRes;
  switch (currentGameMode) {
    case GameMode::Default:
      // The painting's index goes along as the last argument; CallRestart uses the same index as
      // its seed to bring back the crosses of an easy level.
      board->CreateLevel(lowRes, self->currentLevelSection, currentLevelInfo.difficulty() == LevelDifficulty::Easy,
                         /*autoComplete=*/true, currentLevelInfo.index());
      AnalyticsEvents::SendEvent(AnalyticsEvents::GAME_START);
      break;
    case GameMode::DailyChallenge:
      board->CreateLevel(lowRes, self->currentLevelSection, false, true, 0);
      AnalyticsEvents::SendEvent(AnalyticsEvents::DAILY_LEVEL_START);
      break;
    case GameMode::Event:
      board->CreateLevel(lowRes, false, true, 0);
      AnalyticsEvents::SendEvent(AnalyticsEvents::EVENT_LEVEL_START);
      break;
  }
  // The board does not know which level it shows, so the identity is written into its state here.
  // ResumeStoredState compares exactly these fields, so they must be set before it runs.
  LevelState& state = board->EditState();
  state.level = currentLevelInfo;
  state.levelName = LevelNameInPlay();
  // An event level is the whole picture.
  state.section = currentGameMode == GameMode::Event ? PortraitSection::All : self->currentLevelSection;
  // StoreLevelInPlay returns at once while this is false, so it is set before the first store
  // below.
  levelInPlay = true;
  ResumeStoredState(*self, *board);
  // A paid section is stored from its start, in the start's transaction: left
  // before the first guess (a quit, a crash), it continues without a second charge.
  if (currentGameMode == GameMode::Default && !resumedLevel) StoreLevelInPlay();
  // Play begins only in this callback, once the advert step is done. By then the stored hint mode
  // has been restored, so listeners of onStartGame such as HintButton show the right state.
  Ads::Interstitial::Show(self->loadingScreen, Ads::Interstitial::NEW_GAME, [] {
    GameManager::SetGameState(GameState::Playing);
    onStartGame.Raise();
    // Left on the lose screen: it opens again.
    if (resumedLevel && remainingLife <= 0)
      if (LevelManager* manager = instance.Get()) manager->StartEndSequence(manager->LoseSequence());
  });
}

void LevelManager::ClearGame() {
  LevelManager* self = Require("ClearGame");
  if (!self) return;
  // The level before stays stored as it was; only a new guess writes again.
  levelInPlay = false;
  // Cleared for each new level; only ResumeStoredState sets it, and CreateGenericGame reads it to
  // decide on the first store and on the lose screen.
  resumedLevel = false;
  // A lose or finish sequence of the level before must not reach the new one.
  self->endSequence_.Stop();
  if (auto* portrait = self->resultImageHighRes.Get()) portrait->Clear();
  if (auto* result = self->resultImage.Get()) result->ClearImage();
  // Starts with full lives; ResumeStoredState replaces them afterwards if it finds a matching
  // state.
  SetRemainingLife(GameSettings::LivesPerLevel());
  if (auto* board = self->gameBoard.Get()) board->ResetBoard();
}

void LevelManager::RestartGame() {
  LevelManager* self = Require("RestartGame");
  if (!self) return;
  // The restart itself waits for the advert step, so the board stays as it is until CallRestart
  // runs.
  Ads::Interstitial::Show(self->loadingScreen, Ads::Interstitial::RESTART_LEVEL, [] { CallRestart(); });
}

// Empties the same board instead of creating the level again. levelInPlay is left as it is, so the
// next guess can store the level once more.
void LevelManager::CallRestart() {
  LevelManager* self = Require("CallRestart");
  if (!self) return;
  SFX::Play("restart");
  self->endSequence_.Stop();
  if (auto* result = self->resultImage.Get()) result->ClearImage();
  GameBoard* board = self->gameBoard.Get();
  if (board) board->ClearBoard();
  // The same seed, so the same crosses as at the start.
  if (board && currentLevelInfo.difficulty() == LevelDifficulty::Easy)
    board->AddInitialMarkedCrosses(currentLevelInfo.index(), 0.5f);
  SetRemainingLife(GameSettings::LivesPerLevel());
  // Its progress goes; the next guess stores the level again.
  resumedLevel = false;
  // The slot is taken from the board's own state, which names the level that was stored.
  if (levelInPlay && board) LevelStateStore::Clear(board->State().level.gameMode(), board->State().level.difficulty());
  GameManager::SetGameState(GameState::Playing);
  onStartGame.Raise();
  switch (currentGameMode) {
    case GameMode::Default: AnalyticsEvents::SendEvent(AnalyticsEvents::GAME_RESTART); break;
    case GameMode::DailyChallenge: AnalyticsEvents::SendEvent(AnalyticsEvents::DAILY_LEVEL_RESTART); break;
    case GameMode::Event: AnalyticsEvents::SendEvent(AnalyticsEvents::EVENT_LEVEL_RESTART); break;
  }
}

// --- the level in play, stored ----------------------------------------------------

void LevelManager::ResumeStoredState(LevelManager& self, GameBoard& board) {
  // Decides between three outcomes. A state of another level is ignored, a state of this level
  // that is damaged or no longer fits is kept aside with a reason, and a good one is restored
  // together with its lives and hint mode.
  const LevelState& fresh = board.State();
  const std::optional<LevelState> saved = LevelStateStore::Find(fresh.level.gameMode(), fresh.level.difficulty());
  // Another level of the slot (an earlier painting, another day) is no damage: the new one replaces it.
  if (!saved || !(saved->level == fresh.level) || saved->levelName != fresh.levelName ||
      saved->section != fresh.section)
    return;
  // Well-formed data is not enough: marks laid over a different solution would be judged wrongly,
  // so size and solution must both agree.
  const bool sameSolution = saved->width == fresh.width && saved->height == fresh.height &&
                            saved->solution == fresh.solution;
  // An unnamed daily or event level is known only by its picture.
  const bool named = fresh.level.gameMode() == GameMode::Default || !fresh.levelName.empty();
  // If an unnamed daily level was saved at 10 x 10 and the new one is 15 x 15, it counts as
  // another level and is not reported as damage.
  if (!named && saved->WellFormed() && !sameSolution) return;
  const char* why = !saved->WellFormed() ? "is damaged"
                    : !sameSolution      ? "does not match the level's picture any more"
                                         : nullptr;
  // Tried only when no earlier reason was found, so a damaged or mismatched state never reaches
  // the board.
  if (!why && !board.RestoreState(*saved)) why = "could not be shown";
  if (why) {
    LevelStateStore::KeepAside(fresh.level.gameMode(), fresh.level.difficulty(), why);
    return;
  }
  resumedLevel = true;
  SetRemainingLife(saved->lives);
  isHintsEnabled = saved->hintsEnabled;
  GameDebug::Log("Continuing " + fresh.level.ToString() + " where it was left", &self);
}

// Gives the name that tells levels of one slot apart. Main-mode levels need none, as difficulty
// and index identify them. An empty name in the other modes means the level is known only by its
// picture.
std::string LevelManager::LevelNameInPlay() {
  switch (currentGameMode) {
    case GameMode::Default: return {};
    case GameMode::DailyChallenge: {
      if (!currentLevelName.empty()) return currentLevelName;
      // Every month plays the same painting on a day number: the date tells them apart.
      return DailyLevelName(DailyChallengesMenuUI::selectedDate());
    }
    case GameMode::Event: {
      if (!currentLevelName.empty()) return currentLevelName;
      const NonogramEventPtr evt = EventsManager::playingEvent();
      // The name is built from the event's id and progress: id 3 with level 4 last played gives
      // "event 3 after level 4".
      if (!evt) return {};
      // The last level played changes only with a win, so it names the level being played.
      return "event " + std::to_string(evt->EventId()) + " after level " +
             std::to_string(NonogramEventsState::GetLastPlayedLevel(*evt));
    }
  }
  return {};
}

std::string LevelManager::DailyLevelName(std::chrono::year_month_day date) {
  if (!date.ok()) return {};
  // Large enough for every valid date: a negative five-digit year takes 6 characters, month and
  // day another 6, and the terminator 1, which makes 13.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return std::string("day ") + text;
}

// Daily and event levels share one slot per mode, so finding a state is not enough and its name
// must match as well. An empty name never matches, because it could stand for any unnamed level.
bool LevelManager::HasLevelInPlay(GameMode mode, std::string_view levelName) {
  const std::optional<LevelState> saved = LevelStateStore::Find(mode, LevelDifficulty::None);
  return saved && !levelName.empty() && saved->levelName == levelName;
}

// Saves the board's state after adding the lives and the hint mode, which are kept here and not on
// the board. It does nothing when no level is in play, so it can be called after any change.
void LevelManager::StoreLevelInPlay() {
  if (!levelInPlay) return;
  LevelManager* self = instance.Get();
  GameBoard* board = self ? self->gameBoard.Get() : nullptr;
  if (!board) return;
  LevelState& state = board->EditState();
  // A count below zero is stored as 0, which the next start still recognises as a lost level.
  state.lives = std::max(0, remainingLife);
  state.hintsEnabled = isHintsEnabled;
  LevelStateStore::Save(state);
}

void LevelManager::ForgetLevelInPlay() {
  if (!levelInPlay) return;
  // Dropped before the slot is cleared and even when there is no board, so a later
  // StoreLevelInPlay cannot write the finished level back.
  levelInPlay = false;
  LevelManager* self = instance.Get();
  const GameBoard* board = self ? self->gameBoard.Get() : nullptr;
  if (!board) return;
  LevelStateStore::Clear(board->State().level.gameMode(), board->State().level.difficulty());
}

void LevelManager::AbandonLevel() { ForgetLevelInPlay(); }

// Tells whether a stored state waits for the section that StartGame would choose next. With
// sections 1 and 2 done, the set is 3 and only a state of section 4 counts; one left from an
// earlier section or painting does not.
bool LevelManager::HasLevelInPlay(LevelDifficulty difficulty) {
  const LevelHistory::LevelPtr last = LevelHistory::GetLastLevel(GameMode::Default, difficulty);
  if (!last || last->completedParts == PortraitSection::All) return false;
  const std::optional<LevelState> saved = LevelStateStore::Find(GameMode::Default, difficulty);
  const auto next = static_cast<PortraitSection>(static_cast<int32_t>(last->completedParts) + 1);
  return saved && saved->level == LevelInfo(GameMode::Default, difficulty, last->index) && saved->section == next;
}

// --- guesses -----------------------------------------------------------------

void LevelManager::OnGuessSquare(bool isCorrectGuess, bool isGameFinished, bool completedLine, SquareFill squareType) {
  // The win comes first: a wrong guess that reveals the last square costs no life.
  if (isGameFinished) {
    OnWinGame();
    return;
  }
  if (!isCorrectGuess) {
    SetRemainingLife(remainingLife - 1);
    // At or below zero: a level resumed without lives must still end.
    if (remainingLife <= 0) {
      // Kept with no lives: the lose screen comes back if the game is left here.
      StoreLevelInPlay();
      onEndGame.Raise(false);
      if (LevelManager* self = Require("the lose sequence")) self->StartEndSequence(self->LoseSequence());
      return;
    }
    SFX::Play("wrong-square");
  }
  // Stored after the life is taken, so leaving the game right after a wrong guess does not give
  // that life back.
  StoreLevelInPlay();
  // One sound is chosen by rank: a completed line first, then a hint, then the kind of mark. After
  // a wrong guess it plays in addition to "wrong-square".
  if (completedLine) {
    SFX::PlayIncreasingPitch("line-completed");
  } else if (isHintsEnabled) {
    SFX::PlayIncreasingPitch("using-hint");
  } else if (squareType == SquareFill::Cross) {
    SFX::PlayIncreasingPitch("cross-squares");
  } else {
    SFX::PlayIncreasingPitch("fill-square");
  }
  // A wrong guess outranks a completed line here, unlike in the choice of sound above.
  HapticsManager::Vibrate(!isCorrectGuess ? HapticsManager::Mode::Warning
                          : completedLine ? HapticsManager::Mode::LightImpact
                                          : HapticsManager::Mode::Selection);
}

// Keeps at most one end sequence running. The handle is stored so that ClearGame and CallRestart
// can stop it, which keeps a late end screen from opening over a new level.
void LevelManager::StartEndSequence(engine::Routine routine) {
  endSequence_.Stop();
  endSequence_ = StartRoutine(std::move(routine));
}

engine::Routine LevelManager::LoseSequence() {
  // Play stops at once, while the lose screen follows only after the delay; guesses in between are
  // not part of a running game.
  GameManager::SetGameState(GameState::NoGame);
  switch (currentGameMode) {
    case GameMode::Default: AnalyticsEvents::SendEvent(AnalyticsEvents::GAME_LOSE); break;
    case GameMode::DailyChallenge: AnalyticsEvents::SendEvent(AnalyticsEvents::DAILY_LEVEL_LOSE); break;
    case GameMode::Event: AnalyticsEvents::SendEvent(AnalyticsEvents::EVENT_LEVEL_LOSE); break;
  }
  co_await engine::Seconds{LOSE_SCREEN_DELAY};
  if (!loseScreen) {
    GameDebug::LogError("No lose screen to open", this);
    co_return;
  }
  PopupScreen::Instantiate(loseScreen);
}

// --- winning -----------------------------------------------------------------

void LevelManager::OnWinGame() {
  // Everything the win stores (counters, history, coins, stars, event
  // progress, the level in play forgotten) commits as one: a crash keeps the
  // whole win or none of it, never a section recorded without its reward.
  engine::KeyValueStore::Transaction transaction;
  // A missing manager is tolerated until the listeners have been told and the game state is set;
  // only the recording of the win below needs the instance.
  LevelManager* self = Require("OnWinGame");
  onEndGame.Raise(true);
  GameManager::SetGameState(GameState::NoGame);
  if (!self) return;

  switch (currentGameMode) {
    case GameMode::Default: self->WinMainMode(); break;
    case GameMode::DailyChallenge: self->WinDailyChallenge(); break;
    case GameMode::Event: self->WinEvent(); break;
  }
  // Done after the mode's own win step and before the commit, so the removal of the stored level
  // belongs to the same transaction as the reward.
  ForgetLevelInPlay();
  transaction.Commit();
}

void LevelManager::WinMainMode() {
  // Counts a section as flawless when the lives are back at or still at their full number. A wrong
  // guess that reveals the last square does not spoil it, since OnGuessSquare handles the win
  // before it takes a life.
  if (remainingLife == GameSettings::LivesPerLevel())
    GameSettings::SetFlawlessCompletedSections(GameSettings::FlawlessCompletedSections() + 1);
  if (currentLevel) {
    LevelHistory::UpdateLevel(currentLevel, currentLevelSection);
  } else {
    GameDebug::LogError("A main-mode win without a painting in the history", this);
  }
  CoinsManager::Add(CoinsManager::GetDifficultyReward(currentLevelInfo.difficulty()));
  AchievementsManager::OnCompleteLevels();
  AchievementsManager::OnRevealPaintings();
  AchievementsManager::OnCompleteFlawlessLevels();
  AnalyticsEvents::SendEvent(AnalyticsEvents::GAME_WIN);
  StartEndSequence(MainModeFinish());
}

void LevelManager::WinDailyChallenge() {
  bool wonStar = false;
  bool wonTrophy = false;
  // Fills both flags, which start as false. The score goes up only for a star that is newly won,
  // while the trophy flag is passed on to the end screen.
  DailyChallenges::EarnedStar(DailyChallengesMenuUI::selectedDate(), wonStar, wonTrophy);
  if (wonStar) GameSettings::SetDailyChallengesScore(GameSettings::DailyChallengesScore() + 1);
  AchievementsManager::OnCompleteDailyChallenges();
  AchievementsManager::OnEarnTrophy();
  AnalyticsEvents::SendEvent(AnalyticsEvents::DAILY_LEVEL_COMPLETE);
  if (wonTrophy) AnalyticsEvents::SendEvent(AnalyticsEvents::DAILY_MONTH_COMPLETE);
  StartEndSequence(DailyFinish(wonTrophy));
}

void LevelManager::WinEvent() {
  const NonogramEventPtr evt = EventsManager::playingEvent();
  if (!evt) {
    GameDebug::LogError("An event level was won with no event being played", this);
    // The level still ends properly: with both flags false, EventFinish opens the screen for a
    // plain completed level and no reward is paid.
    StartEndSequence(EventFinish(false, false, 0));
    return;
  }
  // The stage of the last level completed before this win pays the reward.
  const int stage = NonogramEventsState::GetLevelStage(*evt, NonogramEventsState::GetLastPlayedLevel(*evt));
  // Moves the event's progress on, so the stage had to be read before this call and the two checks
  // below must come after it.
  NonogramEventsState::CompleteLevel(*evt);
  const bool completedStage = NonogramEventsState::IsLastLevelOfStage(*evt);
  const bool completedEvent = NonogramEventsState::IsLastLevel(*evt);
  // The last level of an event may also end its stage; the single condition pays the reward once
  // in that case.
  if (completedStage || completedEvent) {
    GameSettings::SetCoins(GameSettings::Coins() + NonogramEventsState::GetRewardCoins(stage));
    GameSettings::SetHints(GameSettings::Hints() + NonogramEventsState::GetRewardHints(stage));
    GameDebug::Log(std::string("completedEvent") + (completedEvent ? "True" : "False") + " - completedStage" +
                   (completedStage ? "True" : "False"));
  }
  if (completedEvent) {
    AnalyticsEvents::SendEvent(AnalyticsEvents::EVENT_COMPLETE);
    AnalyticsEvents::SendEvent(AnalyticsEvents::EventCompleteKey(evt->eventName));
  }
  AnalyticsEvents::SendEvent(AnalyticsEvents::EVENT_LEVEL_COMPLETE);
  StartEndSequence(EventFinish(completedEvent, completedStage, stage));
}

// Waits until the result picture has been shown for the board's level, starting from the last
// selected square. Without a ResultImage it finishes at once, so the sequences that await it carry
// on to their end screens.
engine::Routine LevelManager::WaitForResult() {
  ResultImage* result = resultImage.Get();
  if (!result) co_return;
  co_await engine::WaitFor{result->ShowResult(GameBoard::level, GameBoard::selectedSquarePosition)};
}

engine::Routine LevelManager::MainModeFinish() {
  co_await WaitForResult();
  // Raised between the picture's animation and the pause, and only in main mode.
  onFinishEndGameAnimation.Raise();
  co_await engine::Seconds{AFTER_RESULT_DELAY};
  Ads::Interstitial::Show(loadingScreen, Ads::Interstitial::GAME_OVER, [this, self = engine::Ref<LevelManager>(this)] {
    if (!self) return;  // the scene went while the advert was up
    // Sections come in order, so the ones before this are its value minus one.
    const auto before = static_cast<PortraitSection>(static_cast<int32_t>(currentLevelSection) - 1);
    if (auto* screen = completePortraitUI.Get()) {
      screen->Show(currentLevelImages, before, currentLevelSection);
    } else {
      GameDebug::LogError("No completion screen to show; back to the main menu", this);
      GameManager::GoToMainMenu();
    }
    MainGameUI::SetVisible(false);
  });
}

engine::Routine LevelManager::DailyFinish(bool wonNewTrophy) {
  co_await WaitForResult();
  co_await engine::Seconds{AFTER_RESULT_DELAY};
  Ads::Interstitial::Show(loadingScreen, Ads::Interstitial::GAME_OVER, [this, self = engine::Ref<LevelManager>(this), wonNewTrophy] {
    if (!self) return;  // the scene went while the advert was up
    // Stays null when no screen is assigned, so one test covers both that and a screen that could
    // not be opened.
    if (DailyChallengeEndGameUI* screen = dailyChallengeEndGameUI ? PopupScreen::Instantiate(dailyChallengeEndGameUI)
                                                                  : nullptr) {
      screen->Set(true, wonNewTrophy);
    } else {
      // Hiding the in-game screen would leave the player facing nothing.
      GameDebug::LogError("No daily end screen to open; back to the main menu", this);
      GameManager::GoToMainMenu();
    }
    MainGameUI::SetVisible(false);
  });
}

// Differs from the other finishes by a second reveal: after the board's result, the high
// resolution picture is despixelated and awaited before the advert and the end screen. Without a
// portrait that step is skipped, but the sound and both pauses remain.
engine::Routine LevelManager::EventFinish(bool completedEvent, bool completedStage, int stage) {
  co_await WaitForResult();
  co_await engine::Seconds{AFTER_RESULT_DELAY};
  SFX::Play("level-complete-completed-section");
  if (CompletePortrait* portrait = resultImageHighRes.Get())
    co_await engine::WaitFor{portrait->StartRoutine(portrait->DespixelateAnimation(currentLevelImages.highRes))};
  co_await engine::Seconds{AFTER_RESULT_DELAY};
  Ads::Interstitial::Show(loadingScreen, Ads::Interstitial::GAME_OVER, [this, self = engine::Ref<LevelManager>(this), completedEvent, completedStage, stage] {
    if (!self) return;  // the scene went while the advert was up
    EventEndGameUI* screen = eventEndGameUI ? PopupScreen::Instantiate(eventEndGameUI) : nullptr;
    if (!screen) {
      // Hiding the in-game screen would leave the player facing nothing.
      GameDebug::LogError("No event end screen to open; back to the main menu", this);
      GameManager::GoToMainMenu();
    } else {
      const engine::TexturePtr& highRes = currentLevelImages.highRes;
      engine::TexturePtr cover;
      // The stage is checked against the list before it is used as an index, so a stage out of
      // range or a missing event leaves the cover empty.
      if (const NonogramEventPtr& evt = EventsManager::playingEvent();
          evt && stage >= 0 && static_cast<size_t>(stage) < evt->eventStages.size())
        cover = evt->eventStages[static_cast<size_t>(stage)].coverImage;
      // Read only to be displayed. WinEvent has already paid these amounts for the same stage, so
      // nothing may be added to the balance here.
      const int coins = NonogramEventsState::GetRewardCoins(stage);
      const int hints = NonogramEventsState::GetRewardHints(stage);
      // Tested before the stage, because the final level can set both flags and the event's screen
      // should then win.
      if (completedEvent) {
        screen->SetCompletedEvent(highRes, cover, coins, hints);
      } else if (completedStage) {
        screen->SetCompletedStage(highRes, cover, coins, hints);
      } else {
        screen->SetCompletedLevel(highRes);
      }
    }
    MainGameUI::SetVisible(false);
  });
}
