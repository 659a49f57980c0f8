// A full redraw on the headless backend at 1080 x 1920: a board's worth of
// textured quads (225 tinted, scaled cells) and 60 cached labels, with and
// without a full-screen background picture. Reports the CPU time per frame
// (median and 99th percentile); the goal is 8 ms or less.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/headless/headless_platform.h"
#include "engine/pixel_scaler.h"
#include "engine/renderer.h"
#include "engine/text/text_renderer.h"

using namespace engine;

namespace {

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_FullRedraw(benchmark::State& state) {
  const bool background = state.range(0) != 0;
  HeadlessPlatform platform(1080, 1920);
  Renderer& r = platform.GetRenderer();

  // A rounded cell picture, drawn smaller than it is (scaled, tinted, blended).
  Texture cell(64, 64, Color::Clear());
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = std::max({0.f, 8.f - x, x - 55.f}), dy = std::max({0.f, 8.f - y, y - 55.f});
      if (dx * dx + dy * dy <= 64.f) cell.SetPixel(x, y, Color::White());
    }
  // The paper gradient: one column, stretched over the screen.
  Texture paper(1, 64);
  for (int y = 0; y < 64; ++y)
    paper.SetPixel(0, y, Color::Lerp(Color::Hex(0xF1EBE1), Color::Hex(0xF7F3EC), y / 63.f));

  TextStyle style;
  style.size = 44;
  std::vector<std::string> texts;
  for (int i = 0; i < 60; ++i) {
    switch (i % 4) {
      case 0: texts.push_back(std::to_string(i % 10 + 1) + " " + std::to_string(i % 7 + 1)); break;
      case 1: texts.push_back("Level " + std::to_string(i)); break;
      case 2: texts.push_back("Tägliche Herausforderung"); break;
      default: texts.push_back("شاهد فيديو " + std::to_string(i)); break;
    }
  }
  TextRenderer& text = TextRenderer::Shared();
  auto frame = [&]() {
    r.BeginFrame(Color::Hex(0xF3EEE5));
    if (background) r.DrawTexture(paper, Rect(0, 0, 1, 64), Rect(0, 0, 1080, 1920), Color::White());
    for (int j = 0; j < 15; ++j)
      for (int i = 0; i < 15; ++i) {
        Color tint = (i + j) % 3 ? Color::Hex(0x272838) : Color::Hex(0xFFFCF7);
        r.DrawTexture(cell, Rect(0, 0, 64, 64), Rect(158.f + i * 51.f, 500.f + j * 51.f, 49, 49), tint);
      }
    for (int k = 0; k < 60; ++k) {
      style.size = 34.f + static_cast<float>(k % 3) * 6.f;
      TextImagePtr image = text.Render(style, texts[static_cast<size_t>(k)], 500);
      if (!image->texture) continue;
      Rect box(40.f + static_cast<float>(k % 2) * 520.f, 40.f + static_cast<float>(k / 2) * 60.f, 500, 56);
      r.DrawTexture(*image->texture, Rect(0, 0, image->size.x, image->size.y),
                    image->PlaceIn(box, TextAlignment::Left, TextVerticalAlignment::Middle), image->tint);
    }
    r.EndFrame();
  };
  frame();  // uploads and text pictures happen once, outside the measurement
  std::vector<double> ms;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  Percentiles(state, ms);
}
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(1)->ArgName("background")->Unit(benchmark::kMillisecond);

// One label drawn anew (text changed): shaping, wrapping and rasterising.
void BM_LabelRenderUncached(benchmark::State& state) {
  TextRenderer text;
  TextStyle style;
  style.size = 44;
  int i = 0;
  std::vector<double> ms;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto image = text.Render(style, "Watch a short video to get one heart back " + std::to_string(i++), 900);
    benchmark::DoNotOptimize(image);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  Percentiles(state, ms);
}
BENCHMARK(BM_LabelRenderUncached)->Unit(benchmark::kMicrosecond);

// The per-frame cost of a label whose text did not change.
void BM_LabelRenderCached(benchmark::State& state) {
  TextRenderer text;
  TextStyle style;
  style.size = 44;
  text.Render(style, "Tägliche Herausforderung", 500);
  for (auto _ : state) benchmark::DoNotOptimize(text.Render(style, "Tägliche Herausforderung", 500));
}
BENCHMARK(BM_LabelRenderCached);

// The software renderer's exact bilinear copy of a popup-sized picture with
// soft edges (every pixel a mix of four different texels): what a popup's
// first frame and its first still frame pay, 1.6 M pixels.
void BM_ScaleBilinearSoftArt(benchmark::State& state) {
  const int w = 528, h = 528;
  std::vector<Color32> pixels(static_cast<size_t>(w) * h);
  uint32_t seed = 7;
  for (Color32& p : pixels) {
    seed = seed * 1664525u + 1013904223u;
    p = Color32{static_cast<uint8_t>(seed >> 8), static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 24),
                static_cast<uint8_t>(seed >> 4)};
  }
  pixel_scaler::Job job;
  job.pixels = pixels.data();
  job.textureWidth = w;
  job.textureHeight = h;
  job.sw = w;
  job.sh = h;
  job.w = 1185;
  job.h = 1350;
  job.bilinear = true;
  std::vector<uint32_t> out(static_cast<size_t>(job.w) * job.h);
  for (auto _ : state) benchmark::DoNotOptimize(pixel_scaler::ScaleInto(job, 0, 0, job.w, job.h, out.data()));
}
BENCHMARK(BM_ScaleBilinearSoftArt)->Unit(benchmark::kMillisecond);

}  // namespace
