/*
 * Turns a flat list of colours into the two [x][y] grids of a puzzle, starting from all cells
 * empty and white so that missing pixels keep those values.
 */
#include "core/level.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

Level::Level(int width, int height, const std::vector<engine::Color>& source) {
  // A negative side would become a huge size_t in the assigns below.
  width = std::max(0, width);
  height = std::max(0, height);
  size = {width, height};
  emptyCells.assign(static_cast<size_t>(width), std::vector<bool>(static_cast<size_t>(height), true));
  pixels.assign(static_cast<size_t>(width), std::vector<engine::Color>(static_cast<size_t>(height), engine::Color::White()));

  const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (source.size() < needed) {
    // A short pixel block would otherwise read past its end; the missing cells stay empty.
    engine::Log::Error("Level picture has " + std::to_string(source.size()) + " pixels, expected " +
                       std::to_string(needed) + "; missing cells are left empty");
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // With a width of 3, the cell x = 2, y = 1 reads source[1 * 3 + 2], the sixth colour.
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      if (i >= source.size()) continue;
      const engine::Color& c = source[i];
      emptyCells[x][y] = c.a > 0;
      pixels[x][y] = c.WithAlpha(1);
    }
  }
}
