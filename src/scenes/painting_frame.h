#pragma once
// A framed painting for the menu and the completion screen: a wooden frame
// with a soft shadow, a mat, the grid of the quadrants still to solve, the
// low-resolution painting (a CompletePortrait) and above it the
// high-resolution painting that emerges when the painting is complete.
#include "engine/math.h"
#include "engine/texture.h"

class CompletePortrait;

namespace engine {
class Node;
class TextureImage;
}  // namespace engine

namespace painting_frame {

struct Style {
  float frameSize = 788;   // outer size of the wood
  float border = 30;       // width of the wood
  float paintingSize = 640;
  engine::Color wood = engine::Color::Hex(0x5E4334);
  engine::Color woodEdge = engine::Color::Hex(0x4C362A);
};

struct PaintingFrame {
  engine::Node* root = nullptr;
  // The painting's square, in its own units from the lower-left corner.
  engine::Node* painting = nullptr;
  engine::TextureImage* grid = nullptr;
  CompletePortrait* portrait = nullptr;
  engine::TextureImage* highRes = nullptr;
};

// Centred at `position` of the parent's anchor point.
PaintingFrame Build(engine::Node* parent, const char* name, engine::Vector2 anchor, engine::Vector2 position,
                    const Style& style);

// The grid of a `width` by `height` painting: unsolved paper cells with thin
// lines, drawn in whole pixels per cell and shown unsmoothed so it stays crisp.
engine::TexturePtr GridPicture(int width, int height);
// Shows the grid of that size in `grid` (made once per size and kept).
void ShowGrid(engine::TextureImage* grid, int width, int height);

}  // namespace painting_frame
