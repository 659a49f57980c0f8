#include "scenes/board_templates.h"


#include "core/game_board_full_screen_transitioner.h"
#include "core/gameboard_back_image.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/texture_image.h"
#include "scenes/board_art.h"
#include "scenes/board_clue_bands.h"
#include "scenes/board_focus_wash.h"
#include "scenes/clue_number_layout.h"
#include "scenes/full_screen_clue_hold.h"

namespace board_templates {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
namespace palette = board_palette;

constexpr int MARK_PIXELS = 75;
constexpr float NUMBER_FONT_SIZE = 46;     // 10 × 10 boards
constexpr float NUMBER_FONT_SIZE_15 = 34;  // every other width
constexpr float GRID_RADIUS = 16;  // the fill panel's and the grid picture's corners
constexpr float BAND_RADIUS = 24;  // the clue bands' corners
constexpr float WASH_INSET = 2;    // half the widest grid line, so a wash never covers one

struct Pictures {
  engine::SpritePtr grid5, grid10, grid15, square, cross, fill, paper;
  // Shapes of the grid and the two clue bands, for the focus strips.
  engine::TexturePtr gridMask, rowBandMask, columnBandMask;
};

// Made once per run and shared by every board. The three grid pictures are
// the bulk of the board's drawing and a board shows one of them: each is
// drawn when first shown.
const Pictures& Art() {
  static const Pictures art = [] {
    Pictures p;
    const int grid = static_cast<int>(GRID_SIZE);
    p.grid5 = board_art::GridPictureOnUse(5, grid);
    p.grid10 = board_art::GridPictureOnUse(10, grid);
    p.grid15 = board_art::GridPictureOnUse(15, grid);
    p.square = board_art::SquareMark(MARK_PIXELS);
    p.cross = board_art::CrossMark(MARK_PIXELS);
    p.fill = board_art::RoundedPanel(GRID_RADIUS, palette::SURFACE);
    p.paper = board_art::PaperBackground();
    p.gridMask = board_art::RoundedMask(grid, grid, GRID_RADIUS);
    p.rowBandMask = board_art::RoundedMask(static_cast<int>(HINT_SIZE * GRID_SIZE), grid, BAND_RADIUS);
    p.columnBandMask = board_art::RoundedMask(grid, static_cast<int>(COLUMN_BAND_HEIGHT), BAND_RADIUS);
    return p;
  }();
  return art;
}

// A focus strip over an area, shown by BoardFocusWash while a finger is down.
engine::TextureImage* AddWashStrip(Node* area, const char* name, const engine::TexturePtr& mask) {
  Node* n = Node::Create(name, area);
  n->rect.Stretch();
  auto* strip = n->AddComponent<engine::TextureImage>();
  strip->texture = mask;
  strip->color = palette::TEAL_WASH;
  strip->raycastTarget = false;
  n->SetActive(false);
  return strip;
}

engine::Image* AddPicture(Node* n, const engine::SpritePtr& sprite, Color color = Color::White()) {
  auto* image = n->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->color = color;
  image->raycastTarget = false;
  return image;
}

engine::Template<engine::Label> NumberTemplate() {
  return engine::Template<engine::Label>([](Node* parent) {
    Node* n = Node::Create("Number", parent);
    auto* label = n->AddComponent<engine::Label>();
    label->fontSize = NUMBER_FONT_SIZE;
    label->bold = true;
    label->color = palette::INK;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->wrap = false;
    label->richText = false;
    // The widget's ClueNumberLayout sizes it for the board (46 on 10 × 10, 34 on 15 × 15).
    return label;
  });
}

RowHint* MakeClue(Node* parent, bool column) {
  Node* n = Node::Create(column ? "ColumnClue" : "RowClue", parent);
  n->rect.pivot = column ? Vector2{0.5f, 0} : Vector2{0.5f, 0.5f};
  // Invisible until a completed line pulses it. A column's reaches up to the
  // top of its band, which is deeper than the widget.
  engine::Image* background = nullptr;
  if (column) {
    Node* pulse = Node::Create("Pulse", n);
    pulse->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    pulse->rect.anchorMin = {0, 0};
    pulse->rect.anchorMax = {1, 1};
    pulse->rect.pivot = {0.5f, 0};
    pulse->rect.sizeDelta = {0, COLUMN_BAND_HEIGHT - HINT_SIZE * GRID_SIZE};
    background = AddPicture(pulse, nullptr, palette::TEAL_TINT.WithAlpha(0));
  } else {
    background = AddPicture(n, nullptr, palette::TEAL_TINT.WithAlpha(0));
  }
  auto* hint = n->AddComponent<RowHint>();
  auto* numbers = n->AddComponent<ClueNumberLayout>();
  numbers->column = column;
  numbers->numberSize10x10 = NUMBER_FONT_SIZE;
  numbers->numberSize15x15 = NUMBER_FONT_SIZE_15;
  numbers->columnRoom = COLUMN_BAND_HEIGHT;
  hint->numberTemplate = NumberTemplate();
  hint->background = background;
  hint->completedTextColor = palette::DONE;
  hint->completedTextRegular = true;
  hint->animationColor = palette::TEAL_TINT;
  // Tall enough for 46 and 34 high figures, wide enough for two of them.
  hint->textSize10x10 = column ? Vector2{75, 63} : Vector2{54, 63};
  hint->textSize15x15 = column ? Vector2{50, 47} : Vector2{40, 47};
  return hint;
}

}  // namespace

