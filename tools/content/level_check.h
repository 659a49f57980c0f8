#pragma once
// The content check: reads a shipped level picture exactly as the game does
// (LevelReader) and proves each section a fair puzzle with the line solver.
// Shared by the level_checker tool and the content tests.
#include <optional>
#include <string>
#include <vector>

#include "engine/texture.h"
#include "helpers/game_types.h"

namespace content {

inline constexpr float MIN_FILL = 0.30f;
inline constexpr float MAX_FILL = 0.70f;

struct SectionCheck {
  PortraitSection section = PortraitSection::None;
  int width = 0, height = 0;
  int squares = 0;         // solution squares
  float fill = 0;          // their share of the cells
  bool unique = false;     // line logic alone decides every cell
  bool contradiction = false;
  int depth = 0;           // rounds of line deduction needed
  bool fillInBounds() const { return fill >= MIN_FILL && fill <= MAX_FILL; }
};

// One quadrant, read with LevelReader::GetLevelFromTexture2D(picture, section).
SectionCheck CheckSection(const engine::Texture& picture, PortraitSection section);
// The whole picture (the tutorial puzzle).
SectionCheck CheckWhole(const engine::Texture& picture);
// The four quadrants in play order.
std::vector<SectionCheck> CheckPainting(const engine::Texture& picture);

// A level-images descriptor (assets/Levels/<path>.json): resource names of its pictures.
struct LevelDescriptor {
  std::string lowRes, highRes, icon, background;
};
std::optional<LevelDescriptor> ParseLevelDescriptor(const std::string& json, std::string* error);

// 64-bit FNV-1a over the RGB bytes of every pixel, bottom row first: proves
// that no step cleared or premultiplied the colour of transparent cells.
std::string ColourHash(const engine::Texture& picture);

const char* SectionName(PortraitSection s);

}  // namespace content
