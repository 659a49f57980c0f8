// The tutorial as the scene "Onboarding" builds it: the nine stages, which
// cells take a guess in each and what ends it, the flag, skip and the way on
// to the game.
#include "progress/onboarding_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/board_square.h"
#include "core/board_test_support.h"
#include "core/game_board.h"
#include "core/game_manager.h"
#include "core/gameboard_guess_mode_toggle.h"
#include "economy/fresh_store.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/input/pointer_input.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "progress/complete_portrait_ui.h"
#include "scenes/game_scene.h"
#include "scenes/onboarding_scene.h"
#include "temp_dir.h"
#include "ui/sfx_list.h"

namespace {

using engine::FrameLoop;
using engine::Node;
using engine::Vector2Int;
using Cells = std::vector<std::pair<int, int>>;

// Loads the real scene for each test and drives it with injected pointer events, one frame at a
// time.
class OnboardingTest : public FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    FrameLoop::InitForTests();
    dataDir = test_support::MakeTempDir("nonogram-onboarding-test");
    engine::Application::SetPersistentDataPath(dataDir.string());
    board_test::ResetSharedState();
    SFXList::SetInstance(std::make_shared<SFXList>());
    // Both scenes are registered, as skipping or finishing the tutorial goes on to the Game scene.
    onboarding_scene::Register();
    game_scene::Register();
    ASSERT_TRUE(engine::SceneManager::LoadImmediate(onboarding_scene::SCENE_NAME));
    FrameLoop::RunFrame();
    manager = Node::Find("Managers/OnboardingManager")->GetComponent<OnboardingManager>();
    ASSERT_TRUE(manager);
  }
  void TearDown() override {
    // The scene goes first, while the sound list, the board's shared state and the data folder it
    // was built with still exist. The base class comes last, mirroring SetUp.
    engine::SceneManager::Reset();
    FrameLoop::InitForTests();
    SFXList::SetInstance(nullptr);
    board_test::ResetSharedState();
    engine::Application::ResetForTests();
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    FreshStoreTest::TearDown();
  }

  // Press and release arrive in separate frames, as each event is followed by a frame that handles
  // it.
  static void TapAt(engine::Vector2 at) {
    for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
      engine::InputEvent e;
      e.type = type;
      e.position = at;
      engine::PointerInput::InjectForTests(e);
      FrameLoop::RunFrame();
    }
  }
  // Taps go through the input system at the centre of the node, so locks and disabled controls
  // have their effect, unlike a direct call of a handler. A failed ASSERT leaves only this helper;
  // the calling test carries on.
  static void Tap(Node* node) {
    ASSERT_TRUE(node);
    TapAt(node->WorldRect().center());
  }
  static void Tap(const std::string& path) { Tap(Node::Find(path)); }
  static BoardSquare* Square(int x, int y) { return GameBoard::Instance()->SquareAt(x, y); }
  static void TapCell(int x, int y) {
    ASSERT_TRUE(Square(x, y));
    Tap(Square(x, y)->node());
  }
  GameboardGuessModeToggle* Switch() const { return manager->guessModeToggle.Get(); }
  // A stage with no indicators counts as shown. The main test also expects the previous stage not
  // to be shown, so each stage but the last needs at least one indicator that gets hidden.
  bool IndicatorsShown(int stage) const {
    for (const auto& n : manager->indicators[static_cast<size_t>(stage)].indicators)
      if (!n || !n->activeSelf()) return false;
    return true;
  }
  void Start() {
    Tap("Canvas/Welcome/StartButton");
    ASSERT_TRUE(manager->Started());
  }

  std::filesystem::path dataDir;
  // Not owned here: it belongs to a node of the tutorial scene, so it must not be used once the
  // Game scene has replaced it.
  OnboardingManager* manager = nullptr;
};

struct StageCase {
  // True means the mode switch ends the stage, and such rows have no cells. In the other rows the
  // switch is locked and the last guessed cell ends the stage.
  bool buttonOn;
  Cells cells;  // board (x, y)
};

