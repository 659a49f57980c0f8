// A level left unfinished continues where it was, through the real Game
// scene: half a section played, Home, then the menu's play again (in the same
// run, or in a new one over the same store): the same board, lives and hints,
// and no second charge. A stored state that no longer fits is kept aside.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/core_keys.h"
#include "core/gameboard_guess_mode_toggle.h"
#include "core/hint_button.h"
#include "core/level_state_store.h"
#include "core/life_indicator.h"
#include "core/life_indicator_icon.h"
#include "core/row_hint.h"
#include "daily/daily_challenges_menu_ui.h"
#include "economy/prefs.h"
#include "galleries/asset_loader.h"
#include "galleries/main_menu_ui.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "play_test_support.h"

namespace play_test {
namespace {

constexpr std::string_view KEY = LevelStateStoreKeys::PREFS_LEVELS_IN_PLAY;
const std::string PLAY = "Canvas/MainMenu/Screens/Main/PlayButton";
const std::string SHEET = "Canvas/MainMenu/LevelSelection";
const std::string EASY = "Canvas/MainMenu/LevelSelection/Sheet/EasyButton";
const std::string HOME = "Canvas/GameScreen/HomeButton";

// What the player sees of a level: every square's mark, the finished clue
// numbers, the lit hearts, the coins and the hints.
struct Seen {
  std::string marks;
  std::vector<bool> finishedClues;
  int lives = 0;
  int hearts = 0;
  int coins = 0;
  int hints = 0;
  // Compares member by member, so a field added here is checked too, provided Look() fills it.
  bool operator==(const Seen&) const = default;
};

class ResumeScenarioTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // Enough for an Easy level with coins to spare: the start takes 100 and leaves 200. A second
    // charge would therefore show up as 100 in Seen::coins instead of failing for lack of coins.
    GameSettings::SetCoins(300);
    GameManager::GoToMainMenu();
    Run(0.5f);
  }

  // As a new start of the game over the same store: the scene and every
  // shared value made afresh.
  void StartAgain() {
    // Static values outlive a scene load within one process, so they are reset by hand before it.
    // The key-value store is left alone, which makes it the only way for the level in play to
    // reach the new run.
    LevelManager::currentLevelInfo = LevelInfo();
    LevelManager::currentGameMode = GameMode::Default;
    LevelManager::SetIsHintsEnabled(false);
    LevelHistory::Unload();
    GameSettings::ResetInstance();
    GameManager::SetGameState(GameState::NoGame);
    ASSERT_TRUE(engine::SceneManager::LoadImmediate(game_scene::SCENE_NAME));
    FrameLoop::RunFrame();
    // The fixture's pointers still refer to the previous scene's objects and must be taken again.
    // The same goes for any BoardSquare or Node a test fetched before this call.
    manager = LevelManager::Instance();
    board = GameBoard::Instance();
    ASSERT_TRUE(manager && board);
    Run(0.5f);
  }

  static std::string PlayCaption() {
    // A missing node or label gives an empty caption, so the caller's comparison fails instead of
    // the test crashing.
    Node* caption = Find(PLAY + "/Content/Caption");
    const engine::Label* label = caption ? caption->GetComponent<engine::Label>() : nullptr;
    return label ? label->text : std::string();
  }

  void StartEasyFromTheMenu() {
    // Works only while no Easy level is in play; otherwise the button reads "Continue" and skips
    // the difficulty choice.
    EXPECT_EQ(PlayCaption(), "Play");
    Tap(PLAY);
    Run(0.4f);
    ASSERT_TRUE(Active(SHEET)) << "nothing in play yet: the difficulty choice opens";
    Tap(EASY);
    Run(0.4f);
    ASSERT_EQ(GameManager::GameState(), GameState::Playing);
  }

  // Half the solution squares right, one cross on a solution square (a life).
  void PlayHalf() {
    std::vector<BoardSquare*> open = Squares(SquareFill::Square);
    // With at least five squares the right guesses never reach the last one, which is kept for the
    // wrong guess. For five, squares 0 and 1 are solved and square 4 costs the life, so the level
    // stays unfinished.
    ASSERT_GT(open.size(), 4u);
    for (size_t i = 0; i < open.size() / 2; ++i) Right(open[i]);
    Wrong(open.back());
    Run(2.5f);  // every effect settled
  }

