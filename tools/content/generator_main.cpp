// level_generator: the pixel work of content generation (generate.py drives it).
//
//   level_generator build --render R.png --grid N --lowres OUT.png --report OUT.json [--max-flips F]
//       R.png: the art rendered with transparency, N * k pixels square, already
//       placed with its margin. Writes the level picture and a JSON report.
//   level_generator tutorial --render R.png --lowres OUT.png
//       The 5 by 5 tutorial picture: the solution the tutorial stages require,
//       coloured from the art.
//   level_generator background --in HIGHRES.png --out OUT.png
//       A soft colour field from the painting.
//   level_generator event --in HIGHRES.png --grid N --lowres OUT.png
//       An event level: the whole painting as one N by N puzzle (the paper
//       around the art counts as background). Tries each cut-paper rule and
//       an inset of 0 or 1 cells; writes the first that line logic alone
//       solves with a fill share in bounds. Exit status 3 when none does.
//   level_generator sheet --list LIST --out SHEET.png [--tile T] [--cols C]
//       A contact sheet: per line of LIST (lowRes path, tab, highRes path) the
//       colours, the fill mask and the painting.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cell_picture.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "level_check.h"
#include "paper_cut.h"

namespace {

using engine::Color;
using engine::Texture;

constexpr Color PAPER = Color::Hex(0xF7F3EC);
constexpr Color INK = Color::Hex(0x272838);
constexpr Color SURFACE = Color::Hex(0xFFFCF7);
constexpr Color TEAL = Color::Hex(0x1F6B66);
constexpr Color SHEET = Color::Hex(0xCFC9BF);

std::map<std::string, std::string> Options(int argc, char** argv) {
  std::map<std::string, std::string> o;
  for (int i = 2; i + 1 < argc; i += 2) o[argv[i]] = argv[i + 1];
  return o;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "level_generator: %s\n", message.c_str());
  return 1;
}

int Build(std::map<std::string, std::string>& o) {
  const int grid = std::stoi(o["--grid"]);
  auto render = engine::Resources::LoadPngFile(o["--render"]);
  if (!render) return Fail("cannot read " + o["--render"]);
  if (render->width() != render->height() || render->width() % grid != 0)
    return Fail("render is not a whole number of pixels per cell");
  content::SectionLimits limits;
  if (o.count("--max-flips")) limits.maxFlips = std::stoi(o["--max-flips"]);

  const content::CellPicture cells = content::ReadCells(*render, grid);
  const content::PaintingResult painting = content::BuildPainting(cells, limits);

  nlohmann::ordered_json report;
  report["grid"] = grid;
  report["passed"] = painting.passed;
  report["palette"] = cells.palette.size();
  report["regions"] = cells.Regions();
  int figure = 0;
  for (int x = 0; x < grid; ++x)
    for (int y = 0; y < grid; ++y) figure += cells.IsFigure(x, y);
  report["figure"] = static_cast<float>(figure) / static_cast<float>(grid * grid);
  nlohmann::ordered_json sections = nlohmann::ordered_json::array();
  for (const auto& s : painting.sections) {
    nlohmann::ordered_json js;
    js["section"] = content::SectionName(s.section);
    js["passed"] = s.passed;
    if (s.passed) {
      js["rule"] = s.rule;
      js["fill"] = std::round(s.fill * 1000.f) / 1000.f;
      js["depth"] = s.depth;
      js["flips"] = s.flips;
      js["noise"] = std::round(s.noise * 1000.f) / 1000.f;
    } else {
      js["failure"] = s.failure;
    }
    sections.push_back(js);
  }
  report["sections"] = sections;

  if (painting.passed) {
    const Texture low = content::LowResPicture(cells, painting.mask, PAPER);
    if (!engine::Resources::SavePng(low, o["--lowres"])) return Fail("cannot write " + o["--lowres"]);
    report["colourHash"] = content::ColourHash(low);
  }
  std::ofstream(o["--report"]) << report.dump(1) << "\n";
  return 0;
}