// The nine stages: which cells take a guess, and whether the switch ends it.
const StageCase STAGES[] = {
    {true, {}},
    {false, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}},
    {false, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
    {false, {{0, 2}, {1, 2}, {3, 2}, {4, 2}}},
    {false, {{0, 1}, {2, 1}, {3, 1}, {4, 1}}},
    {true, {}},
    {false, {{4, 3}, {2, 2}, {1, 1}, {0, 0}, {1, 0}, {3, 0}, {4, 0}}},
    {true, {}},
    {false, {{2, 0}}},
};

TEST_F(OnboardingTest, EachStageTakesGuessesOnlyOnItsCellsAndEndsAsItsRowSays) {
  ASSERT_EQ(manager->onBoardingStages.size(), std::size(STAGES));
  Start();
  // One run goes through all the stages, each building on the last. The rows hold 5 + 4 + 4 + 4 +
  // 7 + 1 = 25 different cells, the whole 5 by 5 board, which is why it is finished after the
  // loop.
  for (int s = 0; s < OnboardingManager::STAGE_COUNT; ++s) {
    SCOPED_TRACE("stage " + std::to_string(s));
    const StageCase& c = STAGES[s];
    ASSERT_EQ(manager->currentStage, s);
    EXPECT_EQ(manager->onBoardingStages[static_cast<size_t>(s)].buttonOn, c.buttonOn);
    std::set<std::pair<int, int>> open;
    for (Vector2Int cell : manager->StageCells(s)) open.insert({cell.x, cell.y});
    const std::set<std::pair<int, int>> expected(c.cells.begin(), c.cells.end());
    EXPECT_EQ(open, expected);
    EXPECT_TRUE(IndicatorsShown(s));
    if (s > 0) {
      EXPECT_FALSE(IndicatorsShown(s - 1));
    }
    EXPECT_EQ(Switch()->isInteractable(), c.buttonOn);
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y) EXPECT_EQ(Square(x, y)->locked, !open.count({x, y})) << x << "," << y;

    // A press on a cell of another stage changes nothing.
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y)
        if (!open.count({x, y}) && !Square(x, y)->guessed) {
          TapCell(x, y);
          EXPECT_FALSE(Square(x, y)->guessed) << x << "," << y;
          // Leaves both loops after one tap, since a single closed cell per stage is enough. In
          // the last stage all the other cells are guessed, so nothing is tapped.
          x = y = 5;
        }
    ASSERT_EQ(manager->currentStage, s);

    if (c.buttonOn) {
      const bool before = Switch()->isOn();
      Tap(Switch()->node());
      EXPECT_NE(Switch()->isOn(), before) << "a press flips the switch";
    } else {
      // The switch is locked: a press does not end or change anything.
      const bool mode = Switch()->isOn();
      Tap(Switch()->node());
      EXPECT_EQ(Switch()->isOn(), mode);
      for (size_t i = 0; i < c.cells.size(); ++i) {
        // Checked before each cell, so a stage that ends early is caught at the cell where it
        // happens.
        ASSERT_EQ(manager->currentStage, s) << "ended before its last cell";
        const auto [x, y] = c.cells[i];
        // A cell that is already guessed when its turn comes is not tapped, but it still has to
        // satisfy the check below.
        if (!Square(x, y)->guessed) TapCell(x, y);
        EXPECT_TRUE(Square(x, y)->guessed) << x << "," << y;
      }
    }
    ASSERT_EQ(manager->currentStage, s + 1);
  }
  // The flag is already stored when the last stage ends, before the closing reveal has run.
  EXPECT_TRUE(OnboardingManager::AlreadySaw());
  EXPECT_TRUE(GameBoard::Instance()->State().Finished());
  // The reveal, the wait, then the completion screen; Continue goes on to the game.
  for (int i = 0; i < 60 * 8 && !manager->Ending().Done(); ++i) FrameLoop::RunFrame();
  // The loop above gives up after 480 frames, so an ending that gets stuck fails here instead of
  // hanging the run.
  ASSERT_TRUE(manager->Ending().Done());
  Node* finish = Node::Find("Canvas/PortraitCompletion/PaintingComplete/ContinueButton");
  ASSERT_TRUE(finish && finish->activeInHierarchy());
  EXPECT_FALSE(Node::Find("Canvas/PortraitCompletion/PaintingComplete/AddToGalleryButton")->activeSelf());
  Tap(finish);
  // The game state changes with the tap itself, while the scene changes only after the fade.
  EXPECT_EQ(GameManager::GameState(), GameState::NoGame);
  FrameLoop::RunSeconds(OnboardingManager::FADE_WAIT + 0.1f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
}

