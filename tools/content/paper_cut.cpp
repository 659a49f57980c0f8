/*
 * Decides which cells of a picture are solution squares, aiming for quadrants that line logic
 * alone can solve. BuildPainting applies every cut rule to the whole picture, slices the masks
 * into quadrants and has SolveBlock judge and repair each slice; the best-scoring block that
 * passes goes into the common mask. LowResPicture then stores such a mask in the alpha channel of
 * the coloured picture. Throughout, grids are indexed [x][y] and true means empty, not filled.
 */
#include "paper_cut.h"

#include <algorithm>
#include <limits>

#include "core/line_solver.h"

namespace content {

namespace {

constexpr PortraitSection SECTIONS[] = {PortraitSection::LowerLeft, PortraitSection::UpperLeft,
                                        PortraitSection::UpperRight, PortraitSection::LowerRight};

// Cell where a quadrant starts, with y growing upward: for size 20, UpperRight starts at (10, 10)
// and LowerRight at (10, 0).
engine::Vector2Int Origin(PortraitSection s, int size) {
  const int h = size / 2;
  switch (s) {
    case PortraitSection::UpperLeft: return {0, h};
    case PortraitSection::UpperRight: return {h, h};
    case PortraitSection::LowerRight: return {h, 0};
    default: return {0, 0};
  }
}

// Wraps a bare block as a Level so that the solver can take it. A block has no colours, so its
// pixels are plain white, sized to match the grid.
Level BlockLevel(const SquareGrid& block) {
  Level level;
  level.size = {static_cast<int>(block.size()), block.empty() ? 0 : static_cast<int>(block[0].size())};
  level.emptyCells = block;
  level.pixels.assign(block.size(), std::vector<engine::Color>(level.size.y, engine::Color::White()));
  return level;
}

float Fill(const SquareGrid& block) {
  int filled = 0, all = 0;
  for (const auto& column : block)
    for (bool empty : column) {
      ++all;
      filled += !empty;
    }
  return all ? static_cast<float>(filled) / static_cast<float>(all) : 0.f;
}

// Outcome of one rule on one quadrant. The block and depth are set only on success, the failure
// text only otherwise.
struct Attempt {
  bool passed = false;
  SquareGrid block;
  int depth = 0, flips = 0;
  std::string failure;
};

// True when no side neighbour inside the block has the same state, whether the cell is filled or
// empty. Neighbours beyond the edge are skipped, so a corner cell is judged by two.
bool Isolated(const SquareGrid& b, int x, int y) {
  const int n = static_cast<int>(b.size());
  const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& o : d) {
    const int nx = x + o[0], ny = y + o[1];
    if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
    if (b[nx][ny] == b[x][y]) return false;
  }
  return true;
}

// Solves the block; while cells stay undecided, flips the undecided cell that
// leaves the fewest undecided cells, preferring cells inside the figure and
// flips that leave no lone speck.
Attempt SolveBlock(SquareGrid block, const std::vector<std::vector<char>>& figure, const SectionLimits& limits) {
  Attempt a;
  const float fill = Fill(block);
  // Flips cannot rescue a block that starts out of bounds; it is rejected before any solving.
  if (fill < limits.minFill || fill > limits.maxFill) {
    a.failure = "fill " + std::to_string(fill);
    return a;
  }
  auto result = LineSolver::Solve(BlockLevel(block));
  const int n = static_cast<int>(block.size());
  while (!result.solved && a.flips < limits.maxFlips) {
    int bestScore = std::numeric_limits<int>::max();
    int bx = -1, by = -1;
    LineSolver::Result bestResult;
    for (int x = 0; x < n; ++x)
      for (int y = 0; y < n; ++y) {
        if (result.cells[x][y] != LineCell::Unknown) continue;
        // Tries the flip in place; it is undone at the end of the loop body, so every candidate
        // starts from the same block.
        block[x][y] = !block[x][y];
        const float f = Fill(block);
        if (f >= limits.minFill && f <= limits.maxFill) {
          auto r = LineSolver::Solve(BlockLevel(block));
          // Each undecided cell costs 8 and the penalties range from 1 to 9, so a flip leaving
          // fewer undecided cells can at worst tie: 2 undecided with penalty 9 and 3 with penalty
          // 1 both score 25. The first one scanned wins a tie.
          int score = r.undecided * 8;
          const bool nowFilled = !block[x][y];
          score += (nowFilled && !figure[x][y]) ? 6 : 1;
          if (Isolated(block, x, y)) score += 3;
          if (score < bestScore) {
            bestScore = score;
            bx = x;
            by = y;
            bestResult = std::move(r);
          }
        }
        block[x][y] = !block[x][y];
      }
    // No undecided cell can be flipped without leaving the fill bounds.
    if (bx < 0) break;
    block[bx][by] = !block[bx][by];
    // The winning trial already solved this exact block, so its result is reused for the next
    // round.
    result = std::move(bestResult);
    ++a.flips;
  }
  if (!result.solved) {
    a.failure = std::to_string(result.undecided) + " cells undecided";
    return a;
  }
  a.passed = true;
  a.depth = result.rounds;
  a.block = std::move(block);
  return a;
}

}  // namespace

// Order is preference: BuildPainting adds a rule's index to its score, so moving an entry changes
// which rule wins. The 1e9 entries set a distance no colour pair reaches and therefore draw no
// lines.
const std::vector<CutRule>& CutRules() {
  static const std::vector<CutRule> rules = {
      {"lines30", 30.f, true, false, false},   {"lines45", 45.f, true, false, false},
      {"lines20", 20.f, true, false, false},   {"lines65", 65.f, true, false, false},
      {"dark30", 30.f, true, true, false},     {"solid", 1e9f, true, false, false},
      {"lines30-noholes", 30.f, false, false, false}, {"lines30-diag", 30.f, true, false, true},
      {"dark45", 45.f, true, true, false},     {"solid-noholes", 1e9f, false, false, false},
  };
  return rules;
}