int Tutorial(std::map<std::string, std::string>& o) {
  // The tutorial's stages decide its solution: the top four rows are filled
  // but for (4, 3), (2, 2) and (1, 1); the bottom row holds only (2, 0).
  // Rows top first as they read; '#' a solution square.
  const char* rows[5] = {"#####", "####.", "##.##", "#.###", "..#.."};
  auto render = engine::Resources::LoadPngFile(o["--render"]);
  if (!render) return Fail("cannot read " + o["--render"]);
  const content::CellPicture cells = content::ReadCells(*render, 25);
  // A mushroom: red cap, pale spots in the three holes of the cap, grey stem.
  auto mostCommon = [&](auto pick) {
    std::map<int, int> votes;
    for (int x = 0; x < 25; ++x)
      for (int y = 0; y < 25; ++y)
        if (cells.IsFigure(x, y) && pick(cells.paletteLab[cells.label[x][y]])) ++votes[cells.label[x][y]];
    int best = -1, n = 0;
    for (auto [label, count] : votes)
      if (count > n) best = label, n = count;
    return best < 0 ? INK : cells.palette[best];
  };
  const Color cap = mostCommon([](const content::Lab& c) { return c.a > 35.f && c.l < 60.f; });
  const Color spot = mostCommon([](const content::Lab& c) { return c.l > 70.f && c.a > 10.f; });
  const Color stem = mostCommon([](const content::Lab& c) { return std::abs(c.a) < 12.f && c.l > 50.f && c.l < 85.f; });
  Texture low(5, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool filled = rows[4 - y][x] == '#';
      Color c = PAPER;
      if (y > 0) c = filled ? cap : spot;
      else if (filled) c = stem;
      low.SetPixel(x, y, c.WithAlpha(filled ? 0.f : 1.f));
    }
  if (!engine::Resources::SavePng(low, o["--lowres"])) return Fail("cannot write " + o["--lowres"]);
  std::printf("%s\n", content::ColourHash(low).c_str());
  return 0;
}

Color AreaAverage(const Texture& t, int x0, int y0, int x1, int y1) {
  double r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Color c = t.GetPixel(x, y);
      r += c.r * c.a + PAPER.r * (1 - c.a);
      g += c.g * c.a + PAPER.g * (1 - c.a);
      b += c.b * c.a + PAPER.b * (1 - c.a);
      n += 1;
    }
  if (n == 0) return PAPER;
  return Color(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1);
}

int Background(std::map<std::string, std::string>& o) {
  auto high = engine::Resources::LoadPngFile(o["--in"]);
  if (!high) return Fail("cannot read " + o["--in"]);
  // 4 by 4 averages, washed toward paper, then smoothly interpolated: a quiet
  // field in the painting's colours, small enough to cost nothing.
  constexpr int COARSE = 4, OUT = 32;
  Texture coarse(COARSE, COARSE);
  for (int j = 0; j < COARSE; ++j)
    for (int i = 0; i < COARSE; ++i) {
      const Color avg = AreaAverage(*high, i * high->width() / COARSE, j * high->height() / COARSE,
                                    (i + 1) * high->width() / COARSE, (j + 1) * high->height() / COARSE);
      coarse.SetPixel(i, j, Color::Lerp(avg, PAPER, 0.55f).WithAlpha(1));
    }
  coarse.filterMode = engine::FilterMode::Bilinear;
  Texture out(OUT, OUT);
  for (int y = 0; y < OUT; ++y)
    for (int x = 0; x < OUT; ++x) {
      // Smoothstep the coordinates so the field has no visible creases.
      auto smooth = [](float t) { return t * t * (3 - 2 * t); };
      const float u = smooth((x + 0.5f) / OUT), v = smooth((y + 0.5f) / OUT);
      out.SetPixel(x, y, coarse.Sample(u, v).WithAlpha(1));
    }
  if (!engine::Resources::SavePng(out, o["--out"])) return Fail("cannot write " + o["--out"]);
  return 0;
}

void Blit(Texture& dst, int ox, int oy, int size, const std::function<Color(float, float)>& at) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) dst.SetPixel(ox + x, oy + y, at((x + 0.5f) / size, (y + 0.5f) / size));
}

