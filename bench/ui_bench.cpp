// The UI frame on a representative screen at 1080 × 1920: a 15 × 15 board of
// images, 60 labels and a few fade groups. Reports the median and 99th
// percentile CPU time of the draw pass when nothing changed (the common idle
// frame: walk, build the list, compare, draw nothing), when one cell changed,
// and of a full redraw on the headless software renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_draw_pass.h"
#include "engine/ui/ui_tree.h"

using namespace engine;

namespace {

// Raw pointers to components on the nodes BuildScreen creates. Nothing here deletes them, so a
// Screen is usable only while that tree exists.
struct Screen {
  std::vector<Image*> cells;
  std::vector<Label*> labels;
};

Screen BuildScreen() {
  Screen s;
  UiDrawPass::SetClearColor(Color::Hex(0xF3EEE5));
  Node* root = Node::Create("Canvas");
  root->AddComponent<Canvas>();
  auto cell = Sprite::FromTexture(std::make_shared<Texture>(8, 8, Color::White()));

  // 15 cells of 49 plus 14 gaps of 2 make 763, which fits the 765 square.
  Node* board = Node::Create("Board", root);
  board->rect.Place({0.5f, 0.5f}, {0, -100}, {765, 765});
  board->AddComponent<FadeGroup>();
  auto* grid = board->AddComponent<GridLayout>();
  grid->cellSize = {49, 49};
  grid->spacing = {2, 2};
  grid->constraint = GridLayout::Constraint::FixedColumnCount;
  grid->constraintCount = 15;
  for (int i = 0; i < 225; ++i) {
    auto* img = Node::Create("Square", board)->AddComponent<Image>();
    img->sprite = cell;
    // 7 leaves 1 when divided by 3, so the test is zero at i = 0, 3, 6 and so on: 75 of the 225
    // cells are dark.
    img->color = (i * 7) % 3 ? Color::Hex(0xFFFCF7) : Color::Hex(0x272838);
    s.cells.push_back(img);
  }
  // Clue numbers: 30 row and 30 column labels, in two faded bands.
  for (int band = 0; band < 2; ++band) {
    Node* clues = Node::Create(band ? "RowClues" : "ColumnClues", root);
    clues->rect.Place({0.5f, 0.5f}, band ? Vector2{-500, -100} : Vector2{0, 400}, band ? Vector2{219, 765} : Vector2{765, 282});
    clues->AddComponent<FadeGroup>()->alpha = 0.9f;
    for (int i = 0; i < 30; ++i) {
      Node* n = Node::Create("Clue", clues);
      // From i = 0 to 29 the offset runs from -370 to 355, along y for row clues and along x for
      // column clues.
      n->rect.Place({0.5f, 0.5f}, band ? Vector2{0, -370.f + 25.f * i} : Vector2{-370.f + 25.f * i, 0}, {60, 40});
      auto* l = n->AddComponent<Label>();
      // i = 0 gives "1 1" and i = 1 gives "2 6". 9 and 7 share no factor, so a pair repeats only
      // after 63 clues and the 30 in a band all differ.
      l->text = std::to_string(1 + i % 9) + " " + std::to_string(1 + (i * 5) % 7);
      l->fontSize = 34;
      l->bold = true;
      l->color = Color::Hex(0x272838);
      s.labels.push_back(l);
    }
  }
  Node* top = Node::Create("TopBar", root);
  top->rect.Place({0.5f, 1}, {0, -120}, {1080, 160});
  top->AddComponent<FadeGroup>();
  top->AddComponent<Image>()->color = Color::Hex(0xFFFCF7);
  return s;
}

struct PassTimes {
  double median = 0, p99 = 0;
};
// Sorts the caller's samples in place, so their time order is lost. 1000 samples read indexes 500
// and 990; none at all gives zeros.
PassTimes Summarise(std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  if (us.empty()) return {};
  return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

// Times only the step; set-up, warm-up frames and storing the sample stay outside the clock. The
// step gets a counter from 0 and returns a bool. The closing InitForTests runs while the local
// platform still exists.
template <typename Step>
void RunPass(benchmark::State& state, Step step) {
  HeadlessPlatform platform(1080, 1920);
  FrameLoop::InitForTests();
  FrameLoop::Init(&platform);
  PointerInput::Reset();
  UiDrawPass::Reset();
  Screen screen = BuildScreen();
  FrameLoop::RunFrames(3);  // layout, first draw, text pictures cached
  Renderer& renderer = platform.GetRenderer();
  std::vector<double> us;
  us.reserve(100000);
  int i = 0;
  bool drew = false;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    drew = step(renderer, screen, i++);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  PassTimes p = Summarise(us);
  state.counters["median_us"] = p.median;
  state.counters["p99_us"] = p.p99;
  state.counters["commands"] = static_cast<double>(UiDrawPass::stats().commands);
  // Only the last step's result survives the loop. For BM_UiRaycast it tells whether the last
  // point hit a node, not whether anything was drawn.
  state.counters["drew"] = drew ? 1 : 0;
  FrameLoop::InitForTests();
}

void BM_UiPassUnchanged(benchmark::State& state) {
  RunPass(state, [](Renderer& r, Screen&, int) { return UiDrawPass::Run(r, false); });
}
BENCHMARK(BM_UiPassUnchanged)->Unit(benchmark::kMicrosecond);

void BM_UiPassOneCellChanged(benchmark::State& state) {
  RunPass(state, [](Renderer& r, Screen& s, int i) {
    // The odd cell count makes each write a real change: cell 0 gets 0.3 at i = 0, 0.2 at i = 225
    // and 0.3 again at i = 450. With an even count a cell would get the same value on each round,
    // and the pass would find nothing changed.
    s.cells[i % s.cells.size()]->color.r = (i & 1) ? 0.2f : 0.3f;
    return UiDrawPass::Run(r, false);
  });
}
BENCHMARK(BM_UiPassOneCellChanged)->Unit(benchmark::kMicrosecond);

void BM_UiPassFullRedraw(benchmark::State& state) {
  RunPass(state, [](Renderer& r, Screen&, int) { return UiDrawPass::Run(r, true); });
}
BENCHMARK(BM_UiPassFullRedraw)->Unit(benchmark::kMicrosecond);

// The step runs no draw pass. Its point moves by one in x and y each time, x within 300 to 799 and
// y within 700 to 999, so the path repeats after 1500 steps.
void BM_UiRaycast(benchmark::State& state) {
  RunPass(state, [](Renderer&, Screen&, int i) {
    return UiTree::Raycast({300.f + (i % 500), 700.f + (i % 300)}).node != nullptr;
  });
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
