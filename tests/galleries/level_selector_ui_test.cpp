// The difficulty choice: prices, the refusals that never charge, the way to
// the not-enough-coins popup, and the painting the controller is handed when
// every painting of a difficulty is used.
#include "galleries/level_selector_ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/level_state_store.h"
#include "economy/coins_manager.h"
#include "economy/popup_not_enough_coins.h"
#include "engine/key_value_store.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "galleries/main_menu_ui.h"
#include "menu_test_support.h"
#include "../economy/counting_store.h"
#include "scenes/main_menu_screen.h"
#include "ui/canvas_transition_animator.h"
#include "support/headless.h"

namespace menu_test {
namespace {

// The smallest not-enough-coins popup: the missing amount in a label.
engine::Template<PopupNotEnoughCoins> NoMoneyPopup() {
  // The template holds a function that builds a popup under the given parent. The root stays
  // inactive until the label is assigned, so whatever the popup does on activation finds
  // neededCoinsText set.
  return engine::Template<PopupNotEnoughCoins>([](Node* parent) {
    Node* root = Node::Create("NoMoneyPopup", parent);
    root->SetActive(false);
    Node* needed = Node::Create("Needed", root);
    auto* popup = root->AddComponent<PopupNotEnoughCoins>();
    popup->neededCoinsText = needed->AddComponent<engine::Label>();
    root->SetActive(true);
    return popup;
  });
}

// Finds the popup by the node name that NoMoneyPopup gives it, so the two names must match. Null
// means that no popup is open, which the tests use as a check of its own.
PopupNotEnoughCoins* OpenPopup() {
  Node* n = Node::Find("NoMoneyPopup");
  return n ? n->GetComponent<PopupNotEnoughCoins>() : nullptr;
}

// Works on a bare selector with no menu around it and calls StartGame directly; MenuFlowTest
// covers the same choice by tapping the built menu.
class LevelSelectorTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Node* n = Node::Create("LevelSelection");
    animator = n->AddComponent<CanvasTransitionAnimator>();
    selector = n->AddComponent<LevelSelectorUI>();
    selector->transitionAnimator = animator;
    selector->noMoneyPopup = NoMoneyPopup();
    FrameLoop::RunFrame();
  }

  // Set again by each SetUp. One test runs SetUp several times, so these must not be kept across
  // such a restart.
  CanvasTransitionAnimator* animator = nullptr;
  LevelSelectorUI* selector = nullptr;
};

// One row of the price table: the balance before, the difficulty asked for, and what must follow.
// For a start, coins less coinsAfter is the price.
struct PriceCase {
  int coins;
  LevelDifficulty difficulty;
  bool starts;
  int coinsAfter;
  std::string popupShows;  // empty: no popup
};

TEST_F(LevelSelectorTest, ChargesThePriceOnlyWhenThePlayerHasItAndShowsWhatIsMissing) {
  // The prices are 100, 200 and 300 for Easy, Medium and Hard. The rows sit on both sides of the
  // limit: 300 coins start a Hard level and leave 0, while 299 are refused and the popup shows -1.
  const PriceCase cases[] = {
      {150, LevelDifficulty::Easy, true, 50, ""},      {150, LevelDifficulty::Medium, false, 150, "-50"},
      {300, LevelDifficulty::Hard, true, 0, ""},       {299, LevelDifficulty::Hard, false, 299, "-1"},
      {0, LevelDifficulty::Easy, false, 0, "-100"},    {200, LevelDifficulty::Medium, true, 0, ""},
      {1000, LevelDifficulty::Hard, true, 700, ""},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, " + LevelInfo::DifficultyName(c.difficulty));
    // The popup of the case before would still be found by name, and a successful start would then
    // seem to have opened one.
    if (PopupNotEnoughCoins* old = OpenPopup()) Node::DestroyImmediate(old->node());
    // Each case a new start: the section the case before left would continue free.
    LevelStateStore::Clear(GameMode::Default, c.difficulty);
    GameSettings::SetCoins(c.coins);
    int starts = 0;
    // Declared after the counter that its lambda captures by reference, so the guard is destroyed
    // first at the end of each pass.
    HandlerGuard guard(LevelManager::onStartGame, [&] { ++starts; });
    EXPECT_EQ(selector->StartGame(c.difficulty), c.starts);
    EXPECT_EQ(GameSettings::Coins(), c.coinsAfter);
    EXPECT_EQ(starts, c.starts ? 1 : 0);
    PopupNotEnoughCoins* popup = OpenPopup();
    if (c.popupShows.empty()) {
      EXPECT_EQ(popup, nullptr);
      EXPECT_EQ(LevelManager::currentLevelInfo.difficulty(), c.difficulty);
      EXPECT_EQ(GameManager::GameState(), GameState::Playing);
    } else {
      ASSERT_NE(popup, nullptr);
      // neededCoins is the positive shortfall and the label shows it with a minus: 150 coins for
      // Medium give 50 and "-50".
      EXPECT_EQ(popup->neededCoins, CoinsManager::GetDifficultyPrice(c.difficulty) - c.coins);
      EXPECT_EQ(popup->neededCoinsText->text, c.popupShows);
    }
    FrameLoop::RunFrame();
  }
}