engine::Template<BoardSquare> SquareTemplate() {
  return engine::Template<BoardSquare>([](Node* parent) {
    Node* n = Node::Create("Square", parent);
    n->rect.anchorMin = n->rect.anchorMax = {0, 0};
    // One node a square, drawing two layers: the board's 225 squares are
    // most of what every frame walks. The wrong-guess wash lies under the
    // mark and inside the grid lines.
    engine::Image* wash = AddPicture(n, nullptr, palette::RED_TINT.WithAlpha(0));
    wash->inset = WASH_INSET;
    engine::Image* image = AddPicture(n, nullptr, Color::Clear());
    image->raycastTarget = true;  // unrevealed squares are transparent but take presses
    auto* square = n->AddComponent<BoardSquare>();
    square->image = image;
    square->wrongColor = palette::RED;
    square->wrongWash = wash;
    square->wrongWashColor = palette::RED_TINT;
    square->squareMark = Art().square;
    square->crossMark = Art().cross;
    square->squareColor = palette::INK;
    square->squareAnimColor = palette::TEAL;
    square->crossColor = palette::CROSS;
    square->safeSpacePercentage = 0.2f;
    return square;
  });
}

engine::Template<RowHint> ColumnClueTemplate() {
  return engine::Template<RowHint>([](Node* parent) { return MakeClue(parent, true); });
}

engine::Template<RowHint> RowClueTemplate() {
  return engine::Template<RowHint>([](Node* parent) { return MakeClue(parent, false); });
}

namespace {

// A clue area beside the grid: its fade group, the band behind the numbers,
// the wash of the line under the finger and the node the clues go into.
struct ClueArea {
  Node* area = nullptr;
  engine::FadeGroup* group = nullptr;
  engine::Image* band = nullptr;
  engine::TextureImage* wash = nullptr;
  Node* clues = nullptr;
};

// `place` sets the area's rectangle against the grid before its parts are added.
template <typename Place>
ClueArea BuildClueArea(Node* root, const char* name, const engine::TexturePtr& washMask, Place place) {
  ClueArea out;
  out.area = Node::Create(name, root);
  place(out.area->rect);
  out.group = out.area->AddComponent<engine::FadeGroup>();
  Node* bandNode = Node::Create("Band", out.area);
  bandNode->rect.Stretch();
  out.band = AddPicture(bandNode, nullptr);
  out.wash = AddWashStrip(out.area, "Wash", washMask);
  out.clues = Node::Create("Clues", out.area);
  out.clues->rect.Stretch();
  return out;
}

// The picture behind the squares that lights the line in play, in the colours of the guess mode.
GameboardBackImage* BuildBackImage(Node* root) {
  Node* backNode = Node::Create("BackImage", root);
  backNode->rect.Stretch();
  auto* backPicture = backNode->AddComponent<engine::TextureImage>();
  backPicture->raycastTarget = false;
  backPicture->color = Color::Clear();  // nothing to show before the first level
  auto* back = backNode->AddComponent<GameboardBackImage>();
  back->image = backPicture;
  back->color = engine::Gradient::FromColors({{0, palette::TEAL_TINT.WithAlpha(0)},
                               {0.25f, palette::TEAL_TINT},
                               {1, palette::TEAL_TINT.WithAlpha(0)}});
  back->squareModeColor = engine::Gradient::FromColors({{0, palette::INK.WithAlpha(0)},
                                         {0.3f, palette::INK.WithAlpha(0.06f)},
                                         {1, palette::INK.WithAlpha(0)}});
  back->crossModeColor = engine::Gradient::FromColors({{0, palette::CROSS.WithAlpha(0)},
                                        {0.3f, palette::CROSS.WithAlpha(0.14f)},
                                        {1, palette::CROSS.WithAlpha(0)}});
  return back;
}

// The full-screen view, the clue hold that opens it, and the clue bands.
GameBoardFullScreenTransitioner* AddViewComponents(Node* root, const ClueArea& rows, const ClueArea& columns) {
  auto* transitioner = root->AddComponent<GameBoardFullScreenTransitioner>();
  transitioner->hHintGroup = rows.group;
  transitioner->vHintGroup = columns.group;
  transitioner->defaultAnchoredPosition = {GRID_OFFSET_X, GRID_OFFSET_Y};
  transitioner->fullScreenAnchoredPosition = {0, -40};
  transitioner->fullScreenScale = {1.2524f, 1.2524f};

  auto* hold = root->AddComponent<FullScreenClueHold>();
  hold->transitioner = transitioner;
  hold->areas = {engine::Ref<Node>(rows.area), engine::Ref<Node>(columns.area)};

  auto* bands = root->AddComponent<BoardClueBands>();
  bands->rowBand = rows.band;
  bands->columnBand = columns.band;
  bands->radius = BAND_RADIUS;
  return transitioner;
}

}  // namespace

