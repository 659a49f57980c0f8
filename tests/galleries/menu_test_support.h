#pragma once
// A small game scene for the menu and completion tests: a fresh store and
// engine, the level history loaded, the board with a level controller, an
// SFX whose plays of sounds it does not know are logged (so a test can see
// which sound played when), and helpers to tap nodes through the pointer
// input and to wait by game time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "temp_dir.h"
#include "core/board_test_support.h"
#include "core/game_board.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "economy/fresh_store.h"
#include "economy/game_settings.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/input/pointer_input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/time.h"
#include "galleries/asset_loader.h"
#include "progress/level_history.h"
#include "scenes/board_templates.h"
#include "ui/sfx.h"
#include "ui/sfx_list.h"
#include "support/headless.h"

namespace menu_test {

using engine::FrameLoop;
using engine::Node;

class MenuTest : public FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    FrameLoop::InitForTests();
    // Analytics lines of the levels started go to a folder of this process's own.
    dataDir = test_support::MakeTempDir("nonogram-menu-test");
    engine::Application::SetPersistentDataPath(dataDir.string());
    board_test::ResetSharedState();
    LevelManager::currentLevelInfo = LevelInfo();
    LevelManager::currentGameMode = GameMode::Default;
    LevelHistory::LoadCompletedLevels();
    SFXList::SetInstance(std::make_shared<SFXList>());
    Node::Create("SFX")->AddComponent<SFX>();
    if (withBoard) {
      board = board_templates::BuildBoardScreen();
      Node* managerNode = Node::Create("LevelManager");
      manager = managerNode->AddComponent<LevelManager>();
      manager->gameBoard = board;
    }
    FrameLoop::RunFrame();
  }

  void TearDown() override {
    FrameLoop::InitForTests();
    SFXList::SetInstance(nullptr);
    board_test::ResetSharedState();
    LevelManager::currentLevelInfo = LevelInfo();
    LevelManager::currentGameMode = GameMode::Default;
    engine::Application::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    FreshStoreTest::TearDown();
  }

  // A press and release on the centre of a node, one frame each.
  static void Tap(Node* node) { test_support::TapNode(node); }
  static void Tap(const std::string& path) { Tap(Node::Find(path)); }
  static bool Active(const std::string& path) {
    Node* n = Node::Find(path);
    return n && n->activeInHierarchy();
  }

  // A main-mode painting in the history: its index and solved sections.
  static void Played(LevelDifficulty difficulty, int index, PortraitSection done) {
    LevelHistory::LevelPtr level = LevelHistory::AddLevel(LevelInfo(GameMode::Default, difficulty, index));
    ASSERT_TRUE(level);
    level->completedParts = done;
    LevelHistory::Save();
  }

  std::filesystem::path dataDir;

  // Public for the table-driven tests' arrange steps.
 public:
  bool withBoard = true;
  GameBoard* board = nullptr;
  LevelManager* manager = nullptr;
};

// When each sound played, in game seconds from the tracer's creation. The
// sounds are not in the list, so each play logs "Clip <id> not found".
class SoundTrace {
 public:
  struct Play {
    std::string id;
    float at;
  };
  SoundTrace() : start_(engine::Time::time()) {}

  // Runs frames until `seconds` of game time have passed, noting new plays.
  void Run(float seconds) {
    const float end = engine::Time::time() + seconds;
    Collect();
    while (engine::Time::time() < end - 1e-5f) {
      FrameLoop::RunFrame();
      Collect();
    }
  }
  void Collect() {
    for (; seen_ < log_.Lines().size(); ++seen_) {
      const std::string& text = log_.Lines()[seen_].text;
      const std::string prefix = "Clip ", suffix = " not found";
      if (text.rfind(prefix, 0) == 0 && text.size() > prefix.size() + suffix.size())
        plays_.push_back({text.substr(prefix.size(), text.size() - prefix.size() - suffix.size()),
                          engine::Time::time() - start_});
    }
  }
  const std::vector<Play>& Plays() const { return plays_; }
  // When `id` first played; -1 when it did not.
  float At(const std::string& id) const {
    for (const auto& p : plays_)
      if (p.id == id) return p.at;
    return -1;
  }
  float Elapsed() const { return engine::Time::time() - start_; }

 private:
  engine::Log::Capture log_;
  size_t seen_ = 0;
  float start_;
  std::vector<Play> plays_;
};

}  // namespace menu_test
