// A whole Easy level of the real game scene, headless at 1080 × 1920 with
// drawing on the software renderer: three mistakes, the lose sequence up to
// the lose screen, a restart from it, every solution square tapped, and the
// win reveal up to the completion screen. Reports the main thread's CPU time
// per frame (median and 99th percentile) in each phase, and how many frames
// were drawn while nothing changed (the settled game screen and the settled
// completion screen, no input): that should be none.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/board_square.h"
#include "core/game_board.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "economy/game_settings.h"
#include "economy/vip_manager.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/ui/ui_draw_pass.h"
#include "progress/level_history.h"
#include "scenes/game_scene.h"
#include "services/ad_network.h"
#include "services/remote_config_manager.h"

using namespace engine;

namespace {

double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct Phase {
  std::vector<double> us;
  void Frame() {
    const double t0 = ThreadCpuMicros();
    FrameLoop::RunFrame();
    us.push_back(ThreadCpuMicros() - t0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  double Percentile(double p) {
    if (us.empty()) return 0;
    std::sort(us.begin(), us.end());
    return us[std::min(us.size() - 1, static_cast<size_t>(static_cast<double>(us.size()) * p))];
  }
};

class Player {
 public:
  explicit Player(HeadlessPlatform& platform) : platform_(platform) {}

  // Press in one frame, release in the next.
  void Tap(Vector2 at, Phase& phase) {
    Send(InputEvent::Type::PointerDown, at);
    phase.Frame();
    Send(InputEvent::Type::PointerUp, at);
    phase.Frame();
  }
  void TapNode(const char* path, Phase& phase) {
    if (Node* n = Node::Find(path)) Tap(n->WorldRect().center(), phase);
  }

 private:
  void Send(InputEvent::Type type, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.position = at;
    platform_.InjectEvent(e);
  }
  HeadlessPlatform& platform_;
};

std::vector<BoardSquare*> Open(SquareFill solution) {
  std::vector<BoardSquare*> out;
  for (const auto& column : GameBoard::Instance()->Squares())
    for (const auto& ref : column)
      if (BoardSquare* s = ref.Get(); s && s->fill == solution && !s->guessed) out.push_back(s);
  return out;
}
Vector2 Centre(BoardSquare* s) { return s->node()->WorldRect().center(); }

void BM_PlayWholeLevel(benchmark::State& state) {
  Phase playing, losing, winning;
  int64_t idleDrawn = 0, idleFrames = 0;
  bool won = true;
  // A data folder of its own: runs side by side must not share saves or logs.
  bench_support::BenchDir dir("play-level");
  const std::string previousDataPath = Application::persistentDataPath();
  for (auto _ : state) {
    HeadlessPlatform platform(1080, 1920);
    FrameLoop::InitForTests();
    FrameLoop::Init(&platform);
    UiDrawPass::Install();
    PointerInput::Install();
    PointerInput::Reset();
    UiDrawPass::Reset();
    Application::SetPersistentDataPath(dir.path.string());
    KeyValueStore::SetCurrent(KeyValueStore::CreateInMemory());
    // Today's coin reward taken: its popup would cover the board a second in.
    KeyValueStore::Current().SetString(VIPManager::TODAY_PREFS, VIPManager::GetTodayString());
    GameSettings::ResetInstance();
    GameSettings::SetMasterVolumeHook([](float) {});
    LevelHistory::Unload();
    RemoteConfigManager::Reset();
    GameManager::SetGameState(GameState::NoGame);
    game_scene::Register();
    SceneManager::LoadImmediate(game_scene::SCENE_NAME);
    Random::InitState(1);
    game_scene::Play(LevelDifficulty::Easy);
    Player player(platform);

    // Settle (fades, hearts filling, the first advert loading), then idle.
    playing.Frames(90);
    auto idle = [&](int frames) {
      const int64_t before = UiDrawPass::stats().drawn;
      for (int i = 0; i < frames; ++i) FrameLoop::RunFrame();
      idleDrawn += UiDrawPass::stats().drawn - before;
      idleFrames += frames;
    };
    idle(120);

    // Three mistakes: the third starts the lose sequence.
    for (int i = 0; i < 2; ++i) {
      player.Tap(Centre(Open(SquareFill::Cross).front()), playing);
      playing.Frames(10);
    }
    player.Tap(Centre(Open(SquareFill::Cross).front()), losing);
    losing.Frames(60 * 2);  // 1.5 s, then the lose screen comes in
    player.TapNode("LoseScreen/Card/Restart", playing);

    // Every solution square, a few frames apart.
    std::vector<BoardSquare*> squares = Open(SquareFill::Square);
    for (size_t i = 0; i + 1 < squares.size(); ++i) {
      if (squares[i]->guessed) continue;
      player.Tap(Centre(squares[i]), playing);
      playing.Frames(4);
    }
    // The last one, then the reveal, 0.7 s and the completion screen's sequence.
    player.Tap(Centre(squares.back()), winning);
    winning.Frames(60 * 6);
    won = won && Node::Find("Canvas/PortraitCompletion") && Node::Find("Canvas/PortraitCompletion")->activeInHierarchy();
    winning.Frames(60 * 2);
    FrameLoop::RunFrames(60 * 4);  // the confetti falls out and the screen settles
    idle(120);

    FrameLoop::InitForTests();
    AdNetwork::SetCurrent(nullptr);
  }
  Application::SetPersistentDataPath(previousDataPath);
  state.counters["play_median_us"] = playing.Percentile(0.5);
  state.counters["play_p99_us"] = playing.Percentile(0.99);
  state.counters["lose_median_us"] = losing.Percentile(0.5);
  state.counters["lose_p99_us"] = losing.Percentile(0.99);
  state.counters["win_median_us"] = winning.Percentile(0.5);
  state.counters["win_p99_us"] = winning.Percentile(0.99);
  state.counters["idle_frames"] = static_cast<double>(idleFrames);
  state.counters["idle_drawn"] = static_cast<double>(idleDrawn);
  state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_PlayWholeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
