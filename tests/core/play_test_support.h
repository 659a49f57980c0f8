#pragma once
// The whole "Game" scene for each test: a fresh engine and store, the house
// ad network in test mode, the real board, controller and in-game screen.
// Guesses go to the board directly (the board's own tests cover the input),
// buttons are pressed through the real pointer input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "board_test_support.h"
#include "core/board_square.h"
#include "core/game_board.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/main_game_ui.h"
#include "ui/canvas_transition_animator.h"
#include "economy/game_settings.h"
#include "economy/vip_manager.h"
#include "engine/application.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/ui/button.h"
#include "engine/frame_loop.h"
#include "engine/input/pointer_input.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "progress/level_history.h"
#include "scenes/game_scene.h"
#include "services/ad_network.h"
#include "services/ads.h"
#include "services/ads_manager.h"
#include "services/house_ad_network.h"
#include "services/remote_config_manager.h"
#include "services/sdk_initializer.h"
#include "services/sdk_constants.h"
#include "ui/sfx.h"
#include "ui/sfx_items.h"
#include "ui/sfx_list.h"
#include "support/headless.h"

namespace play_test {

using engine::FrameLoop;
using engine::Node;

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    engine::Application::SetDevelopmentBuild(false);
    // Analytics lines go to the data folder: one of this process's own.
    dataDir = test_support::MakeTempDir("nonogram-play-test");
    engine::Application::SetPersistentDataPath(dataDir.string());
    board_test::ResetSharedState();
    // Today's coin reward already taken: the levels' tests count coins and
    // popups of their own.
    if (takeTodaysCoinReward) TakeTodaysCoinReward();
    LevelHistory::Unload();
    SDKInitializer::Reset();  // a client started afresh is started by a fresh start-up
    RemoteConfigManager::Reset();
    // The daily introduction has been read: it would pause the first daily level.
    engine::KeyValueStore::Current().SetInt("dc-intro-shown", 1);
    HouseAdNetwork::Settings ads;
    ads.loadSeconds = 0.2f;
    ads.videoSeconds = 1;
    auto house = std::make_unique<HouseAdNetwork>(ads);
    network = house.get();
    AdNetwork::SetCurrent(std::move(house));
    network->Initialize(HouseAdNetwork::TEST_APP_KEY, SDKConstants::Ads::ADS_TYPE, /*hasConsent=*/true);