// The price and the painting recorded for it are one transaction of the store.
TEST_F(LevelSelectorTest, APaidStartCommitsThePriceAndThePaintingTogether) {
  GameSettings::SetCoins(500);
  // Installed after SetCoins, so the write that prepares the balance is not counted.
  CountingStore& store = CountingStore::InstallOverCurrent();
  ASSERT_TRUE(selector->StartGame(LevelDifficulty::Medium));
  // Every write of the start belongs to a batch, and there is one commit. Split in two, a game
  // stopped in between could keep the charge without the painting, or the painting without the
  // charge.
  EXPECT_EQ(store.UnbatchedWrites(), 0);
  EXPECT_EQ(store.Commits(), 1);
  EXPECT_GE(store.Writes("game-settings"), 1);
  EXPECT_GE(store.Writes("completed-levels"), 1);
}

TEST_F(LevelSelectorTest, PricesAndRewardsFollowTheRemoteTuning) {
  GameSettings::SetPriceGameMedium(250);
  GameSettings::SetWinRewardMultiplier(3);
  GameSettings::SetCoins(260);
  // The tuned price applies to the charge, 260 - 250 = 10, and the reward is that price times the
  // multiplier, 250 * 3 = 750.
  EXPECT_TRUE(selector->StartGame(LevelDifficulty::Medium));
  EXPECT_EQ(GameSettings::Coins(), 10);
  EXPECT_EQ(CoinsManager::GetDifficultyReward(LevelDifficulty::Medium), 750);
}

TEST_F(LevelSelectorTest, ASuccessfulStartHidesTheChoiceAndTheMenuPanel) {
  Node* panelNode = Node::Create("Main");
  auto* panel = panelNode->AddComponent<CanvasTransitionAnimator>();
  // The selector is handed no reference to this panel, so a successful start has to reach the menu
  // by itself.
  auto* menuUI = panelNode->AddComponent<MainMenuUI>();
  menuUI->transitionAnimator = panel;
  FrameLoop::RunFrame();
  GameSettings::SetCoins(500);
  ASSERT_TRUE(selector->StartGame(LevelDifficulty::Easy));
  // Hiding begins within StartGame, but the nodes stay active until the transition ends, hence the
  // half second before activeSelf is checked.
  EXPECT_TRUE(animator->IsHiding());
  EXPECT_TRUE(panel->IsHiding());
  FrameLoop::RunSeconds(0.5f);
  EXPECT_FALSE(selector->node()->activeSelf());
  EXPECT_FALSE(panelNode->activeSelf());
}

TEST_F(LevelSelectorTest, WithoutEnoughCoinsTheChoiceStaysOpen) {
  GameSettings::SetCoins(10);
  EXPECT_FALSE(selector->StartGame(LevelDifficulty::Easy));
  // As long as the test of a successful start waits for the panels to go, so a hide that began
  // late would show here too.
  FrameLoop::RunSeconds(0.5f);
  EXPECT_TRUE(selector->node()->activeSelf());
  EXPECT_FALSE(animator->IsHiding());
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);  // by the popup
}