int Sheet(std::map<std::string, std::string>& o) {
  const int tile = o.count("--tile") ? std::stoi(o["--tile"]) : 120;
  const int cols = o.count("--cols") ? std::stoi(o["--cols"]) : 6;
  std::ifstream list(o["--list"]);
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::string line; std::getline(list, line);) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    entries.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  if (entries.empty()) return Fail("nothing to show");
  const int gap = 4, pad = 14;
  const int cellW = 3 * tile + 2 * gap + pad, cellH = tile + pad;
  const int rows = (static_cast<int>(entries.size()) + cols - 1) / cols;
  Texture sheet(cols * cellW + pad, rows * cellH + pad, SHEET);
  for (size_t i = 0; i < entries.size(); ++i) {
    auto low = engine::Resources::LoadPngFile(entries[i].first);
    auto high = engine::Resources::LoadPngFile(entries[i].second);
    if (!low) continue;
    const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    const int ox = pad + col * cellW;
    const int oy = sheet.height() - (row + 1) * cellH;  // first entry top left
    const int n = low->width(), m = low->height();
    Blit(sheet, ox, oy, tile, [&](float u, float v) {
      return low->GetPixel(std::min(n - 1, static_cast<int>(u * n)), std::min(m - 1, static_cast<int>(v * m))).WithAlpha(1);
    });
    Blit(sheet, ox + tile + gap, oy, tile, [&](float u, float v) {
      const int x = std::min(n - 1, static_cast<int>(u * n)), y = std::min(m - 1, static_cast<int>(v * m));
      // Section borders in teal, so each quadrant can be judged on its own.
      const float fx = u * n, fy = v * m, half = n / 2.f, line = 0.75f * n / tile;
      if (n > 5 && (std::abs(fx - half) < line || std::abs(fy - half) < line)) return TEAL;
      return low->GetPixel(x, y).a == 0 ? INK : SURFACE;
    });
    if (high) {
      const int hw = high->width(), hh = high->height();
      Blit(sheet, ox + 2 * (tile + gap), oy, tile, [&](float u, float v) {
        const int x0 = static_cast<int>(u * hw - 0.5f * hw / tile), y0 = static_cast<int>(v * hh - 0.5f * hh / tile);
        return AreaAverage(*high, std::max(0, x0), std::max(0, y0), std::min(hw, x0 + hw / tile + 1),
                           std::min(hh, y0 + hh / tile + 1));
      });
    }
  }
  if (!engine::Resources::SavePng(sheet, o["--out"])) return Fail("cannot write " + o["--out"]);
  return 0;
}

}  // namespace

// A square render of the painting, `size` pixels, the art inset by `margin`
// of them, with the paper made transparent so that only the art is figure.
Texture ArtRender(const Texture& painting, int size, int margin) {
  Texture out(size, size, Color::Clear());
  const int inner = size - 2 * margin;
  for (int y = 0; y < inner; ++y)
    for (int x = 0; x < inner; ++x) {
      const Color c = painting.GetPixel(x * painting.width() / inner, y * painting.height() / inner);
      const bool paper = c.a < 0.5f || (std::abs(c.r - PAPER.r) < 0.03f && std::abs(c.g - PAPER.g) < 0.03f &&
                                        std::abs(c.b - PAPER.b) < 0.03f);
      out.SetPixel(x + margin, y + margin, paper ? Color::Clear() : c.WithAlpha(1.f));
    }
  return out;
}

int Event(std::map<std::string, std::string>& o) {
  const int grid = std::stoi(o["--grid"]);
  auto painting = engine::Resources::LoadPngFile(o["--in"]);
  if (!painting) return Fail("cannot read " + o["--in"]);
  constexpr int K = 16;
  for (int margin = 0; margin <= 1; ++margin) {
    const content::CellPicture cells = content::ReadCells(ArtRender(*painting, grid * K, margin * K), grid);
    for (const content::CutRule& rule : content::CutRules()) {
      const Texture low = content::LowResPicture(cells, content::ApplyRule(cells, rule), PAPER);
      const content::SectionCheck check = content::CheckWhole(low);
      if (!check.unique || !check.fillInBounds()) continue;
      if (!engine::Resources::SavePng(low, o["--lowres"])) return Fail("cannot write " + o["--lowres"]);
      std::printf("{\"rule\":\"%s\",\"margin\":%d,\"fill\":%.3f,\"depth\":%d,\"colourHash\":\"%s\"}\n",
                  rule.name.c_str(), margin, check.fill, check.depth, content::ColourHash(low).c_str());
      return 0;
    }
  }
  std::fprintf(stderr, "level_generator: no rule makes %s a fair %dx%d puzzle\n", o["--in"].c_str(), grid, grid);
  return 3;
}

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: level_generator build|tutorial|background|sheet [options]");
  engine::Log::SetEcho(true);
  auto o = Options(argc, argv);
  const std::string command = argv[1];
  if (command == "build") return Build(o);
  if (command == "tutorial") return Tutorial(o);
  if (command == "background") return Background(o);
  if (command == "sheet") return Sheet(o);
  if (command == "event") return Event(o);
  return Fail("unknown command " + command);
}
