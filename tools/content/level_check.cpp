/*
 * Turns a level picture into row and column clues, lets the line solver work from those clues
 * alone, and compares the finished grid with the picture. The public checks differ only in the
 * area they read; all of them end in the same private Check. Alongside stand a parser for level
 * descriptors and a hash of picture colours. Nothing here keeps state between calls.
 */
#include "level_check.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/level_reader.h"
#include "core/line_solver.h"

namespace content {

namespace {

SectionCheck Check(const Level& level, PortraitSection section) {
  SectionCheck c;
  c.section = section;
  c.width = level.size.x;
  c.height = level.size.y;
  c.squares = LevelReader::GetSquareCount(level);
  const int cells = c.width * c.height;
  // An area without cells gets fill 0, which avoids the division by zero and falls below MIN_FILL.
  c.fill = cells ? static_cast<float>(c.squares) / static_cast<float>(cells) : 0.f;
  // Only the clues go in, so the solver cannot lean on the picture it is compared with below.
  const auto r = LineSolver::Solve(LevelReader::GetRowsHints(level), LevelReader::GetColumnsHints(level));
  c.unique = r.solved;
  c.contradiction = r.contradiction;
  c.depth = r.rounds;
  // The solver only ever deduces what the clues force, so a finished grid is
  // the picture; check anyway, since this is what ships.
  if (c.unique)
    for (int x = 0; x < c.width; ++x)
      for (int y = 0; y < c.height; ++y)
        if ((r.cells[x][y] == LineCell::Empty) != level.emptyCells[x][y]) c.unique = false;
  return c;
}

}  // namespace

SectionCheck CheckSection(const engine::Texture& picture, PortraitSection section) {
  return Check(LevelReader::GetLevelFromTexture2D(picture, section), section);
}

SectionCheck CheckWhole(const engine::Texture& picture) {
  return Check(LevelReader::GetLevelFromTexture2D(picture), PortraitSection::All);
}

std::vector<SectionCheck> CheckPainting(const engine::Texture& picture) {
  std::vector<SectionCheck> out;
  for (PortraitSection s : {PortraitSection::LowerLeft, PortraitSection::UpperLeft, PortraitSection::UpperRight,
                            PortraitSection::LowerRight})
    out.push_back(CheckSection(picture, s));
  return out;
}

std::optional<LevelDescriptor> ParseLevelDescriptor(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<LevelDescriptor> {
    if (error) *error = why;
    return std::nullopt;
  };
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // line turns into an error message.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
  if (json.value("type", "") != "LevelImagesReference") return fail("type is not LevelImagesReference");
  LevelDescriptor d;
  // Pairs each key with a pointer to its field, so the loop fills the descriptor in place and the
  // error names the first key that is missing or not a string.
  for (auto [key, field] : {std::pair{"lowRes", &d.lowRes}, std::pair{"highRes", &d.highRes},
                            std::pair{"icon", &d.icon}, std::pair{"background", &d.background}}) {
    if (!json.contains(key) || !json[key].is_string()) return fail(std::string("missing ") + key);
    *field = json[key].get<std::string>();
  }
  return d;
}

std::string ColourHash(const engine::Texture& picture) {
  uint64_t h = 1469598103934665603ull;
  auto add = [&](float f) {
    // Rounds a channel to its nearest byte, so 0.5 gives 127.5 and then 128. Alpha is left out on
    // purpose: pictures differing only in their solution squares share a hash.
    h ^= static_cast<uint64_t>(std::lround(f * 255.f) & 0xff);
    h *= 1099511628211ull;
  };
  for (const auto& p : picture.GetPixels()) {
    add(p.r);
    add(p.g);
    add(p.b);
  }
  // Sixteen zero-padded hex digits and the terminating null.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
  return buffer;
}

const char* SectionName(PortraitSection s) {
  switch (s) {
    case PortraitSection::LowerLeft: return "LowerLeft";
    case PortraitSection::UpperLeft: return "UpperLeft";
    case PortraitSection::UpperRight: return "UpperRight";
    case PortraitSection::LowerRight: return "LowerRight";
    case PortraitSection::All: return "All";
    default: return "None";
  }
}

}  // namespace content