// Each refusal leaves the balance and the history as they were.
TEST_F(LevelSelectorTest, ALevelThatCannotStartIsNeverPaidFor) {
  // Each case spoils one condition for a start through arrange, which gets the fixture so that it
  // can reach the manager. Cases that name no difficulty ask for Easy.
  struct Case {
    const char* what;
    std::function<void(LevelSelectorTest&)> arrange;
    LevelDifficulty difficulty = LevelDifficulty::Easy;
  };
  const Case cases[] = {
      {"no difficulty", [](LevelSelectorTest&) {}, LevelDifficulty::None},
      {"no level manager", [](LevelSelectorTest& t) { Node::DestroyImmediate(t.manager->node()); }},
      {"a manager without a board", [](LevelSelectorTest& t) { t.manager->gameBoard = nullptr; }},
      {"no history", [](LevelSelectorTest&) { LevelHistory::Unload(); }},
      {"an unfinished painting without pictures",
       [](LevelSelectorTest&) { Played(LevelDifficulty::Easy, 77, PortraitSection::UpperLeft | PortraitSection::LowerLeft); }},
      {"every painting listed, none of them complete",
       [](LevelSelectorTest&) {
         // Lists every Hard painting with one section done. None is unused, and none is complete
         // and so free to start over.
         for (int i = 0; i < GameSettings::LevelsCount; ++i) Played(LevelDifficulty::Hard, i, PortraitSection::LowerLeft);
         // A damaged entry, complete but out of range, last.
         Played(LevelDifficulty::Hard, 500, PortraitSection::All);
       },
       LevelDifficulty::Hard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case may destroy the manager or unload the history, so each one gets a newly built
    // fixture. The calls still pair up with the SetUp and TearDown that the test framework runs
    // around the whole test.
    TearDown();
    SetUp();
    c.arrange(*this);
    // Enough for any difficulty, so a refusal cannot come from the price, and no popup may open.
    GameSettings::SetCoins(1000);
    // Taken after arrange, because some cases write history themselves. It is read from the store
    // and not through LevelHistory, so it also works in the case that unloads the history.
    const std::string before = engine::KeyValueStore::Current().GetString(LevelHistory::PREFS_COMPLETED_LEVELS, "");
    engine::Log::Capture log;
    EXPECT_FALSE(selector->StartGame(c.difficulty));
    EXPECT_EQ(GameSettings::Coins(), 1000);
    EXPECT_EQ(OpenPopup(), nullptr);
    // A refusal must leave a warning in the log, not just return false. The capture opens after
    // arrange, so the line comes from StartGame.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nothing is charged"));
    EXPECT_EQ(engine::KeyValueStore::Current().GetString(LevelHistory::PREFS_COMPLETED_LEVELS, ""), before);
    EXPECT_NE(GameManager::GameState(), GameState::Playing);
  }
}

// Left before its first guess (the game quit or killed), a paid section
// continues from the menu's play: same painting and section, no second price.
TEST_F(LevelSelectorTest, ASectionLeftBeforeItsFirstGuessContinuesWithoutASecondCharge) {
  for (const LevelDifficulty difficulty : {LevelDifficulty::Easy, LevelDifficulty::Medium, LevelDifficulty::Hard}) {
    SCOPED_TRACE(LevelInfo::DifficultyName(difficulty));
    // Refilled for each difficulty, so the first start always pays and leaves 900, 800 or 700.
    GameSettings::SetCoins(1000);
    CountingStore& store = CountingStore::InstallOverCurrent();
    ASSERT_TRUE(selector->StartGame(difficulty));
    EXPECT_EQ(store.UnbatchedWrites(), 0);
    EXPECT_GE(store.Writes("levels-in-play"), 1) << "stored with the price";
    const int paid = GameSettings::Coins();
    const int index = LevelManager::currentLevelInfo.index();
    const PortraitSection section = manager->currentLevelSection;
    EXPECT_TRUE(LevelManager::HasLevelInPlay(difficulty));
    // No guess was made since the first start, so this call must resume the section in play. An
    // unchanged balance, index and section together show that nothing new was picked or paid.
    ASSERT_TRUE(selector->StartGame(difficulty));
    EXPECT_EQ(GameSettings::Coins(), paid);
    EXPECT_EQ(LevelManager::currentLevelInfo.index(), index);
    EXPECT_EQ(manager->currentLevelSection, section);
    FrameLoop::RunFrame();
  }
}

TEST_F(LevelSelectorTest, TheUnfinishedPaintingGoesOnWithItsNextSection) {
  // Two sections of painting 5 are done, which leaves UpperRight as the next one.
  Played(LevelDifficulty::Medium, 5, PortraitSection::LowerLeft | PortraitSection::UpperLeft);
  // Exactly the Medium price: the balance of 0 shows that a further section of a painting already
  // begun is charged in full.
  GameSettings::SetCoins(200);
  ASSERT_TRUE(selector->StartGame(LevelDifficulty::Medium));
  EXPECT_EQ(LevelManager::currentLevelInfo.index(), 5);
  EXPECT_EQ(manager->currentLevelSection, PortraitSection::UpperRight);
  EXPECT_EQ(GameSettings::Coins(), 0);
}

// Every painting of a difficulty solved: the player still gets a level for
// the price, a complete painting started over from its first section (not the
// one just finished), and the coins buy that level only.
TEST_F(LevelSelectorTest, WhenEveryPaintingIsUsedAPaidLevelRestartsACompletePainting) {
  // Finished in index order, so the highest index is the most recent one, which the restart must
  // avoid.
  for (int i = 0; i < GameSettings::LevelsCount; ++i) Played(LevelDifficulty::Easy, i, PortraitSection::All);
  const int lastFinished = GameSettings::LevelsCount - 1;
  GameSettings::SetCoins(150);
  ASSERT_TRUE(selector->StartGame(LevelDifficulty::Easy));
  EXPECT_EQ(GameSettings::Coins(), 50);
  const int index = LevelManager::currentLevelInfo.index();
  EXPECT_NE(index, lastFinished);
  EXPECT_EQ(manager->currentLevelSection, PortraitSection::LowerLeft);
  // The restart wipes the painting's four finished sections, so its stored state goes from All
  // back to None.
  EXPECT_EQ(LevelHistory::GetLevelState(LevelManager::currentLevelInfo), PortraitSection::None);
  // Still one entry per painting, the restarted one last.
  EXPECT_EQ(LevelHistory::GetLevelsList(GameMode::Default, LevelDifficulty::Easy)->size(),
            static_cast<size_t>(GameSettings::LevelsCount));
  EXPECT_EQ(LevelHistory::GetLastLevel(GameMode::Default, LevelDifficulty::Easy)->index, index);
}

// --- through the authored menu ----------------------------------------------------

class MenuFlowTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Node* canvasNode = Node::Create("MenuCanvas");
    canvasNode->AddComponent<engine::Canvas>()->sortOrder = 5;
    menu = main_menu_screen::Build(canvasNode);
    // Replaced after Build and before any tap, so OpenPopup can find the popup by its name in
    // these tests too.
    menu.levelSelector->noMoneyPopup = NoMoneyPopup();
    FrameLoop::RunSeconds(0.3f);
  }
  main_menu_screen::MainMenuScreen menu;
};