TEST_F(OnboardingTest, SwitchStagesStartInCrossModeAndTeachBothModes) {
  Start();
  // The tutorial starts in cross mode so that the first press of the switch turns on square mode,
  // the one the cells of stage 1 need.
  EXPECT_EQ(GameBoard::squareFillActiveMode, SquareFill::Cross);
  Tap(Switch()->node());
  EXPECT_EQ(GameBoard::squareFillActiveMode, SquareFill::Square);
  EXPECT_EQ(manager->currentStage, 1);
  EXPECT_FALSE(Switch()->isInteractable());
}

TEST_F(OnboardingTest, AWrongGuessOnAnOpenCellStillCounts) {
  Start();
  manager->OnClickToggle(true);  // past stage 0, leaving cross mode on
  ASSERT_EQ(manager->currentStage, 1);
  // Set directly because the switch is locked in this stage. The five taps then place crosses, and
  // at least the one at (0, 4) is wrong; it is revealed and still counts towards ending the stage.
  GameBoard::squareFillActiveMode = SquareFill::Cross;
  for (int x = 0; x < 5; ++x) TapCell(x, 4);
  EXPECT_EQ(manager->currentStage, 2);
  EXPECT_EQ(GameBoard::Instance()->State().MarkAt({0, 4}), SquareMark::WrongRevealed);
}

TEST_F(OnboardingTest, SkipStoresTheFlagBeforeTheFadeThenLoadsTheGame) {
  Tap("Canvas/SkipButton");
  // Stored at once and not after the fade, so the tutorial counts as seen even if the game is
  // closed in between. The old scene is still active at this point.
  EXPECT_TRUE(OnboardingManager::AlreadySaw());
  EXPECT_TRUE(Node::Find("Canvas/FadeOverlay")->activeSelf());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Onboarding");
  FrameLoop::RunSeconds(OnboardingManager::FADE_WAIT + 0.1f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
}

TEST_F(OnboardingTest, AlreadySawOnlyForTheNumberOne) {
  auto& store = engine::KeyValueStore::Current();
  const std::string key(OnboardingManager::PREFS_ALREADY_SAW);
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*write)(engine::KeyValueStore&, const std::string&);
    bool saw;
  };
  // The type counts as well as the value: the text "1" and the float 1 are both refused. The rows
  // share one key, so each write replaces what the row before it left.
  const Case cases[] = {
      {"absent", [](engine::KeyValueStore& s, const std::string& k) { s.DeleteKey(k); }, false},
      {"1", [](engine::KeyValueStore& s, const std::string& k) { s.SetInt(k, 1); }, true},
      {"0", [](engine::KeyValueStore& s, const std::string& k) { s.SetInt(k, 0); }, false},
      {"2", [](engine::KeyValueStore& s, const std::string& k) { s.SetInt(k, 2); }, false},
      {"text 1", [](engine::KeyValueStore& s, const std::string& k) { s.SetString(k, "1"); }, false},
      {"float 1", [](engine::KeyValueStore& s, const std::string& k) { s.SetFloat(k, 1.f); }, false},
  };
  for (const Case& c : cases) {
    c.write(store, key);
    EXPECT_EQ(OnboardingManager::AlreadySaw(), c.saw) << c.what;
  }
  store.SetInt(key, 1);
  OnboardingManager::ClearAlreadySaw();
  EXPECT_FALSE(OnboardingManager::AlreadySaw());
}

}  // namespace