GameBoard* BuildBoard(Node* parent) {
  const Pictures& art = Art();
  const float clueDepth = HINT_SIZE * GRID_SIZE;

  // The board's rectangle is the grid; the clue areas hang outside it so the
  // full-screen view scales everything about the grid's centre.
  Node* root = Node::Create("GameBoard", parent);
  root->SetActive(false);  // wired completely before it wakes
  root->rect.Place({0.5f, 0.5f}, {GRID_OFFSET_X, GRID_OFFSET_Y}, {GRID_SIZE, GRID_SIZE});

  const ClueArea rows = BuildClueArea(root, "RowClues", art.rowBandMask, [&](engine::LayoutRect& r) {
    r.Place({0, 0.5f}, {-(CLUE_GAP + clueDepth / 2), 0}, {clueDepth, GRID_SIZE});
  });
  const ClueArea columns = BuildClueArea(root, "ColumnClues", art.columnBandMask, [](engine::LayoutRect& r) {
    r.Place({0.5f, 1}, {0, CLUE_GAP}, {GRID_SIZE, COLUMN_BAND_HEIGHT}, {0.5f, 0});
  });

  Node* fill = Node::Create("Fill", root);
  fill->rect.Stretch();
  AddPicture(fill, art.fill)->type = engine::Image::Type::Sliced;

  // Under the line flashes, the grid lines and the squares.
  Node* focusNode = Node::Create("Focus", root);
  focusNode->rect.Stretch();
  engine::TextureImage* focusRow = AddWashStrip(focusNode, "Row", art.gridMask);
  engine::TextureImage* focusColumn = AddWashStrip(focusNode, "Column", art.gridMask);

  GameboardBackImage* back = BuildBackImage(root);

  Node* gridNode = Node::Create("Grid", root);
  gridNode->rect.Stretch();
  engine::Image* grid = AddPicture(gridNode, art.grid10);

  Node* squares = Node::Create("Squares", root);
  squares->rect.Stretch();

  GameBoardFullScreenTransitioner* transitioner = AddViewComponents(root, rows, columns);

  auto* board = root->AddComponent<GameBoard>();
  auto* focus = root->AddComponent<BoardFocusWash>();
  focus->board = board;
  focus->gridRow = focusRow;
  focus->gridColumn = focusColumn;
  focus->rowClue = rows.wash;
  focus->columnClue = columns.wash;
  board->background5 = art.grid5;
  board->background10 = art.grid10;
  board->background15 = art.grid15;
  board->hintSize = HINT_SIZE;
  board->squareTemplate = SquareTemplate();
  board->squaresParent = squares;
  board->boardImage = grid;
  board->backImage = back;
  board->columnHintTemplate = ColumnClueTemplate();
  board->columnHintsParent = columns.clues;
  board->rowHintTemplate = RowClueTemplate();
  board->rowHintsParent = rows.clues;
  board->fullScreenTransitioner = transitioner;

  root->SetActive(true);
  return board;
}

GameBoard* BuildBoardScreen() {
  Node* canvasNode = Node::Create("Canvas");
  canvasNode->AddComponent<engine::Canvas>();
  Node* paper = Node::Create("Paper", canvasNode);
  paper->rect.Stretch();
  AddPicture(paper, Art().paper);
  return BuildBoard(canvasNode);
}

}  // namespace board_templates