SquareGrid ApplyRule(const CellPicture& p, const CutRule& rule) {
  const int n = p.size;
  SquareGrid empty(n, std::vector<bool>(n, true));
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      if (!p.IsFigure(x, y)) continue;
      // Figure cells start filled, except near-white ones when the rule turns those into holes.
      // Background cells stay empty from the initial grid.
      empty[x][y] = rule.whiteHoles && IsNearWhite(p.paletteLab[p.label[x][y]]);
    }
  // Looking only right and up, plus two diagonals on request, meets each neighbouring pair once.
  std::vector<std::pair<int, int>> offsets = {{1, 0}, {0, 1}};
  if (rule.diagonal) offsets.insert(offsets.end(), {{1, 1}, {1, -1}});
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      if (!p.IsFigure(x, y)) continue;
      for (auto [dx, dy] : offsets) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= n || ny >= n || !p.IsFigure(nx, ny)) continue;
        const Lab& a = p.paletteLab[p.label[x][y]];
        const Lab& b = p.paletteLab[p.label[nx][ny]];
        if (DeltaE(a, b) <= rule.distinct) continue;
        // Of two clearly different colours, the lighter cell becomes the line, or the darker one
        // under darkSide. With lightness 80 beside 40, the 80 is emptied by default. Colours are
        // read from the picture and not from the grid, so earlier cuts do not affect later pairs.
        const bool firstLighter = a.l >= b.l;
        const bool lineOnFirst = rule.darkSide ? !firstLighter : firstLighter;
        if (lineOnFirst) empty[x][y] = true;
        else empty[nx][ny] = true;
      }
    }
  return empty;
}

// Share of lone cells in an n by n block, 3 of 100 giving 0.03. The block is copied out first so
// that cells across its border do not count as neighbours.
float BlockNoise(const SquareGrid& mask, int x0, int y0, int n) {
  SquareGrid b(n, std::vector<bool>(n));
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) b[x][y] = mask[x0 + x][y0 + y];
  int isolated = 0;
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) isolated += Isolated(b, x, y);
  return static_cast<float>(isolated) / static_cast<float>(n * n);
}

PaintingResult BuildPainting(const CellPicture& picture, const SectionLimits& limits) {
  PaintingResult out;
  out.size = picture.size;
  out.mask.assign(picture.size, std::vector<bool>(picture.size, true));
  out.passed = true;
  const int half = picture.size / 2;

  // Rules run on the whole picture before slicing, so lines along the border between two quadrants
  // are cut as well.
  std::vector<SquareGrid> masks;
  for (const auto& rule : CutRules()) masks.push_back(ApplyRule(picture, rule));

  for (PortraitSection s : SECTIONS) {
    const engine::Vector2Int o = Origin(s, picture.size);
    std::vector<std::vector<char>> figure(half, std::vector<char>(half));
    for (int x = 0; x < half; ++x)
      for (int y = 0; y < half; ++y) figure[x][y] = picture.IsFigure(o.x + x, o.y + y);

    SectionResult best;
    best.section = s;
    Attempt bestAttempt;
    int bestScore = std::numeric_limits<int>::max();
    std::string failures;
    for (size_t i = 0; i < masks.size(); ++i) {
      SquareGrid block(half, std::vector<bool>(half));
      for (int x = 0; x < half; ++x)
        for (int y = 0; y < half; ++y) block[x][y] = masks[i][o.x + x][o.y + y];
      Attempt a = SolveBlock(block, figure, limits);
      if (!a.passed) {
        if (failures.size() < 200) failures += CutRules()[i].name + ": " + a.failure + "; ";
        continue;
      }
      // A flip costs as much as three places in the rule list: rule 0 with two flips scores 6 and
      // loses to rule 3 with none, which scores 3.
      const int score = static_cast<int>(i) + 3 * a.flips;
      if (score < bestScore) {
        bestScore = score;
        bestAttempt = std::move(a);
        best.rule = CutRules()[i].name;
      }
      if (bestAttempt.flips == 0) break;  // later rules only score worse
    }
    if (bestAttempt.passed) {
      best.passed = true;
      best.fill = Fill(bestAttempt.block);
      best.depth = bestAttempt.depth;
      best.flips = bestAttempt.flips;
      // Quadrants do not overlap, so each writes only its own part. A failed one leaves its part
      // empty and marks the whole painting as not passed.
      for (int x = 0; x < half; ++x)
        for (int y = 0; y < half; ++y) out.mask[o.x + x][o.y + y] = bestAttempt.block[x][y];
      best.noise = BlockNoise(out.mask, o.x, o.y, half);
    } else {
      best.failure = failures;
      out.passed = false;
    }
    out.sections.push_back(best);
  }
  return out;
}

engine::Texture LowResPicture(const CellPicture& p, const SquareGrid& mask, engine::Color paper) {
  engine::Texture t(p.size, p.size);
  for (int x = 0; x < p.size; ++x)
    for (int y = 0; y < p.size; ++y) {
      const engine::Color c = p.IsFigure(x, y) ? p.palette[p.label[x][y]] : paper;
      // Solution squares become transparent and empty cells opaque, but both keep their RGB, so
      // the colour survives under zero alpha and ColourHash can check it.
      t.SetPixel(x, y, c.WithAlpha(mask[x][y] ? 1.f : 0.f));
    }
  return t;
}

}  // namespace content
