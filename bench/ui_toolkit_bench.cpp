// What the UI toolkit costs at its busiest moments: the sound list's first
// load (every clip decoded), a board tap's rising-pitch sound, and the frames
// of a screen switch.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/ui/fade_group.h"
#include "ui/canvas_transition_animator.h"
#include "ui/canvas_transition_root.h"
#include "ui/sfx.h"
#include "ui/sfx_list.h"

namespace {

void BM_SFXListFirstLoad(benchmark::State& state) {
  size_t entries = 0;
  for (auto _ : state) {
    SFXList::SetInstance(nullptr);
    engine::Resources::ClearCache();
    SFXList* list = SFXList::Instance();
    entries = list ? list->sfxList.size() : 0;
    benchmark::DoNotOptimize(list);
  }
  state.counters["entries"] = static_cast<double>(entries);
  SFXList::SetInstance(nullptr);
}
BENCHMARK(BM_SFXListFirstLoad)->Unit(benchmark::kMillisecond);

// One tap per frame, as a fast drag across the board plays it: a fresh
// source per sound, each removed after its clip.
void BM_TapSoundFrame(benchmark::State& state) {
  engine::Audio::Open(engine::AudioOutput::Clock);
  engine::FrameLoop::InitForTests();
  engine::Node::Create("SFX")->AddComponent<SFX>();
  SFXList::Instance();
  const bool tap = state.range(0) != 0;
  for (auto _ : state) {
    if (tap) SFX::PlayIncreasingPitch("fill-square");
    engine::FrameLoop::RunFrame();
  }
  state.SetLabel(tap ? "tap + frame" : "frame only");
  engine::FrameLoop::InitForTests();
  SFXList::SetInstance(nullptr);
  engine::Audio::Close();
}
BENCHMARK(BM_TapSoundFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A switch between four screens and the frames of its fade.
void BM_ScreenSwitch(benchmark::State& state) {
  engine::FrameLoop::InitForTests();
  engine::Node* rootNode = engine::Node::Create("Screens");
  for (int i = 0; i < 4; ++i) {
    engine::Node* screen = engine::Node::Create("Screen" + std::to_string(i), rootNode);
    screen->AddComponent<engine::FadeGroup>();
    screen->AddComponent<CanvasTransitionAnimator>();
  }
  auto* root = rootNode->AddComponent<CanvasTransitionRoot>();
  engine::FrameLoop::RunFrames(20);
  int next = 1;
  for (auto _ : state) {
    root->ShowScreen("Screen" + std::to_string(next));
    next = (next + 1) % 4;
    engine::FrameLoop::RunFrames(10);
  }
  state.counters["frames_per_switch"] = 10;
  engine::FrameLoop::InitForTests();
}
BENCHMARK(BM_ScreenSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