  Seen Look() const {
    Seen seen;
    seen.marks = board->State().marks;
    // Rows come before columns, each in board order, so the flags of two looks line up index by
    // index.
    for (const auto* hints : {&board->RowHints(), &board->ColumnHints()})
      for (const auto& ref : *hints)
        for (int i = 0; i < ref->RunCount(); ++i) seen.finishedClues.push_back(ref->IsFinished(i));
    seen.lives = LevelManager::RemainingLife();
    // Hearts are counted from the icons on screen, apart from the life counter above, so a display
    // that was not refreshed after a resume is noticed.
    for (const auto& heart : MainGameUI::instance->lifeIndicator->hearts()) seen.hearts += heart->isOn() ? 1 : 0;
    seen.coins = GameSettings::Coins();
    seen.hints = GameSettings::Hints();
    return seen;
  }

 public:
  // Ways a level ends, for the table below.
  void Win() {
    SolveAllBut(0);
    Run(0.1f);
  }
  void Lose() {
    // The square is looked up again for each life because HarmlessWrong picks from those not yet
    // guessed. It marks an empty square as filled, so it cannot complete the picture by accident.
    for (int i = 0; i < GameSettings::LivesPerLevel(); ++i) Wrong(HarmlessWrong());
    Run(2);
    ASSERT_TRUE(Active("LoseScreen"));
  }
  void LoseAndGoToTheMenu() {
    Lose();
    Tap("LoseScreen/Card/Menu");
    Run(0.5f);
  }
  void LoseAndRestart() {
    Lose();
    Tap("LoseScreen/Card/Restart");
    Run(0.5f);
    EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  }

 protected:
  static std::string Stored() { return engine::KeyValueStore::Current().GetString(KEY); }

  // Home, then (in a new run or not) the menu's play: the same level, unpaid.
  void LeaveAndContinue(bool newRun) {
    StartEasyFromTheMenu();
    // A copy is needed, since StartAgain overwrites currentLevelInfo before the comparison further
    // down.
    const LevelInfo painting = LevelManager::currentLevelInfo;
    EXPECT_EQ(GameSettings::Coins(), 200);
    PlayHalf();
    const Seen before = Look();
    EXPECT_EQ(before.lives, 2);
    EXPECT_EQ(before.hearts, 2);

    Tap(HOME);
    Run(0.5f);
    EXPECT_NE(GameManager::GameState(), GameState::Playing);
    EXPECT_FALSE(Stored().empty()) << "left by Home, the level stays stored";
    if (newRun) StartAgain();
    EXPECT_EQ(PlayCaption(), "Continue") << "the menu offers the level in play";

    // Capturing starts before the tap, because the message is expected while the level is being
    // continued.
    engine::Log::Capture log;
    Tap(PLAY);
    Run(0.5f);
    EXPECT_FALSE(Active(SHEET)) << "play continues the level in play directly";
    ASSERT_EQ(GameManager::GameState(), GameState::Playing);
    EXPECT_EQ(LevelManager::currentLevelInfo, painting);
    EXPECT_TRUE(LevelManager::ResumedLevel());
    EXPECT_TRUE(log.Contains("Continuing " + painting.ToString() + " where it was left"));
    Run(0.5f);
    // Coins are part of the comparison, so this also shows that they are still 200 and the level
    // was not charged again.
    EXPECT_EQ(Look(), before) << "same squares, clues, lives and coins";

    // And it plays on from there: one more right guess is stored at once.
    std::vector<BoardSquare*> open = Squares(SquareFill::Square);
    ASSERT_FALSE(open.empty());
    Right(open.front());
    // No frame runs between the guess and this lookup, so the state has to be written during the
    // guess itself.
    EXPECT_EQ(LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy)->marks, board->State().marks);
  }
};

TEST_F(ResumeScenarioTest, HalfASectionLeftByHomeContinuesFromTheMenuWithoutASecondCharge) { LeaveAndContinue(false); }

TEST_F(ResumeScenarioTest, HalfASectionContinuesInANewRunOfTheGame) { LeaveAndContinue(true); }

TEST_F(ResumeScenarioTest, TheDifficultyChoiceContinuesTheLevelInPlayUnpaidToo) {
  StartEasyFromTheMenu();
  PlayHalf();
  const Seen before = Look();
  Tap(HOME);
  Run(0.5f);
  // Through the sheet rather than the play button.
  MainMenuUI::instance->levelSelectionRoot->Show();
  Run(0.4f);
  Tap(EASY);
  Run(0.5f);
  ASSERT_EQ(GameManager::GameState(), GameState::Playing);
  EXPECT_EQ(Look(), before);
}

