// Every clue number reads alone: on the rendered board, the gap between the
// ink of neighbouring numbers (in a row clue, and across neighbouring column
// clues on one line) is clearly wider than any gap inside a number. Measured
// on the hardest real lines of 10 × 10 and 15 × 15 boards. The pictures land
// in <build>/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "../core/board_test_support.h"
#include "engine/headless/headless_platform.h"
#include "engine/renderer.h"
#include "engine/ui/label.h"
#include "support/headless.h"

namespace board_test {
namespace {

using engine::FrameLoop;

// Rows top first. Columns and rows of the widest kinds a line can hold.
struct SpacingCase {
  const char* name;
  std::vector<std::string> rows;
};

// 15 × 15: the columns hold two-digit runs side by side on one line ("10 13 14
// 14 14 15" reads as one number when they crowd); rows hold "10 4", "13 1" and
// the longest list, eight ones.
const SpacingCase FIFTEEN_TWO_DIGITS{"15x15-two-digit-columns",
                                     {
                                         "###############",  //
                                         "###############",  //
                                         "###############",  //
                                         "###############",  //
                                         "#.#.#.#.#.#.#.#",  // 1 1 1 1 1 1 1 1
                                         "###############",  //
                                         "###############",  //
                                         "###############",  //
                                         "###############",  //
                                         "###############",  //
                                         "##########.####",  // 10 4
                                         "#############.#",  // 13 1
                                         "###.###########",  // 3 11
                                         "############..#",  // 12 1
                                         "###############",  //
                                     }};
// Columns of 1 1 1 1 1 1 1 1 stacked; rows of "1 1 1 1 1 1 1 1" everywhere.
const SpacingCase FIFTEEN_CHECKER{"15x15-checker",
                                  {
                                      "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.",
                                      "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.",
                                      "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.",
                                      "#.#.#.#.#.#.#.#", ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#",
                                  }};
// 10 × 10: a 10-cell line holds one two-digit run at most ("10"); the widest
// lists are "1 1 1 1 1" and "8 1".
const SpacingCase TEN_WIDEST{"10x10-widest",
                             {
                                 "##########",  // 10
                                 "#.#.#.#.#.",  // 1 1 1 1 1
                                 "########.#",  // 8 1
                                 "##########",  //
                                 ".#.#.#.#.#",  //
                                 "##########",  //
                                 "#.########",  // 1 8
                                 "##########",  //
                                 "#.#.#.#.#.",  //
                                 "##########",  //
                             }};

void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }

// Screen pixels that carry a number's ink: clearly darker than the bands.
bool Ink(engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < 0.75f; }

struct Number {
  engine::Rect box;  // the label's rect, screen pixels
  int inkMin = 1 << 30, inkMax = -1;
  int innerGap = 0;  // widest ink-free run inside the number
  int inkTop = -1, inkBottom = 1 << 30;
};

class BoardClueSpacing : public board_test::DrawnBoardTest<SpacingCase> {
 protected:
  // The ink of one label: the x span of ink pixels nearest to it, within its
  // own band of rows on the screen.
  static void Measure(const engine::Texture& shot, const std::vector<Number*>& line, const engine::Rect& area) {
    if (line.empty()) return;
    // The middle of the box: stacked column numbers' boxes overlap their neighbours'.
    const engine::Rect& box = line[0]->box;
    const int y0 = static_cast<int>(std::floor(box.center().y - 0.3f * box.height));
    const int y1 = static_cast<int>(std::ceil(box.center().y + 0.3f * box.height));
    // Within the clue area: the grid's lines are dark too.
    const int x0 = static_cast<int>(std::floor(std::max(area.x, line.front()->box.x - 3)));
    const int x1 = static_cast<int>(std::ceil(std::min(area.xMax(), line.back()->box.xMax() + 3)));
    std::vector<bool> column(static_cast<size_t>(std::max(0, x1 - x0)), false);
    for (int x = std::max(0, x0); x < std::min(shot.width(), x1); ++x)
      for (int y = std::max(0, y0); y < std::min(shot.height(), y1); ++y)
        if (Ink(shot.GetPixel(x, y))) {
          column[static_cast<size_t>(x - x0)] = true;
          for (Number* n : line)
            if (n->box.x <= static_cast<float>(x) && static_cast<float>(x) < n->box.xMax()) {
              n->inkTop = std::max(n->inkTop, y);
              n->inkBottom = std::min(n->inkBottom, y);
            }
        }
    for (int x = std::max(0, x0); x < std::min(shot.width(), x1); ++x) {
      if (!column[static_cast<size_t>(x - x0)]) continue;
      Number* nearest = line[0];
      for (Number* n : line)
        if (std::fabs(n->box.center().x - static_cast<float>(x)) < std::fabs(nearest->box.center().x - static_cast<float>(x)))
          nearest = n;
      nearest->inkMin = std::min(nearest->inkMin, x);
      nearest->inkMax = std::max(nearest->inkMax, x);
    }
    for (Number* n : line) {
      int gap = 0;
      for (int x = n->inkMin; x <= n->inkMax; ++x) {
        gap = column[static_cast<size_t>(x - x0)] ? 0 : gap + 1;
        n->innerGap = std::max(n->innerGap, gap);
      }
    }
  }

};

TEST_P(BoardClueSpacing, NeighbouringNumbersStandClearlyApart) {
  const SpacingCase& c = GetParam();
  board->ResetBoard();
  board->CreateLevel(Picture(c.rows), false, false, 0);
  GameManager::SetGameState(GameState::Playing);
  FrameLoop::RunFrames(2);
  FrameLoop::RequestRedraw();
  FrameLoop::RunFrame();
  auto shot = platform.GetRenderer().ReadPixels();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(platform.GetRenderer().SaveScreenshot(test_support::ShotPath("clues-" + std::string(c.name) + ".png")));

  const engine::Rect rowArea = board->rowHintsParent->WorldRect();
  const engine::Rect columnArea = board->columnHintsParent->WorldRect();
  auto numbersOf = [](const RowHint& hint) {
    std::vector<Number> out;
    for (const auto& label : hint.hints()) out.push_back({label->node()->WorldRect()});
    return out;
  };
  int narrowest = 1 << 30, widestInner = 0, lowestInk = 1 << 30, tightestLines = 1 << 30;
  auto measured = [&](const std::string& what, std::vector<Number*> line, const engine::Rect& area) {
    std::sort(line.begin(), line.end(), [](Number* a, Number* b) { return a->box.x < b->box.x; });
    Measure(*shot, line, area);
    if (std::getenv("CLUE_DEBUG")) {
      std::cout << what << ":";
      for (Number* n : line)
        std::cout << " [" << n->box.x << "+" << n->box.width << " ink " << n->inkMin << ".." << n->inkMax << " in "
                  << n->innerGap << "]";
      std::cout << "\n";
    }
    for (size_t i = 0; i < line.size(); ++i) {
      ASSERT_GE(line[i]->inkMax, line[i]->inkMin) << what << ": a number without ink";
      ASSERT_GE(line[i]->inkMin, static_cast<int>(area.x)) << what << ": a number out of its band";
      ASSERT_LE(line[i]->inkMax, static_cast<int>(area.xMax())) << what << ": a number out of its band";
      widestInner = std::max(widestInner, line[i]->innerGap);
      lowestInk = std::min(lowestInk, line[i]->inkTop - line[i]->inkBottom + 1);
      if (i > 0) narrowest = std::min(narrowest, line[i]->inkMin - line[i - 1]->inkMax - 1);
    }
  };

  // Each row clue is one line of numbers.
  for (const auto& hint : board->RowHints()) {
    std::vector<Number> numbers = numbersOf(*hint);
    std::vector<Number*> line;
    for (Number& n : numbers) line.push_back(&n);
    measured("row", line, rowArea);
  }
  // Neighbouring columns: the numbers that stand side by side.
  const auto& columns = board->ColumnHints();
  for (size_t x = 0; x < columns.size(); ++x) {
    std::vector<Number> own = numbersOf(*columns[x]);
    // Its own stack, top run first: clear lines between them.
    for (Number& n : own) measured("column " + std::to_string(x), {&n}, columnArea);
    for (size_t k = 1; k < own.size(); ++k)
      tightestLines = std::min(tightestLines, own[k - 1].inkBottom - own[k].inkTop - 1);
    if (x + 1 == columns.size()) continue;
    std::vector<Number> next = numbersOf(*columns[x + 1]);
    for (Number& a : own)
      for (Number& b : next) {
        if (std::fabs(a.box.center().y - b.box.center().y) > a.box.height / 3) continue;
        Number left{a.box}, right{b.box};
        measured("columns " + std::to_string(x) + " and " + std::to_string(x + 1), {&left, &right}, columnArea);
      }
  }
  std::cout << c.name << ": narrowest gap between numbers " << narrowest << " px, widest gap inside one "
            << widestInner << " px, digit height " << lowestInk << " px, tightest lines " << tightestLines << " px\n";
  // Apart at a glance: a gap of half a figure's height at least, and three
  // times anything a number holds inside. Stacked lines never read as one
  // number, but keep clear of each other.
  EXPECT_GE(narrowest, lowestInk / 2);
  EXPECT_GE(narrowest, 3 * widestInner);
  if (tightestLines < (1 << 30)) {
    EXPECT_GE(tightestLines, lowestInk * 3 / 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardClueSpacing, ::testing::Values(FIFTEEN_TWO_DIGITS, FIFTEEN_CHECKER, TEN_WIDEST),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace board_test
