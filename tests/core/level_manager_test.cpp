// The level play controller in the real game scene: starting, lives, the
// lose and win sequences of every mode, restart, pause and resume, and the
// sound and pulse chosen for each guess.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/life_indicator.h"
#include "core/life_indicator_icon.h"
#include "daily/daily_challenge_end_game_ui.h"
#include "daily/daily_challenges.h"
#include "daily/daily_challenges_menu_ui.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "events/event_end_game_ui.h"
#include "events/events_manager.h"
#include "events/nonogram_events_state.h"
#include "galleries/level_images_reference.h"
#include "play_test_support.h"
#include "../economy/counting_store.h"
#include "progress/complete_portrait.h"
#include "progress/complete_portrait_ui.h"
#include "progress/result_image.h"

namespace play_test {
namespace {

using Strings = std::vector<std::string>;

// One 10 x 10 quadrant, top row first, repeated in all four quadrants of a
// 20 x 20 picture so that whichever section is drawn the level is the same:
//   row 9: a run of three (x 0-2); row 7: two single squares (x 0, 2);
//   row 0: a run of two (x 8-9). Columns 1, 8 and 9 hold one square each.
const std::vector<std::string> QUADRANT = {
    "###.......", "..........", "#.#.......", "..........", "..........",
    "..........", "..........", "..........", "..........", "........##",
};

// Joining each row to itself doubles the width, and the outer loop doubles the height: 10 x 10
// becomes 20 x 20. The name matters because a daily level picks its quadrant from the picture's
// name.
engine::TexturePtr FourQuadrants(const std::string& name) {
  std::vector<std::string> rows;
  for (int half = 0; half < 2; ++half)
    for (const std::string& row : QUADRANT) rows.push_back(row + row);
  engine::TexturePtr picture = board_test::Picture(rows);
  picture->name = name;
  return picture;
}

std::shared_ptr<LevelImagesReference> Reference(const std::string& name) {
  auto reference = std::make_shared<LevelImagesReference>();
  reference->lowRes = FourQuadrants(name);
  reference->highRes = std::make_shared<engine::Texture>(8, 8, engine::Color::White());
  return reference;
}

// Starts no level by itself: each test first prepares the history, date, event or advert network
// that its start depends on. The helpers read the live scene on each call.
class LevelManagerTest : public PlayTest {
 protected:
  // Rows count from the bottom, so the first string of a picture is the highest y.
  BoardSquare* At(int x, int y) const { return board->SquareAt(x, y); }
  // Skips hearts that are gone or whose node is switched off, so the result is what the player
  // sees and not what the indicator has in store.
  std::vector<LifeIndicatorIcon*> Hearts() const {
    std::vector<LifeIndicatorIcon*> out;
    for (const auto& ref : MainGameUI::instance->lifeIndicator->hearts())
      if (ref && ref->node()->activeSelf()) out.push_back(ref.Get());
    return out;
  }
  int LitHearts() const {
    int lit = 0;
    for (LifeIndicatorIcon* heart : Hearts()) lit += heart->isOn() ? 1 : 0;
    return lit;
  }
  // Loses the level from full lives with wrong guesses on empty cells.
  void LoseLevel() {
    while (LevelManager::RemainingLife() > 0 && GameManager::GameState() == GameState::Playing) Wrong(HarmlessWrong());
  }
  // Puts a painting into the history ahead of StartGame, which then finds it and decides what to
  // play. completedParts is a set of bits: lower left 1, upper left 2, upper right 4, lower right
  // 8. So 3 means the two left sections are solved and 15 means the whole painting is.
  LevelHistory::LevelPtr Painting(LevelDifficulty difficulty, int index, int completedParts) {
    LevelHistory::LevelPtr level = LevelHistory::AddLevel(LevelInfo(GameMode::Default, difficulty, index));
    level->completedParts = static_cast<PortraitSection>(completedParts);
    LevelHistory::Save();
    return level;
  }
};

// --- starting --------------------------------------------------------------

TEST_F(LevelManagerTest, AFirstLevelStartsANewPaintingAtItsFirstSectionWithFullLives) {
  LevelManager::StartGame(LevelDifficulty::Easy);

  const LevelHistory::LevelList* easy = LevelHistory::GetLevelsList(GameMode::Default, LevelDifficulty::Easy);
  ASSERT_EQ(easy->size(), 1u);
  // Which painting gets picked is not fixed, so its index is taken from the history entry the
  // start has just added.
  EXPECT_EQ(LevelManager::currentLevelInfo, LevelInfo(GameMode::Default, LevelDifficulty::Easy, easy->front()->index));
  EXPECT_EQ(manager->currentLevelSection, PortraitSection::LowerLeft);
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(LevelManager::RemainingLife(), 3);
  EXPECT_EQ(GameBoard::size, (engine::Vector2Int{10, 10}));
  EXPECT_TRUE(board->AutoComplete());
  FrameLoop::RunFrame();
  EXPECT_TRUE(Active("Canvas/GameScreen"));
  EXPECT_EQ(Hearts().size(), 3u);
  EXPECT_EQ(LitHearts(), 3);
  EXPECT_EQ(AnalyticsEventsSent(), (Strings{"game_start"}));
}

// Sections come in a fixed order: the completed set plus one is the next.
TEST_F(LevelManagerTest, AnUnfinishedPaintingResumesAtItsNextSection) {
  // 3 is 1 + 2, both left sections. Adding one gives 4, the bit of the upper right section, which
  // is therefore the next to play. Winning it makes the set 3 + 4 = 7.
  Painting(LevelDifficulty::Medium, 5, 3);
  LevelManager::StartGame(LevelDifficulty::Medium);
  EXPECT_EQ(LevelManager::currentLevelInfo.index(), 5);
  EXPECT_EQ(manager->currentLevelSection, PortraitSection::UpperRight);
  EXPECT_TRUE(board->Squares().size() == 10u);
  EXPECT_TRUE(Crosses().empty()) << "only Easy levels get crosses";

  // Won, it becomes section 4 of the painting, and the completion screen gets
  // the three before it and the new one.
  SolveAllBut(0);
  EXPECT_EQ(LevelHistory::GetLevelsList(GameMode::Default, LevelDifficulty::Medium)->front()->completedParts,
            static_cast<PortraitSection>(7));
  Run(2.5f);  // the reveal and 0.7 s
  EXPECT_TRUE(Active("Canvas/PortraitCompletion"));
  EXPECT_FALSE(Active("Canvas/GameScreen"));
  auto* portrait = Find("Canvas/PortraitCompletion")->GetComponentInChildren<CompletePortrait>();
  ASSERT_TRUE(portrait && portrait->pixels());
  const int w = portrait->Width();
  // The pixels lie in one flat array, row after row from the bottom, so (x, y) is at x + y * w.
  // With q as half the width, adding q to x or y moves the probe into the right or the upper half,
  // one pixel in from the edge of its section.
  auto alphaAt = [&](int x, int y) { return (*portrait->pixels())[static_cast<size_t>(x + y * w)].a; };
  const int q = w / 2;
  EXPECT_EQ(alphaAt(1, 1), 1.f) << "lower left, solved before";
  EXPECT_EQ(alphaAt(1, q + 1), 1.f) << "upper left, solved before";
  EXPECT_EQ(alphaAt(q + 1, q + 1), 0.f) << "the new one comes after a pause";
  Run(2);
  EXPECT_EQ(alphaAt(q + 1, q + 1), 1.f) << "upper right, the new one";
  EXPECT_EQ(alphaAt(q + 1, 1), 0.f) << "lower right, still to play";
}

TEST_F(LevelManagerTest, AfterACompletePaintingTheNextStartPicksOneNotYetPlayed) {
  // 15 has all four bits set, so adding one leads to no section and the start has to pick a new
  // painting. The new entry goes to the back of the list, behind the finished one.
  Painting(LevelDifficulty::Hard, 3, 15);
  LevelManager::StartGame(LevelDifficulty::Hard);
  const LevelHistory::LevelList* hard = LevelHistory::GetLevelsList(GameMode::Default, LevelDifficulty::Hard);
  ASSERT_EQ(hard->size(), 2u);
  EXPECT_NE(hard->back()->index, 3);
  EXPECT_EQ(LevelManager::currentLevelInfo.index(), hard->back()->index);
  EXPECT_EQ(manager->currentLevelSection, PortraitSection::LowerLeft);
  EXPECT_EQ(GameBoard::size, (engine::Vector2Int{15, 15}));
}

// --- losing ----------------------------------------------------------------

TEST_F(LevelManagerTest, TheLastLifeEndsTheLevelSilentlyAndOpensTheLoseScreenLater) {
  LevelManager::StartGame(LevelDifficulty::Medium);
  UseTraceableSounds();
  // The loop variable is the number of lives expected after each mistake, going from 3 to 2 and
  // then 1. The third mistake is handled separately below because it plays no sound at all.
  for (int lives : {2, 1}) {
    const Strings sounds = SoundsOf([&] { Wrong(HarmlessWrong()); });
    EXPECT_EQ(sounds, (Strings{"wrong-square", "cross-squares"}));
    EXPECT_EQ(LevelManager::RemainingLife(), lives);
    FrameLoop::RunFrame();
    EXPECT_EQ(LitHearts(), lives);
  }
  const Strings last = SoundsOf([&] { Wrong(HarmlessWrong()); });
  EXPECT_TRUE(last.empty()) << last.size();
  EXPECT_EQ(ends, (std::vector<bool>{false}));
  EXPECT_EQ(GameManager::GameState(), GameState::NoGame) << "at once";
  EXPECT_EQ(AnalyticsEventsSent(), (Strings{"game_start", "game_lose"}));

  // The two waits bracket the delay: the lose screen is still absent at 1.4 s and present at 1.55
  // s. The game state, in contrast, changed with the guess itself.
  Run(1.4f);
  EXPECT_FALSE(Active("LoseScreen"));
  Run(0.15f);
  EXPECT_TRUE(Active("LoseScreen"));
  EXPECT_EQ(GameManager::GameState(), GameState::Paused) << "the popup pauses";
}

TEST_F(LevelManagerTest, TheLoseScreensMenuButtonGoesToTheMenuWithNoGame) {
  LevelManager::StartGame(LevelDifficulty::Medium);
  LoseLevel();
  // 1.6 s is past the delay of the lose screen, so its buttons exist when the tap arrives.
  Run(1.6f);
  Tap("LoseScreen/Card/Menu");
  Run(0.5f);
  EXPECT_FALSE(Find("LoseScreen"));
  EXPECT_EQ(GameManager::GameState(), GameState::NoGame);
  EXPECT_TRUE(GameManager::instance->mainMenuScreen->node()->activeInHierarchy());
  EXPECT_FALSE(Active("Canvas/GameScreen"));
}

TEST_F(LevelManagerTest, ARestartShowsTheSamePrePlacedCrossesAndRefillsTheHearts) {
  LevelManager::StartGame(LevelDifficulty::Easy);
  // Recorded before any guess, because the restart must bring back exactly this set and not a
  // fresh random one.
  const auto crosses = Crosses();
  // Squares leaves out the cells that already carry a cross, so the two counts together give all
  // empty cells. The halving is an integer division: 51 empty cells would get 25 crosses.
  const int empty = static_cast<int>(Squares(SquareFill::Cross).size() + crosses.size());
  EXPECT_EQ(static_cast<int>(crosses.size()), empty / 2) << "half of the empty cells";
  // One correct fill gives the restart something to clear; the count of guessed squares must be
  // back to 0 afterwards.
  Right(Squares(SquareFill::Square).front());
  LoseLevel();
  Run(1.6f);
  Tap("LoseScreen/Card/Restart");
  Run(0.5f);

  EXPECT_FALSE(Find("LoseScreen"));
  EXPECT_EQ(Crosses(), crosses);
  EXPECT_EQ(Squares(SquareFill::Square, true).size(), 0u);
  EXPECT_EQ(LevelManager::RemainingLife(), 3);
  EXPECT_EQ(LitHearts(), 3);
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  // A restart is announced as another start, which makes two, but analytics records it as
  // game_restart and not as a second game_start.
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(AnalyticsEventsSent(), (Strings{"game_start", "game_lose", "game_restart"}));
}

// --- the rewarded continue --------------------------------------------------

TEST_F(LevelManagerTest, AWatchedAdvertGivesOneLifeBackAndResumesTheLevel) {
  LevelManager::StartGame(LevelDifficulty::Medium);
  LoseLevel();
  Run(1.6f);
  Tap("LoseScreen/Card/WatchVideo");
  EXPECT_TRUE(Active("LoadingScreen"));
  // The advert takes some frames to load, so the test polls, for at most 120 frames. The ASSERT
  // after the loop keeps the test from pressing a button on an overlay that is not there.
  for (int i = 0; i < 120 && !network->IsShowing(); ++i) FrameLoop::RunFrame();
  ASSERT_TRUE(network->IsShowing());
  Run(1.1f);  // the whole advert
  network->Overlay()->CloseButton()->Press();
  // Closing the advert removes two layers, the loading screen and the lose screen, and each may
  // touch the game state. The level must come out of both as Playing.
  Run(0.5f);

  EXPECT_EQ(LevelManager::RemainingLife(), 1);
  EXPECT_EQ(LitHearts(), 1);
  EXPECT_EQ(GameManager::GameState(), GameState::Playing) << "the loading screen must not bring back the pause";
  EXPECT_FALSE(Find("LoseScreen"));
  EXPECT_FALSE(Find("LoadingScreen"));
  // And the level goes on: one more mistake loses it again.
  Wrong(HarmlessWrong());
  EXPECT_EQ(ends, (std::vector<bool>{false, false}));
}

TEST_F(LevelManagerTest, AnAdvertClosedEarlyLeavesTheLoseScreenOpen) {
  LevelManager::StartGame(LevelDifficulty::Medium);
  LoseLevel();
  Run(1.6f);
  Tap("LoseScreen/Card/WatchVideo");
  for (int i = 0; i < 120 && !network->IsShowing(); ++i) FrameLoop::RunFrame();
  // Well short of the 1.1 s that counts as a whole advert in the test above, so closing now earns
  // no reward.
  Run(0.3f);
  network->Overlay()->CloseButton()->Press();
  Run(0.5f);
  EXPECT_EQ(LevelManager::RemainingLife(), 0);
  EXPECT_TRUE(Active("LoseScreen"));
  EXPECT_FALSE(Find("LoadingScreen"));
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
}

TEST_F(LevelManagerTest, NoAdvertWithinTheTimeoutLeavesTheLoseScreenOpen) {
  // The network is told to deliver nothing before the request is made, which leaves the timeout as
  // the way out of the loading screen.
  network->settings().fill = false;
  LevelManager::StartGame(LevelDifficulty::Medium);
  LoseLevel();
  Run(1.6f);
  Tap("LoseScreen/Card/WatchVideo");
  // The extra 0.3 s gives the loading screen time to go away after the timeout has passed.
  Run(SDKConstants::Ads::ADS_WAIT_TIMEOUT + 0.3f);
  EXPECT_EQ(LevelManager::RemainingLife(), 0);
  EXPECT_TRUE(Active("LoseScreen"));
  EXPECT_FALSE(Find("LoadingScreen"));
  // The restart still works from there.
  Tap("LoseScreen/Card/Restart");
  EXPECT_EQ(LevelManager::RemainingLife(), 3);
}

// --- winning ----------------------------------------------------------------

TEST_F(LevelManagerTest, TheWinComesFirstSoAWrongLastGuessCostsNoLifeAndStaysFlawless) {
  LevelManager::StartGame(LevelDifficulty::Medium);
  // Read before the win so that the payment is checked as a difference, whatever the balance is at
  // the start.
  const int coins = GameSettings::Coins();
  // Leaves a single solution square open. The wrong guess on it still finishes the picture, and
  // because the win is checked before the life is taken, the level ends with all 3 lives and
  // counts as flawless.
  SolveAllBut(1);
  UseTraceableSounds();
  const Strings sounds = SoundsOf([&] { Wrong(Squares(SquareFill::Square).front()); });
  // The win may play sounds of its own, so the test counts the one that must be absent.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "wrong-square"), 0);
  EXPECT_EQ(ends, (std::vector<bool>{true}));
  EXPECT_EQ(LevelManager::RemainingLife(), 3);
  EXPECT_EQ(GameManager::GameState(), GameState::NoGame);
  EXPECT_EQ(GameSettings::FlawlessCompletedSections(), 1);
  EXPECT_EQ(GameSettings::CompletedSections(), 1);
  EXPECT_EQ(GameSettings::Coins(), coins + 400) << "Medium pays its price twice";
  EXPECT_EQ(LevelHistory::GetLevelsList(GameMode::Default, LevelDifficulty::Medium)->front()->completedParts,
            PortraitSection::LowerLeft);
  EXPECT_EQ(AnalyticsEventsSent(), (Strings{"game_start", "game_win"}));
}

TEST_F(LevelManagerTest, ALostLifeMakesTheWinNotFlawless) {
  LevelManager::StartGame(LevelDifficulty::Medium);
  // One lost life is enough: the section still counts as completed, but not as flawless.
  Wrong(HarmlessWrong());
  SolveAllBut(0);
  EXPECT_EQ(ends, (std::vector<bool>{true}));
  EXPECT_EQ(GameSettings::FlawlessCompletedSections(), 0);
  EXPECT_EQ(GameSettings::CompletedSections(), 1);
}

TEST_F(LevelManagerTest, TheWinRevealsThePictureFromTheLastGuessThenShowsTheCompletionScreen) {
  int finished = 0;
  // Added before the level starts so that no announcement is missed. The event is static and the
  // callback refers to a local variable, so it is removed again before the test ends.
  auto token = LevelManager::onFinishEndGameAnimation.Add([&] { ++finished; });
  LevelManager::StartGame(LevelDifficulty::Easy);
  SolveAllBut(0);
  // The position of the winning guess is the centre from which the reveal spreads.
  const engine::Vector2Int last = GameBoard::selectedSquarePosition;
  FrameLoop::RunFrame();
  auto* result = Find("Canvas/GameScreen/GameBoard/ResultImage")->GetComponent<ResultImage>();
  ASSERT_TRUE(result->pixels());
  // The ring reaches the last guessed cell first.
  const auto& layer = *result->pixels();
  // The layer has one pixel per cell and the Easy board is 10 wide, so cell (3, 2) would be pixel
  // 3 + 2 * 10 = 23.
  EXPECT_GT(layer[static_cast<size_t>(last.x + last.y * 10)].a, 0.f);
  EXPECT_EQ(finished, 0);
  // The steps are timed apart: the reveal is finished by 1.5 s, and the completion screen follows
  // 0.7 s later, so it is still closed now and open after another 0.8 s.
  Run(1.5f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(Active("Canvas/PortraitCompletion")) << "0.7 s after the reveal";
  Run(0.8f);
  EXPECT_TRUE(Active("Canvas/PortraitCompletion"));
  LevelManager::onFinishEndGameAnimation.Remove(token);
}

// --- lives, pause and resume -----------------------------------------------

TEST_F(LevelManagerTest, RestoringLivesKeepsAtLeastOneAndAnnouncesBothWrites) {
  struct Case {
    int before, amount, after;
  };
  // RestoreLives writes the plain sum and then a value of at least 1, and listeners hear both.
  // From -2 with 1 added they hear -1 and then 1; from 2 they hear 3 twice, as the second write
  // changes nothing.
  for (const Case& c : {Case{0, 1, 1}, Case{2, 1, 3}, Case{-2, 1, 1}}) {
    LevelManager::SetRemainingLife(c.before);
    // Setting up the case is itself a write that gets announced, so it is dropped from the record
    // here.
    livesSeen.clear();
    LevelManager::RestoreLives(c.amount);
    EXPECT_EQ(LevelManager::RemainingLife(), c.after) << c.before;
    EXPECT_EQ(livesSeen, (std::vector<int>{c.before + c.amount, c.after})) << c.before;
  }
}

TEST_F(LevelManagerTest, APausedLevelTakesNoGuessesUntilItResumes) {
  LevelManager::StartGame(LevelDifficulty::Medium);
  // The same correct guess is made twice, once paused and once resumed, so the state of the game
  // is the sole difference between the two results.
  BoardSquare* square = Squares(SquareFill::Square).front();
  LevelManager::PauseGame();
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
  Right(square);
  EXPECT_FALSE(square->guessed);
  LevelManager::ResumeGame();
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  Right(square);
  EXPECT_TRUE(square->guessed);
}

// Resumed without lives the level is played on (logged); its next mistake ends it.
TEST_F(LevelManagerTest, ResumingWithoutLivesWarnsAndTheNextMistakeStillEndsTheLevel) {
  LevelManager::StartGame(LevelDifficulty::Medium);
  // Sets up a state with no lives while the level is still being played, without going through the
  // lose sequence.
  LevelManager::SetRemainingLife(0);
  {
    // The inner block limits the capture to the resume, so the warning has to come from that call.
    engine::Log::Capture log;
    LevelManager::ResumeGame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Resuming a game with no lives left"));
  }
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  Wrong(HarmlessWrong());
  EXPECT_EQ(ends, (std::vector<bool>{false}));
  EXPECT_EQ(GameManager::GameState(), GameState::NoGame);
}

// --- sounds and pulses -------------------------------------------------------

TEST_F(LevelManagerTest, EachGuessPlaysTheFirstSoundThatAppliesAndItsPulse) {
  DailyChallengesMenuUI::SetSelectedDate(DailyChallenges::DateTime{std::chrono::year{2021}, std::chrono::March,
                                                                   std::chrono::day{5}});
  // The picture repeats one quadrant four times, so the coordinates below hold whichever section
  // the name leads to.
  LevelManager::StartGame(GameMode::DailyChallenge, Reference("DailyChallenge_lvl001"));
  UseTraceableSounds();
  // The hinted guess needs a balance to draw from.
  GameSettings::SetHints(5);
  struct Case {
    const char* what;
    int x, y;
    SquareFill marking;
    bool hint;
    Strings sounds;
    const char* pulse;
  };
  // The cases share one board and build on each other. The first fill completes nothing, as row 9
  // has two more squares and column 0 has another in row 7. The fill at (1, 9) is the one square
  // of column 1, so it completes that column while row 9 still lacks x 2. The cell at (5, 4) is
  // empty, so filling it would be a mistake without the hint. The mistake comes last and costs one
  // of three lives, so the level goes on.
  const Case cases[] = {
      {"a fill", 0, 9, SquareFill::Square, false, {"fill-square"}, "Selection"},
      {"a cross", 5, 5, SquareFill::Cross, false, {"cross-squares"}, "Selection"},
      {"a fill that completes column 1", 1, 9, SquareFill::Square, false, {"line-completed"}, "LightImpact"},
      {"a hinted guess", 5, 4, SquareFill::Square, true, {"using-hint"}, "Selection"},
      {"a wrong fill", 6, 6, SquareFill::Square, false, {"wrong-square", "cross-squares"}, "Warning"},
  };
  for (const Case& c : cases) {
    // Set for each case, so the hint is off again for the wrong fill after it.
    LevelManager::SetIsHintsEnabled(c.hint);
    // A new capture for each case, since Selection occurs several times and an earlier pulse would
    // otherwise satisfy a later check.
    engine::Log::Capture log;
    const Strings sounds = SoundsOf([&] { Guess(At(c.x, c.y), c.marking); });
    EXPECT_EQ(sounds, c.sounds) << c.what;
    EXPECT_TRUE(log.Contains(std::string("Haptic pulse: ") + c.pulse)) << c.what;
  }
}

// --- daily and event levels -------------------------------------------------

TEST_F(LevelManagerTest, ADailyPictureAlwaysGetsTheSameQuadrantAndNeverTheLowerRight) {
  std::set<PortraitSection> seen;
  // The section follows from the name alone, so these 40 names give the same result on each run,
  // and the check that three sections occur cannot fail by chance.
  for (int day = 1; day <= 40; ++day) {
    const std::string name = "DailyChallenge_lvl" + std::to_string(day);
    const PortraitSection first = LevelManager::SectionForPicture(name);
    EXPECT_EQ(LevelManager::SectionForPicture(name), first) << name;
    EXPECT_NE(first, PortraitSection::LowerRight) << name;
    seen.insert(first);
  }
  EXPECT_EQ(seen.size(), 3u) << "all three others occur";

  LevelManager::StartGame(GameMode::DailyChallenge, Reference("DailyChallenge_lvl007"));
  EXPECT_EQ(manager->currentLevelSection, LevelManager::SectionForPicture("DailyChallenge_lvl007"));
  // A daily level belongs to no painting in the history, which is why it has no difficulty and
  // index 0.
  EXPECT_EQ(LevelManager::currentLevelInfo, LevelInfo(GameMode::DailyChallenge, LevelDifficulty::None, 0));
  EXPECT_TRUE(Crosses().empty());
  EXPECT_EQ(AnalyticsEventsSent(), (Strings{"daily_level_start"}));
}

TEST_F(LevelManagerTest, AWonDailyPuzzleStarsItsDayAndOpensTheDailyEndScreen) {
  // Supplies a bare end screen, a node with just the component, so the test can find it by name
  // and read what the level manager passed to it.
  manager->dailyChallengeEndGameUI = engine::Template<DailyChallengeEndGameUI>([](Node* parent) {
    Node* n = Node::Create("DailyEnd", parent);
    return n->AddComponent<DailyChallengeEndGameUI>();
  });
  const DailyChallenges::DateTime day{std::chrono::year{2021}, std::chrono::March, std::chrono::day{5}};
  // The win is credited to the selected date, so the date has to be set before the level is
  // played.
  DailyChallengesMenuUI::SetSelectedDate(day);
  LevelManager::StartGame(GameMode::DailyChallenge, Reference("DailyChallenge_lvl064"));
  SolveAllBut(0);
  EXPECT_EQ(ends, (std::vector<bool>{true}));
  // Each month is one integer under a year-month key, with the day as the bit number. The 5th sets
  // 1 << 5 = 32.
  EXPECT_EQ(engine::KeyValueStore::Current().GetInt("2021-03"), 1 << 5);
  EXPECT_EQ(GameSettings::DailyChallengesScore(), 1);
  EXPECT_EQ(GameSettings::CompletedSections(), 0) << "no main-mode bookkeeping";
  Run(3);
  Node* endScreen = Find("DailyEnd");
  ASSERT_TRUE(endScreen);
  auto* ui = endScreen->GetComponent<DailyChallengeEndGameUI>();
  EXPECT_TRUE(ui->wasSet);
  // One solved day does not complete the month, so there is no trophy yet.
  EXPECT_FALSE(ui->shownTrophy);
  EXPECT_FALSE(Active("Canvas/GameScreen"));
  EXPECT_EQ(AnalyticsEventsSent(), (Strings{"daily_level_start", "daily_level_complete"}));
}

// A mode whose end screen is not mounted must not leave the player facing
// nothing: the in-game screen goes, and the main menu comes instead.
TEST_F(LevelManagerTest, AWinWithNoEndScreenToOpenGoesBackToTheMainMenu) {
  for (GameMode mode : {GameMode::DailyChallenge, GameMode::Event}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // Both templates are cleared on each pass, so whichever mode is running finds no end screen.
    manager->dailyChallengeEndGameUI = {};
    manager->eventEndGameUI = {};
    // The first pass ends with the main menu open. Hiding it again makes the check at the end of
    // the second pass depend on that pass alone.
    GameManager::instance->mainMenuScreen->HideImmediate();
    DailyChallengesMenuUI::SetSelectedDate(
        DailyChallenges::DateTime{std::chrono::year{2021}, std::chrono::March, std::chrono::day{5}});
    // The event mode also runs with no event selected, so the way back to the menu must not rely
    // on one.
    EventsManager::SetPlayingEvent(nullptr);
    LevelManager::StartGame(mode, Reference("DailyChallenge_lvl064"));
    ASSERT_TRUE(Active("Canvas/GameScreen"));
    engine::Log::Capture log;
    SolveAllBut(0);
    Run(9);  // the reveal, and for an event the painting's emergence
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "end screen to open; back to the main menu"));
    EXPECT_FALSE(Active("Canvas/GameScreen"));
    EXPECT_TRUE(GameManager::instance->mainMenuScreen->node()->activeInHierarchy());
    EXPECT_EQ(GameManager::GameState(), GameState::NoGame);
  }
}

// Stages of 4 and 1 levels, four already won: the fifth win ends the stage
// and the event, and pays the reward of stage 0 once.
TEST_F(LevelManagerTest, TheLastEventLevelPaysTheStageRewardOnceAndShowsTheEventEnd) {
  auto evt = std::make_shared<NonogramEvent>();
  evt->eventId = 12;
  evt->eventName = "winter fair";
  evt->eventStages.resize(2);
  evt->eventStages[0].levels.resize(4);
  evt->eventStages[1].levels.resize(1);
  evt->eventStages[0].coverImage = std::make_shared<engine::Texture>(4, 4);
  EventsManager::SetPlayingEvent(evt);
  // Levels are numbered from 0 straight through the stages: 0 to 3 are stage 0 and 4 is the one
  // level of stage 1. Storing 3 means four are won, so the level played next is number 4, and
  // winning it completes both its stage and the event.
  NonogramEventsState::SetCurrentLevel(*evt, 3);
  manager->eventEndGameUI = engine::Template<EventEndGameUI>([](Node* parent) {
    Node* n = Node::Create("EventEnd", parent);
    return n->AddComponent<EventEndGameUI>();
  });
  auto reference = std::make_shared<LevelImagesReference>();
  // An event level uses the whole picture and not a quadrant, so the 10 x 10 pattern goes in
  // unrepeated.
  reference->lowRes = board_test::Picture(QUADRANT);
  reference->highRes = std::make_shared<engine::Texture>(8, 8, engine::Color::White());
  // Both balances are read before the start, so each reward shows up as a difference and a double
  // payment would be noticed.
  const int coins = GameSettings::Coins();
  const int hints = GameSettings::Hints();

  LevelManager::StartGame(GameMode::Event, reference);
  EXPECT_EQ(GameBoard::size, (engine::Vector2Int{10, 10})) << "the whole picture";
  engine::Log::Capture log;
  SolveAllBut(0);
  EXPECT_TRUE(log.Contains("completedEventTrue - completedStageTrue"));
  EXPECT_EQ(NonogramEventsState::GetLastPlayedLevel(*evt), 4);
  EXPECT_EQ(GameSettings::Coins(), coins + GameSettings::EventsRewardsEasyCoins());
  EXPECT_EQ(GameSettings::Hints(), hints + GameSettings::EventsRewardsEasyHints());
  // The event's name becomes part of an analytics name, with its space turned into an underscore:
  // "winter fair" gives "(winter_fair)".
  EXPECT_EQ(AnalyticsEventsSent(), (Strings{"event_level_start", "event_complete", "event_complete_(winter_fair)",
                                            "event_level_complete"}));
  // The listed parts after the reveal add up to 0.7 + 3.5 + 0.7 = 4.9 s, which leaves 1.6 s of the
  // wait for the reveal itself.
  Run(6.5f);  // reveal, 0.7 s, the painting's 3.5 s emergence, 0.7 s
  Node* endScreen = Find("EventEnd");
  ASSERT_TRUE(endScreen);
  auto* ui = endScreen->GetComponent<EventEndGameUI>();
  EXPECT_EQ(ui->shown, EventEndGameUI::Shown::Event);
  EXPECT_EQ(ui->coinsReward, GameSettings::EventsRewardsEasyCoins());
  EXPECT_EQ(ui->coverImage, evt->eventStages[0].coverImage);
  // The reward was paid at the win. The coins are compared again now that the screen is open,
  // because it displays the amount and must not add it a second time.
  EXPECT_EQ(GameSettings::Coins(), coins + GameSettings::EventsRewardsEasyCoins()) << "the screen pays nothing";
}

// A picture no board can be made of is refused with one line: nothing starts.
TEST_F(LevelManagerTest, APictureWithoutAPlayableBoardStartsNothing) {
  struct Case {
    const char* name;
    GameMode mode;
    std::vector<std::string> rows;
  };
  // Each case fails for its own reason. An event level takes the whole picture, so "#" gives a
  // board of one cell. A daily level takes a quadrant, and half of 1 rounds down to 0, so it has
  // no cells at all. The third has cells but no solution square, and the last is 40 cells wide and
  // high.
  const std::vector<Case> cases = {
      {"1 x 1, whole", GameMode::Event, {"#"}},
      {"1 x 1, a quadrant of nothing", GameMode::DailyChallenge, {"#"}},
      {"nothing to fill", GameMode::Event, std::vector<std::string>(10, "..........")},
      {"larger than the screen", GameMode::Event, std::vector<std::string>(40, std::string(40, '#'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reference = std::make_shared<LevelImagesReference>();
    reference->lowRes = board_test::Picture(c.rows);
    reference->highRes = std::make_shared<engine::Texture>(8, 8, engine::Color::White());
    // The cases run in one scene, so the number of starts is compared with its value just before
    // each case.
    const int startsBefore = starts;
    engine::Log::Capture log;
    LevelManager::StartGame(c.mode, reference);
    EXPECT_EQ(starts, startsBefore);
    EXPECT_NE(GameManager::GameState(), GameState::Playing);
    EXPECT_TRUE(log.Contains("is not started: its picture"));
  }
}

// Everything a win stores commits as one transaction: a crash keeps the
// whole win or none of it (the whole-process kill test proves it on disk).
TEST_F(LevelManagerTest, EachModesWinStoresEverythingInOneTransaction) {
  // keys names what the win must write: the main mode stores the level history and the settings, a
  // daily win stores its month and the settings.
  struct Case {
    const char* name;
    std::function<void(LevelManagerTest&)> start;
    Strings keys;
  };
  const DailyChallenges::DateTime day{std::chrono::year{2021}, std::chrono::March, std::chrono::day{5}};
  const std::vector<Case> cases = {
      {"main mode", [](LevelManagerTest&) { LevelManager::StartGame(LevelDifficulty::Easy); },
       {"completed-levels", "game-settings"}},
      {"daily",
       [day](LevelManagerTest&) {
         DailyChallengesMenuUI::SetSelectedDate(day);
         LevelManager::StartGame(GameMode::DailyChallenge, Reference("DailyChallenge_lvl064"));
       },
       {"2021-03", "game-settings"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start(*this);
    // Stops one square short, so that the counting store goes in just before the winning guess.
    // Writes made by the start or by earlier guesses are then not counted.
    SolveAllBut(1);
    CountingStore& store = CountingStore::InstallOverCurrent();
    SolveAllBut(0);
    ASSERT_EQ(GameManager::GameState(), GameState::NoGame) << "won";
    // No write may bypass the batch and there must be exactly one commit; two commits would leave
    // a gap in which a crash could keep half of the win.
    EXPECT_EQ(store.UnbatchedWrites(), 0);
    EXPECT_EQ(store.Commits(), 1);
    // At least one write for each key, since a key may be written more than once inside the same
    // batch.
    for (const std::string& key : c.keys) EXPECT_GE(store.Writes(key), 1) << key;
    // Lets the win sequence play out before the next case starts a level in the same scene.
    Run(3);
  }
}

// --- the managers themselves -------------------------------------------------

TEST_F(LevelManagerTest, ASecondLevelManagerOrGameManagerRemovesItself) {
  engine::Log::Capture log;
  Node* extra = Node::Create("Extra");
  extra->AddComponent<LevelManager>();
  extra->AddComponent<GameManager>();
  // The surplus components are gone after the next frame, so one is run before checking.
  FrameLoop::RunFrame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Multiple level managers in the scene"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Multiple game managers in the scene"));
  // The first manager has to stay the instance, and the start below is announced once, which shows
  // that the removed one takes no part.
  EXPECT_EQ(LevelManager::Instance(), manager);
  EXPECT_FALSE(extra->GetComponent<LevelManager>());
  LevelManager::StartGame(LevelDifficulty::Medium);
  EXPECT_EQ(starts, 1);
}

TEST_F(LevelManagerTest, EveryWriteOfTheGameStateIsAnnouncedEvenWithoutAChange) {
  // Records each announcement in order. Writing NoGame twice must give two entries, so a listener
  // cannot take an announcement as proof that the state has changed.
  std::vector<GameState> seen;
  auto token = GameManager::onChangeGameState.Add([&](GameState s) { seen.push_back(s); });
  GameManager::SetGameState(GameState::NoGame);
  GameManager::SetGameState(GameState::NoGame);
  EXPECT_EQ(seen, (std::vector<GameState>{GameState::NoGame, GameState::NoGame}));
  // The callback refers to the local vector and the event is static, so leaving it registered
  // would let a later state change write to a vector that no longer exists.
  GameManager::onChangeGameState.Remove(token);
}

}  // namespace
}  // namespace play_test
