#pragma once
// Which cells of a painting are filled: a cut-paper reading of the art. The
// figure is filled; one-cell lines stay empty on the lighter side of every
// boundary between clearly different colours, and near-white highlights stay
// empty too. Each section picks the first few-variant rule that makes it a
// fair puzzle (fill share in bounds, one solution by line logic alone), if
// need be after flipping the few cells the line solver cannot decide.
#include <string>
#include <vector>

#include "cell_picture.h"
#include "core/level.h"
#include "engine/math.h"
#include "helpers/game_types.h"

namespace content {

struct CutRule {
  std::string name;
  float distinct;   // colours further apart than this (delta E) get a line between them
  bool whiteHoles;  // near-white cells stay empty
  bool darkSide;    // the line goes on the darker side instead
  bool diagonal;    // boundaries across corners count too
};

// In order of preference.
const std::vector<CutRule>& CutRules();

// [x][y], true where the cell stays empty (as Level::squares).
SquareGrid ApplyRule(const CellPicture& picture, const CutRule& rule);

struct SectionLimits {
  float minFill = 0.30f;
  float maxFill = 0.70f;
  int maxFlips = 4;
};

struct SectionResult {
  PortraitSection section = PortraitSection::None;
  bool passed = false;
  std::string rule;  // name of the rule used (empty when none passed)
  float fill = 0;    // share of solution squares
  int depth = 0;     // rounds of line deduction needed
  int flips = 0;     // cells changed from the rule so the solver finishes
  float noise = 0;   // share of cells unlike all four neighbours
  std::string failure;
};

struct PaintingResult {
  int size = 0;
  bool passed = false;
  SquareGrid mask;  // the chosen cells, all sections together
  std::vector<SectionResult> sections;  // LowerLeft, UpperLeft, UpperRight, LowerRight
};

PaintingResult BuildPainting(const CellPicture& picture, const SectionLimits& limits);

// Share of cells of an n by n block at (x0, y0) that differ from every
// orthogonal neighbour inside the block: isolated specks read as noise.
float BlockNoise(const SquareGrid& mask, int x0, int y0, int n);

// The level picture: colour of every cell (paper where the art is absent),
// alpha 0 on solution squares and 1 elsewhere.
engine::Texture LowResPicture(const CellPicture& picture, const SquareGrid& mask, engine::Color paper);

}  // namespace content
