#pragma once
// The board's pictures, drawn in code so they stay crisp at the sizes the
// board uses: the grid with its thicker rule every five cells, the filled
// tile and the cross of a square, the clue bands with their alternating
// five-line blocks, and rounded panels. Colours are the game's palette.
#include "engine/math.h"
#include "engine/texture.h"

namespace board_palette {
constexpr engine::Color PAPER_TOP = engine::Color::Hex(0xF7F3EC);
constexpr engine::Color PAPER_BOTTOM = engine::Color::Hex(0xF1EBE1);
constexpr engine::Color SURFACE = engine::Color::Hex(0xFFFCF7);
constexpr engine::Color SURFACE_2 = engine::Color::Hex(0xF7F2E9);
constexpr engine::Color LINE = engine::Color::Hex(0xDDD5C8);
constexpr engine::Color RULE = engine::Color::Hex(0x8A8275);
constexpr engine::Color INK = engine::Color::Hex(0x272838);
constexpr engine::Color INK_2 = engine::Color::Hex(0x5D5A66);
constexpr engine::Color DONE = engine::Color::Hex(0x8F887B);
constexpr engine::Color CROSS = engine::Color::Hex(0x968E81);
constexpr engine::Color TEAL = engine::Color::Hex(0x1F6B66);
constexpr engine::Color TEAL_TINT = engine::Color::Hex(0xDCEDE9);
constexpr engine::Color TEAL_WASH = engine::Color::Hex(0xEEF5F2);
constexpr engine::Color RED = engine::Color::Hex(0xD9493A);
constexpr engine::Color RED_TINT = engine::Color::Hex(0xF9DDD8);
}  // namespace board_palette

namespace board_art {

// Grid lines over a transparent board of `cells` by `cells`, `pixels` square:
// thin lines between cells, a rule every five cells and around, rounded corners.
engine::SpritePtr GridPicture(int cells, int pixels);
// The same picture, drawn when first shown: a board uses one of the three sizes.
engine::SpritePtr GridPictureOnUse(int cells, int pixels);
// White filled tile (inset 6 %, corners 10 % of the cell), tinted by the square's colour.
engine::SpritePtr SquareMark(int pixels);
// White cross of two round strokes, tinted by the cross colour.
engine::SpritePtr CrossMark(int pixels);
// A clue band beside `cells` lines: rounded, alternating surface colours per five lines.
// Rows run along y (blocks counted from the top), columns along x (from the left).
engine::SpritePtr ClueBand(int cells, bool rows, int width, int height, float radius);
// White with the coverage of a rounded rectangle as alpha, `width` by `height`:
// tinted and shown in part (uvRect), it keeps the rounded corners of what it lies on.
engine::TexturePtr RoundedMask(int width, int height, float radius);
// A rounded rectangle in one colour, nine-sliced so it stretches to any size.
engine::SpritePtr RoundedPanel(float radius, engine::Color color);
// The paper background: a soft vertical gradient.
engine::SpritePtr PaperBackground();

}  // namespace board_art
