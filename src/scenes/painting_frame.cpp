/*
 * Stacks shadow, wood, mat and painting square as nested nodes, later siblings over earlier ones,
 * and hands back pointers to the parts that change afterwards. Build starts with a 20 × 20 grid,
 * and ShowGrid swaps in another size once the real picture is known. ShowGrid keeps a cache that
 * calls GridPicture for a new size, and GridPicture leaves the pixel work to GridPixels.
 */
#include "scenes/painting_frame.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/texture_image.h"
#include "progress/complete_portrait.h"
#include "scenes/game_ui_kit.h"

namespace painting_frame {

namespace {

using engine::Color;
using engine::Node;

constexpr Color UNSOLVED = Color::Hex(0xECE6DB);
constexpr Color GRID_LINE = Color::Hex(0xDDD5C8);
constexpr Color MAT = Color::Hex(0xFAF6EE);
// A 20-cell grid is 320 pixels wide, so at the default 640 units each pixel covers exactly 2 units
// and the lines keep an even width.
constexpr int PIXELS_PER_CELL = 16;

engine::Image* Rounded(Node* node, std::string_view shape, float radius, Color color) {
  return game_ui::AddImage(node, game_ui::Sliced(shape, radius, radius, radius, radius), color);
}

std::vector<engine::Color32> GridPixels(int w, int h) {
  auto texture = std::make_shared<engine::Texture>(w, h, UNSOLVED);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // One pixel on each side of a cell line, so neighbouring cells share a two-pixel line.
      const int cx = x % PIXELS_PER_CELL, cy = y % PIXELS_PER_CELL;
      const bool line = cx == 0 || cx == PIXELS_PER_CELL - 1 || cy == 0 || cy == PIXELS_PER_CELL - 1;
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      // The outermost ring of pixels stays paper, since Build puts its own edge around the
      // painting. With two cells w is 32: the line falls on x = 15 and 16, while 0 and 31 are left
      // out.
      if (line && !edge) texture->SetPixel(x, y, GRID_LINE);
    }
  return texture->Pixels32();
}

}  // namespace

engine::TexturePtr GridPicture(int width, int height) {
  const int w = width * PIXELS_PER_CELL, h = height * PIXELS_PER_CELL;
  // Drawn when first shown (the menu's frame and the gallery's share them;
  // a frame built behind another screen costs nothing).
  auto texture = engine::Texture::OnFirstUse(w, h, [w, h] { return GridPixels(w, h); });
  texture->name = "Painting grid";
  texture->filterMode = engine::FilterMode::Point;
  texture->Apply();
  return texture;
}

void ShowGrid(engine::TextureImage* grid, int width, int height) {
  // A size of zero or less leaves the former picture in place.
  if (!grid || width <= 0 || height <= 0) return;
  static std::map<std::pair<int, int>, engine::TexturePtr> made;
  // A new size gets an empty slot here, which the reference lets the next line fill. The key is
  // ordered, so 20 × 30 and 30 × 20 are separate pictures.
  engine::TexturePtr& picture = made[{width, height}];
  if (!picture) picture = GridPicture(width, height);
  grid->texture = picture;
}

PaintingFrame Build(Node* parent, const char* name, engine::Vector2 anchor, engine::Vector2 position,
                    const Style& style) {
  PaintingFrame frame;
  frame.root = game_ui::Place(parent, name, anchor, position, {style.frameSize, style.frameSize});

  // The raised card's baked shadow, its face hidden under the wood.
  game_ui::ShapedPicture(frame.root, "Shadow", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);

  Node* woodEdge = Node::Create("Wood", frame.root);
  woodEdge->rect.Stretch();
  Rounded(woodEdge, "shape-rounded-12", 12, style.woodEdge);
  Node* wood = Node::Create("Face", woodEdge);
  // The inset of 3 leaves a rim of the darker edge colour visible around the face.
  wood->rect.Stretch(3, 3, 3, 3);
  Rounded(wood, "shape-rounded-12", 10, style.wood);

  Node* mat = Node::Create("Mat", frame.root);
  mat->rect.Stretch(style.border, style.border, style.border, style.border);
  game_ui::AddImage(mat, nullptr, MAT);

  // With the default style the mat is 788 - 2 × 30 = 728 wide, leaving 44 on each side of the
  // painting. This square takes the inner 2 of them as an outline.
  Node* edge = game_ui::Place(mat, "Edge", {0.5f, 0.5f}, {0, 0}, {style.paintingSize + 4, style.paintingSize + 4});
  game_ui::AddImage(edge, nullptr, GRID_LINE);

  frame.painting = game_ui::Place(mat, "Painting", {0.5f, 0.5f}, {0, 0}, {style.paintingSize, style.paintingSize});
  Node* gridNode = Node::Create("Grid", frame.painting);
  gridNode->rect.Stretch();
  frame.grid = gridNode->AddComponent<engine::TextureImage>();
  frame.grid->raycastTarget = false;
  ShowGrid(frame.grid, 20, 20);

  Node* lowRes = Node::Create("Portrait", frame.painting);
  lowRes->rect.Stretch();
  auto* lowResImage = lowRes->AddComponent<engine::TextureImage>();
  lowResImage->raycastTarget = false;
  // Both picture layers start transparent, so the grid beneath shows until they are given a
  // colour.
  lowResImage->color = Color::Clear();

  Node* highRes = Node::Create("HighRes", frame.painting);
  highRes->rect.Stretch();
  frame.highRes = highRes->AddComponent<engine::TextureImage>();
  frame.highRes->raycastTarget = false;
  frame.highRes->color = Color::Clear();

  frame.portrait = lowRes->AddComponent<CompletePortrait>();
  frame.portrait->image = lowResImage;
  frame.portrait->highResImage = frame.highRes;
  return frame;
}

}  // namespace painting_frame