TEST_F(MenuFlowTest, PlayOpensTheChoiceAndAnEasyTapStartsALevel) {
  GameSettings::SetCoins(150);
  EXPECT_FALSE(Active("MenuCanvas/MainMenu/LevelSelection"));
  Tap("MenuCanvas/MainMenu/Screens/Main/PlayButton");
  // The choice needs time to open before a button inside it can be tapped.
  FrameLoop::RunSeconds(0.3f);
  EXPECT_TRUE(Active("MenuCanvas/MainMenu/LevelSelection"));
  Tap("MenuCanvas/MainMenu/LevelSelection/Sheet/EasyButton");
  // The charge and the change to Playing happen with the tap itself; only the hiding of the two
  // panels needs the wait below.
  EXPECT_EQ(GameSettings::Coins(), 50);
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  FrameLoop::RunSeconds(0.4f);
  EXPECT_FALSE(Active("MenuCanvas/MainMenu/LevelSelection"));
  EXPECT_FALSE(Active("MenuCanvas/MainMenu/Screens/Main"));
}

TEST_F(MenuFlowTest, TooFewCoinsOpenThePopupOverTheOpenChoice) {
  GameSettings::SetCoins(150);
  Tap("MenuCanvas/MainMenu/Screens/Main/PlayButton");
  FrameLoop::RunSeconds(0.3f);
  Tap("MenuCanvas/MainMenu/LevelSelection/Sheet/MediumButton");
  EXPECT_EQ(GameSettings::Coins(), 150);
  PopupNotEnoughCoins* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->neededCoinsText->text, "-50");
  // The refusal leaves both layers under the popup active, so the player is still at the choice.
  EXPECT_TRUE(Active("MenuCanvas/MainMenu/LevelSelection"));
  EXPECT_TRUE(Active("MenuCanvas/MainMenu/Screens/Main"));
}