    game_scene::Register();
    ASSERT_TRUE(engine::SceneManager::LoadImmediate(game_scene::SCENE_NAME));
    FrameLoop::RunFrame();
    manager = LevelManager::Instance();
    board = GameBoard::Instance();
    ASSERT_TRUE(manager && board);
    // As if the player had left the menu: nothing covers the game.
    GameManager::instance->mainMenuScreen->HideImmediate();
    tokens.push_back(LevelManager::onStartGame.Add([this] { ++starts; }));
    endToken = LevelManager::onEndGame.Add([this](bool won) { ends.push_back(won); });
    lifeToken = LevelManager::onChangeRemaningLife.Add([this](int lives) { livesSeen.push_back(lives); });
  }

  void TearDown() override {
    LevelManager::onStartGame.Remove(tokens[0]);
    LevelManager::onEndGame.Remove(endToken);
    LevelManager::onChangeRemaningLife.Remove(lifeToken);
    FrameLoop::InitForTests();
    AdNetwork::SetCurrent(nullptr);
    AdsManager::SetOnRewardedVideoClosed(nullptr);
    AdsManager::SetOnInterstitialClosed(nullptr);
    SFXList::SetInstance(nullptr);
    board_test::ResetSharedState();
    LevelHistory::Unload();
    SDKInitializer::Reset();  // a client started afresh is started by a fresh start-up
    RemoteConfigManager::Reset();
    engine::Application::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // The analytics events sent so far, by name.
  std::vector<std::string> AnalyticsEventsSent() const {
    std::vector<std::string> out;
    std::ifstream in(dataDir / "analytics.jsonl");
    std::string line;
    const std::string key = "\"event\":\"";
    while (std::getline(in, line)) {
      const size_t at = line.find(key);
      if (at == std::string::npos) continue;
      const size_t from = at + key.size();
      out.push_back(line.substr(from, line.find('"', from) - from));
    }
    return out;
  }

  // Marks today's daily coin reward as given: a scene loaded afterwards opens no reward popup.
  static void TakeTodaysCoinReward() {
    engine::KeyValueStore::Current().SetString(VIPManager::TODAY_PREFS, VIPManager::GetTodayString());
  }

  // --- the board -----------------------------------------------------------

  std::vector<BoardSquare*> Squares(SquareFill solution, bool guessed = false) const {
    std::vector<BoardSquare*> out;
    for (const auto& column : board->Squares())
      for (const auto& ref : column)
        if (BoardSquare* s = ref.Get(); s && s->fill == solution && s->guessed == guessed) out.push_back(s);
    return out;
  }
  // The guessed crosses, as cells (the pre-placed ones right after a start).
  std::set<std::pair<int, int>> Crosses() const {
    std::set<std::pair<int, int>> out;
    for (BoardSquare* s : Squares(SquareFill::Cross, true)) out.insert({s->position.x, s->position.y});
    return out;
  }
  void Guess(BoardSquare* square, SquareFill marking) {
    GameBoard::squareFillActiveMode = marking;
    GameBoard::selectedSquarePosition = square->position;
    board->GuessSquare(square);
  }
  void Right(BoardSquare* square) { Guess(square, square->fill); }
  void Wrong(BoardSquare* square) {
    Guess(square, square->fill == SquareFill::Square ? SquareFill::Cross : SquareFill::Square);
  }
  // Reveals every solution square but `left`, by right guesses.
  void SolveAllBut(size_t left) {
    std::vector<BoardSquare*> open = Squares(SquareFill::Square);
    for (size_t i = 0; i + left < open.size(); ++i) Right(open[i]);
  }
  // A wrong guess that is not the level's last solution square.
  BoardSquare* HarmlessWrong() {
    std::vector<BoardSquare*> empty = Squares(SquareFill::Cross);
    return empty.empty() ? nullptr : empty.front();
  }

  // --- the screens ----------------------------------------------------------

  static Node* Find(const std::string& path) { return Node::Find(path); }
  static bool Active(const std::string& path) {
    Node* n = Find(path);
    return n && n->activeInHierarchy();
  }
  // A press and release on the centre of a node, through the pointer input.
  static void Tap(const std::string& path, engine::Vector2 offset = {0, 0}) {
    Node* n = Find(path);
    ASSERT_TRUE(n) << path;
    test_support::TapNode(n, offset);
  }
  static void Run(float seconds) { FrameLoop::RunSeconds(seconds); }

  // --- sounds --------------------------------------------------------------

  // Every sound id gets its own clip and a pitch that is not 1, so that each
  // play has its own source and can be told apart by its clip.
  static void UseTraceableSounds() {
    auto list = std::make_shared<SFXList>();
    for (std::string_view id : SFXItems::ALL) {
      SFXList::SFXListItem item;
      item.name = std::string(id);
      item.clip = engine::AudioClip::Create(std::string(id), 1, 8000, std::vector<int16_t>(800, 0));
      item.settings.pitch = 1.5f;
      list->sfxList.push_back(std::move(item));
    }
    SFXList::SetInstance(list);
  }
  // The sound ids that started while `action` ran, in order.
  template <typename F>
  static std::vector<std::string> SoundsOf(F&& action) {
    SFX* sfx = SFX::Instance();
    std::set<engine::AudioSource*> before;
    if (sfx)
      for (auto* s : sfx->PlaySources()) before.insert(s);
    action();
    std::vector<std::string> out;
    if (sfx)
      for (auto* s : sfx->PlaySources())
        if (!before.count(s) && s->clip()) out.push_back(s->clip()->name);
    return out;
  }

  // A fixture that wants the first start of a day clears this in its constructor.
  bool takeTodaysCoinReward = true;
  std::filesystem::path dataDir;
  HouseAdNetwork* network = nullptr;
  LevelManager* manager = nullptr;
  GameBoard* board = nullptr;
  int starts = 0;
  std::vector<bool> ends;
  std::vector<int> livesSeen;
  std::vector<engine::EventToken> tokens;
  engine::EventToken endToken = 0;
  engine::EventToken lifeToken = 0;
};

}  // namespace play_test