TEST_F(ResumeScenarioTest, AStoredStateThatNoLongerFitsIsKeptAsideAndTheLevelStartsFreshUnpaid) {
  struct Case {
    const char* name;
    void (*damage)(LevelState&);
  };
  // The first case keeps the text well formed but flips one solution cell, so it disagrees with
  // the picture. The other two break the marks themselves, by value and by length.
  const Case cases[] = {
      {"the picture changed under it", [](LevelState& s) { s.solution[0] = s.solution[0] == '1' ? '0' : '1'; }},
      {"a mark that cannot be", [](LevelState& s) { s.marks[0] = '9'; }},
      {"marks cut short", [](LevelState& s) { s.marks.resize(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the level and the set-aside copy of the previous case. This also wipes the record of
    // today's coin reward, which must be taken again or its popup would open. The settings are
    // reset before the coins are set, so that 300 goes to the fresh instance.
    engine::KeyValueStore::Current().DeleteAll();
    TakeTodaysCoinReward();
    GameSettings::ResetInstance();
    GameSettings::SetCoins(300);
    StartAgain();
    StartEasyFromTheMenu();
    PlayHalf();
    Tap(HOME);
    Run(0.5f);
    std::optional<LevelState> stored = LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy);
    ASSERT_TRUE(stored);
    c.damage(*stored);
    // Encoded before it is saved, so the text set aside later can be compared with it character
    // for character.
    const std::string damagedText = LevelStateStore::Encode(*stored);
    LevelStateStore::Save(*stored);
    StartAgain();
    // Read after the first start was paid for, so an unchanged value means that the fresh start
    // costs nothing.
    const int coins = GameSettings::Coins();

    engine::Log::Capture log;
    Tap(PLAY);
    Run(0.5f);
    ASSERT_EQ(GameManager::GameState(), GameState::Playing);
    EXPECT_FALSE(LevelManager::ResumedLevel());
    EXPECT_EQ(GameSettings::Coins(), coins) << "no coins are lost";
    EXPECT_EQ(LevelManager::RemainingLife(), GameSettings::LivesPerLevel());
    EXPECT_TRUE(Squares(SquareFill::Square, /*guessed=*/true).empty()) << "the level starts fresh";
    EXPECT_TRUE(log.Contains("it is kept aside and the level starts fresh"));
    EXPECT_EQ(engine::KeyValueStore::Current().GetString(Prefs::DamagedKey(KEY)), damagedText);
    // The fresh start is what is in play now, stored from its start.
    const std::optional<LevelState> fresh = LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->WellFormed());
    EXPECT_NE(LevelStateStore::Encode(*fresh), damagedText);
    EXPECT_EQ(fresh->lives, GameSettings::LivesPerLevel());
  }
}

TEST_F(ResumeScenarioTest, ATextThatDoesNotDecodeIsKeptAsideAndNothingIsInPlay) {
  StartEasyFromTheMenu();
  PlayHalf();
  Tap(HOME);
  Run(0.5f);
  // Half the text cannot be decoded at all, unlike the cases above, where a level is still found
  // but does not fit. With no level to offer, play falls back to the difficulty choice, and the
  // cut text is kept.
  const std::string damaged = Stored().substr(0, Stored().size() / 2);
  engine::KeyValueStore::Current().SetString(KEY, damaged);
  StartAgain();
  Tap(PLAY);
  Run(0.4f);
  EXPECT_TRUE(Active(SHEET)) << "no level in play: the difficulty choice opens";
  EXPECT_EQ(engine::KeyValueStore::Current().GetString(Prefs::DamagedKey(KEY)), damaged);
}

TEST_F(ResumeScenarioTest, TheStateIsForgottenWhenTheLevelIsWonGivenUpOrRestarted) {
  struct Case {
    const char* name;
    // The ending functions are public because a TEST_F body belongs to a derived class, which
    // could not take the address of a protected member through the base class name.
    void (ResumeScenarioTest::*end)();
  };
  const Case cases[] = {
      {"won", &ResumeScenarioTest::Win},
      {"lost, then the menu", &ResumeScenarioTest::LoseAndGoToTheMenu},
      {"lost, then restarted", &ResumeScenarioTest::LoseAndRestart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelManager::StartGame(LevelDifficulty::Easy);
    Run(0.2f);
    Right(Squares(SquareFill::Square).front());
    // Makes sure there is something to forget; without it the checks after the ending could pass
    // on a state that was never stored.
    ASSERT_TRUE(LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy));
    (this->*c.end)();
    // This holds for the restart as well, although the game is already Playing again by then.
    EXPECT_FALSE(LevelStateStore::Find(GameMode::Default, LevelDifficulty::Easy));
    // With its only level gone the key itself is removed, rather than left holding an empty text.
    EXPECT_FALSE(engine::KeyValueStore::Current().HasKey(KEY));
    GameManager::GoToMainMenu();
    Run(3);
  }
}

TEST_F(ResumeScenarioTest, ALevelLeftOnTheLoseScreenOpensItAgain) {
  LevelManager::StartGame(LevelDifficulty::Easy);
  Run(0.2f);
  Lose();
  // No button of the lose screen was pressed, so the level was neither given up nor restarted and
  // its state with zero lives is still stored.
  StartAgain();
  Tap(PLAY);
  Run(0.2f);
  EXPECT_TRUE(LevelManager::ResumedLevel());
  EXPECT_EQ(LevelManager::RemainingLife(), 0);
  // The lose screen does not have to be there at once; Lose() allows it the same two seconds.
  Run(2);
  EXPECT_TRUE(Active("LoseScreen"));
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

// A daily level: the same painting every month on one day number, told apart by its date.
class DailyResumeTest : public ResumeScenarioTest {
 protected:
  void PlayDay(std::chrono::year_month_day date) {
    // StartGame is given no date, so the day must be selected before it is called.
    DailyChallengesMenuUI::SetSelectedDate(date);
    // Both days use this one painting, so only the date can tell their stored states apart.
    const LevelInfo painting(GameMode::Default, LevelDifficulty::Hard, 24);
    LevelManager::StartGame(GameMode::DailyChallenge, AssetLoader::GetLevel(painting), PortraitSection::All);
    Run(0.3f);
    ASSERT_EQ(GameManager::GameState(), GameState::Playing);
  }
};

TEST_F(DailyResumeTest, TheDayContinuesWhereItWasAndAnotherDayStartsFresh) {
  using namespace std::chrono;
  PlayDay(year{2026} / December / 24);
  EXPECT_FALSE(LevelManager::HasLevelInPlay(GameMode::DailyChallenge, LevelManager::DailyLevelName(year{2026} / December / 24)));
  PlayHalf();
  const Seen before = Look();
  EXPECT_TRUE(LevelManager::HasLevelInPlay(GameMode::DailyChallenge, LevelManager::DailyLevelName(year{2026} / December / 24)));
  EXPECT_FALSE(LevelManager::HasLevelInPlay(GameMode::DailyChallenge, LevelManager::DailyLevelName(year{2026} / November / 24)));
  Tap(HOME);
  Run(0.5f);
  StartAgain();

  engine::Log::Capture log;
  PlayDay(year{2026} / November / 24);
  EXPECT_FALSE(LevelManager::ResumedLevel()) << "the same painting on another day is another level";
  EXPECT_TRUE(Squares(SquareFill::Square, /*guessed=*/true).empty());
  // December's state is still valid and merely belongs to another day, so it must not be treated
  // as damaged.
  EXPECT_FALSE(log.Contains("kept aside"));
  Tap(HOME);
  Run(0.5f);

  // December's state has to survive a whole start and exit of November's level, so the two days
  // are stored side by side.
  PlayDay(year{2026} / December / 24);
  EXPECT_TRUE(LevelManager::ResumedLevel());
  Run(0.5f);
  EXPECT_EQ(Look(), before);
  // The selected date is static and would otherwise carry over into later tests.
  DailyChallengesMenuUI::ResetSelectedDate();
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

TEST_F(ResumeScenarioTest, TheHintModeAndTheHintsSpentComeBackWithTheLevel) {
  StartEasyFromTheMenu();
  const int hints = GameSettings::Hints();
  // One hint is spent below, and a second keeps the count above zero while the hint mode stays on.
  ASSERT_GE(hints, 2);
  Tap("Canvas/GameScreen/Controls/HintButton");
  ASSERT_TRUE(LevelManager::IsHintsEnabled());
  // The cross on a solution square would normally cost a life; in hint mode it costs one hint
  // instead.
  Wrong(Squares(SquareFill::Square).front());  // the hint makes it right
  EXPECT_EQ(LevelManager::RemainingLife(), GameSettings::LivesPerLevel());
  EXPECT_EQ(GameSettings::Hints(), hints - 1);
  Tap(HOME);
  Run(0.5f);
  StartAgain();

  Tap(PLAY);
  Run(0.5f);
  ASSERT_TRUE(LevelManager::ResumedLevel());
  EXPECT_TRUE(LevelManager::IsHintsEnabled());
  // Looked up after the restart, since the controls belong to the newly loaded scene.
  auto* button = Find("Canvas/GameScreen/Controls/HintButton")->GetComponent<HintButton>();
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->toggle->isOn()) << "the switch shows the hint mode";
  auto* modeSwitch = Find("Canvas/GameScreen/Controls/ModeSwitch")->GetComponent<GameboardGuessModeToggle>();
  ASSERT_TRUE(modeSwitch);
  EXPECT_FALSE(modeSwitch->isInteractable()) << "the mode switch yields to the hint, as when it was switched on";
  EXPECT_EQ(board->State().hintsUsed, 1);
  // Restoring hintsUsed must neither take the hint a second time nor give it back.
  EXPECT_EQ(GameSettings::Hints(), hints - 1) << "a hint spent stays spent, once";
}

}  // namespace
}  // namespace play_test