TEST_F(MenuFlowTest, CancelAndTheDimCloseTheChoiceWithoutCharging) {
  // Enough for any difficulty, so a tap that started a level by mistake would change the balance.
  GameSettings::SetCoins(400);
  // The second pass opens the choice again from the main screen, so it also shows that the first
  // close left the menu usable.
  for (const char* closer : {"MenuCanvas/MainMenu/LevelSelection/Sheet/CancelButton", "MenuCanvas/MainMenu/LevelSelection/Dim"}) {
    SCOPED_TRACE(closer);
    Tap("MenuCanvas/MainMenu/Screens/Main/PlayButton");
    FrameLoop::RunSeconds(0.3f);
    ASSERT_TRUE(Active("MenuCanvas/MainMenu/LevelSelection"));
    Node* target = Node::Find(closer);
    ASSERT_TRUE(target);
    // The sheet covers part of the dim, so the dim is tapped at a point of its own, while the
    // cancel button can be tapped by its node.
    if (std::string(closer).ends_with("Dim")) {
      // Above the sheet, where only the dim is.
      test_support::TapAt({540, 1800});
    } else {
      Tap(target);
    }
    FrameLoop::RunSeconds(0.4f);
    EXPECT_FALSE(Active("MenuCanvas/MainMenu/LevelSelection"));
    EXPECT_TRUE(Active("MenuCanvas/MainMenu/Screens/Main"));
    EXPECT_EQ(GameSettings::Coins(), 400);
    EXPECT_NE(GameManager::GameState(), GameState::Playing);
  }
}

TEST_F(MenuFlowTest, TheCardsShowTheTunedPricesAndRewards) {
  // Set after SetUp has built the menu, so the cards must take the price at a later moment, not
  // keep the one from Build.
  GameSettings::SetPriceGameEasy(120);
  Tap("MenuCanvas/MainMenu/Screens/Main/PlayButton");
  FrameLoop::RunSeconds(0.3f);
  // Reads the first label under a path. A missing node or label gives "?", which fails the
  // comparison without a null access.
  auto text = [](const std::string& path) {
    Node* n = Node::Find(path);
    auto* label = n ? n->GetComponentInChildren<engine::Label>() : nullptr;
    return label ? label->text : std::string("?");
  };
  const std::string sheet = "MenuCanvas/MainMenu/LevelSelection/Sheet/";
  EXPECT_EQ(text(sheet + "EasyButton/Price/Content/Amount"), "120");
  // Twice the tuned price of 120. The untouched difficulties keep theirs: 200 for Medium, and a
  // Hard reward of 2 * 300 = 600.
  EXPECT_EQ(text(sheet + "EasyButton/Win/Reward"), "240");
  EXPECT_EQ(text(sheet + "MediumButton/Price/Content/Amount"), "200");
  EXPECT_EQ(text(sheet + "HardButton/Win/Reward"), "600");
}

}  // namespace
}  // namespace menu_test
