/*
 * Builds the tutorial scene: a welcome page, the board with its instruction card and stage bar,
 * the completion screen, and the OnboardingManager that runs them. Build prepares the whole
 * tutorial up front: for every stage it makes a card and a set of tints, veils, outlines and a
 * hand, inactive at first, and lists them in the manager's indicators. The manager's node stays
 * inactive until its fields are set. After that, control runs through callbacks: Start, Skip and
 * Continue call into the manager, and its onStageChanged recolours the stage bar. The handlers
 * hold Refs, because they outlive Build.
 */
#include "scenes/onboarding_scene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/game_board.h"
#include "core/game_board_full_screen_transitioner.h"
#include "core/game_manager.h"
#include "core/gameboard_guess_mode_toggle.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_image.h"
#include "galleries/asset_loader.h"
#include "helpers/game_debug.h"
#include "localization/text_translation.h"
#include "localization/translation_manager.h"
#include "progress/complete_portrait_ui.h"
#include "progress/onboarding_hand.h"
#include "progress/onboarding_manager.h"
#include "progress/result_image.h"
#include "scenes/board_art.h"
#include "scenes/board_templates.h"
#include "scenes/game_scene.h"
#include "scenes/game_ui_kit.h"
#include "scenes/portrait_completion_screen.h"
#include "scenes/tutorial_art.h"
#include "ui/framerate_manager.h"
#include "ui/sfx.h"

namespace onboarding_scene {

namespace {

using engine::Color;
using engine::Node;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector2Int;
using game_ui::AddIcon;
using game_ui::AddImage;
using game_ui::AddLabel;
using game_ui::Place;
namespace palette = game_ui::palette;

constexpr Color TEAL_TINT = Color::Hex(0xDCEDE9);

// Layout, reference units from the top of the screen unless said otherwise.
constexpr float TOP_BAR_Y = -179;
constexpr float STAGE_BAR_Y = -278;
constexpr float STEP_TEXT_Y = -326;
constexpr float CARD_TOP = -372;
constexpr float CARD_HEIGHT = 262;
constexpr float PILL_WIDTH = 72, PILL_HEIGHT = 18, PILL_GAP = 12;
// The 5 × 5 board is the game's board drawn at 88 %, so the card, the clues
// and the switch all fit above the controls.
constexpr float BOARD_SCALE = 0.88f;
// Given as seen on screen, after scaling; TutorialBoard divides by BOARD_SCALE to get the board's
// own position.
constexpr Vector2 BOARD_CENTRE{110, -262};  // the grid's centre from the screen's, on screen
constexpr float GRID = board_templates::GRID_SIZE;
constexpr float CLUE_DEPTH = board_templates::HINT_SIZE * board_templates::GRID_SIZE;
constexpr float CLUE_GAP = board_templates::CLUE_GAP;
constexpr float OUTLINE = 6, OUTLINE_RADIUS = 24;
constexpr float HAND = 200;
constexpr float FADE_TIME = 0.4f;
constexpr float SWITCH_Y = 236;  // centre, from the bottom (the game's controls line)
constexpr float SWITCH_HALF = 112;

// What each stage shows beside its board indicators.
struct StageText {
  const char* title;
  const char* body;
  // Also read as data: BoardIndicators compares it with "icon-mode-square" to choose which half of
  // the switch the hand points at, so a new picture for a switch stage can move the hand.
  const char* icon;
};
// Indexed by stage number, so the order must match the manager's default stages. The array type
// refuses a surplus entry at compile time, but leaving one out would give null pointers that the
// card would then use.
constexpr std::array<StageText, OnboardingManager::STAGE_COUNT> TEXTS = {{
    {"Pick what a tap does", "This switch sets what a tap on a square does. Tap it to fill squares.", "icon-mode-square"},
    {"Fill the top row", "Row 1 needs 5 filled squares: fill the whole row.", "icon-mode-square"},
    {"A run of four", "The 4 means four filled squares side by side. Fill the first four of row 2.", "icon-mode-square"},
    {"Two runs of two", "2 2 means two runs of two, with a gap between them. Fill both runs.", "icon-mode-square"},
    {"One, then three", "1 3: one filled square, a gap, then three in a row.", "icon-mode-square"},
    {"Now the empty squares", "Squares that stay empty get a cross. Tap the switch to cross squares out.", "icon-mode-cross"},
    {"Cross out the rest", "Every clue around these squares is used up: mark each with a cross.", "icon-mode-cross"},
    {"Back to filling", "Tap the switch again to fill squares.", "icon-mode-square"},
    {"The last square", "Row 5 needs one filled square. Fill it to finish the picture.", "icon-mode-square"},
}};

// Translation ids count stages from 0: kind "title" and stage 3 give "onboarding-title-3".
std::string StageId(const char* kind, int stage) { return "onboarding-" + std::string(kind) + "-" + std::to_string(stage); }

engine::Label* Text(Node* parent, const char* name, const std::string& id, const std::string& english, float size,
                    bool bold, Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
  engine::Label* label = AddLabel(parent, name, english, size, bold, color, alignment);
  if (!id.empty()) label->node()->AddComponent<TextTranslation>(id);
  return label;
}

engine::Image* Panel(Node* node, float radius, Color color) {
  engine::Image* image = AddImage(node, board_art::RoundedPanel(radius, color));
  image->type = engine::Image::Type::Sliced;
  return image;
}

engine::Image* Outline(Node* node, Color color) {
  engine::Image* image = AddImage(node, tutorial_art::RoundedOutline(OUTLINE_RADIUS, OUTLINE), color);
  image->type = engine::Image::Type::Sliced;
  return image;
}

// Fades its group in each time it is enabled: the overlay before a scene change.
class FadeInOnEnable : public engine::Component {
 public:
  engine::Ref<engine::FadeGroup> group;
  float time = FADE_TIME;

 protected:
  void OnEnable() override {
    // Cleared before the routine starts, so a second enabling begins from nothing rather than from
    // the full alpha of the last fade.
    if (auto* g = group.Get()) g->alpha = 0;
    StartRoutine(Fade());
  }

 private:
  // Raises alpha linearly from 0 to 1 over `time`, one step a frame. Unscaled time keeps it moving
  // when the game's time is scaled or halted. With 0.4 seconds, a frame of 0.1 adds 0.25; the sum
  // is capped at 1, which also ends the loop.
  engine::Routine Fade() {
    float t = 0;
    while (t < 1) {
      t = std::min(1.f, t + engine::Time::unscaledDeltaTime() / time);
      if (auto* g = group.Get()) g->alpha = t;
      co_await engine::NextFrame{};
    }
  }
};

// --- the board's indicators --------------------------------------------------

struct BoardParts {
  GameBoard* board = nullptr;
  Node* root = nullptr;       // the grid's rectangle
  Node* rowArea = nullptr;    // the row clues, left of the grid
  Node* columnArea = nullptr; // the column clues, above it
  // Two layers as large as the grid: tints go into the first, which sits behind the grid lines,
  // and veils, outlines and the hand into the second, which sits in front.
  Node* underSquares = nullptr;
  Node* overSquares = nullptr;
};

// A 5 × 5 picture of paper at half strength over the cells not in play.
Node* GridVeil(Node* parent, const char* name, const std::array<std::array<bool, 5>, 5>& veiled) {
  // One pixel per cell, indexed by the cell's own x and y. Point filtering keeps the edge between
  // a veiled and a clear cell sharp when five pixels are stretched over the grid.
  auto texture = std::make_shared<engine::Texture>(5, 5, Color::Clear());
  texture->name = "TutorialVeil";
  texture->filterMode = engine::FilterMode::Point;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      if (veiled[static_cast<size_t>(x)][static_cast<size_t>(y)]) texture->SetPixel(x, y, palette::PAPER.WithAlpha(0.5f));
  texture->Apply();
  Node* n = Node::Create(name, parent);
  n->rect.Stretch();
  auto* image = n->AddComponent<engine::TextureImage>();
  image->texture = texture;
  // The veil covers the squares, so it must let taps through to them.
  image->raycastTarget = false;
  return n;
}

// Paper at half strength over the clues of the lines not in play: one strip
// per line, `rows` along y (from the bottom) or along x.
Node* ClueVeil(Node* area, const char* name, bool rows, const std::array<bool, 5>& veiled) {
  Node* n = Node::Create(name, area);
  n->rect.Stretch();
  for (int i = 0; i < 5; ++i) {
    if (!veiled[static_cast<size_t>(i)]) continue;
    Node* strip = Node::Create("Line", n);
    const float a = static_cast<float>(i) / 5, b = static_cast<float>(i + 1) / 5;
    strip->rect.anchorMin = rows ? Vector2{0, a} : Vector2{a, 0};
    strip->rect.anchorMax = rows ? Vector2{1, b} : Vector2{b, 1};
    strip->rect.sizeDelta = {0, 0};
    AddImage(strip, nullptr, palette::PAPER.WithAlpha(0.5f));
  }
  return n;
}

// A rectangle over cells of one row of the grid, in the grid's units.
void PlaceOnRow(Node* n, int row, float left, float right, float grow = 0) {
  const float cell = GRID / 5;
  // Row 0 is at the bottom, so row 4 is centred at 4.5 cells. `left` and `right` may lie outside
  // the grid, as they do for the clue side; `grow` is added on each side, so 5 makes the rectangle
  // 10 larger both ways.
  n->rect.Place({0, 0}, {(left + right) / 2, (static_cast<float>(row) + 0.5f) * cell},
                {right - left + 2 * grow, cell + 2 * grow});
}

// Builds the pointing hand. The component gets the cells to show and the board they belong to; for
// the switch the board is null and the list empty. The picture is shifted by HAND times 0.5 minus
// the tip's fraction, which brings the fingertip to the node's centre, and then lowered by 12: a
// tip at 0.3 across would move it 200 * 0.2 = 40 to the right.
Node* Hand(Node* parent, GameBoard* board, const std::vector<Vector2Int>& cells, Vector2 at) {
  Node* n = Node::Create("Hand", parent);
  n->rect.Place({0, 0}, at, {10, 10});
  Node* visual = Node::Create("Visual", n);
  visual->rect.Place({0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* hand = n->AddComponent<OnboardingHand>();
  for (int i = 0; i < 2; ++i) {
    Node* ring = Place(visual, "Ring", {0.5f, 0.5f}, {0, 0}, {150, 150});
    hand->rings.emplace_back(AddImage(ring, game_ui::Sprite("shape-ring"), palette::TEAL.WithAlpha(0)));
  }
  Node* dot = Place(visual, "Dot", {0.5f, 0.5f}, {0, 0}, {92, 92});
  AddImage(dot, game_ui::Sprite("shape-ring"), palette::TEAL.WithAlpha(0.55f));
  // The fingertip on the target, the hand below and to the right of it.
  Node* picture = Place(visual, "Picture", {0.5f, 0.5f},
                        {HAND * (0.5f - tutorial_art::HAND_TIP.x), HAND * (0.5f - tutorial_art::HAND_TIP.y) - 12},
                        {HAND, HAND});
  AddImage(picture, tutorial_art::PointingHand(static_cast<int>(HAND)));
  hand->board = board;
  hand->cells = cells;
  hand->visual = visual;
  return n;
}

// Everything on and around the board that belongs to `stage`, inactive.
std::vector<Node*> BoardIndicators(const BoardParts& parts, const OnboardingManager::OnboardingStage& stage, int index,
                                   const std::vector<Vector2Int>& cells, Node* switchNode) {
  std::vector<Node*> out;
  const std::string suffix = std::to_string(index);
  // Starts with the whole grid veiled and clears the stage's cells, so a stage with no cells
  // leaves the grid fully dimmed.
  std::array<std::array<bool, 5>, 5> veiled{};
  for (auto& column : veiled) column.fill(true);
  for (Vector2Int c : cells) veiled[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)] = false;

  // The line in play: every cell of the stage in one row.
  bool oneRow = !cells.empty();
  // True when the cells share one y: (0,3) and (3,3) do, (0,3) and (2,1) don't. With an empty list
  // both branches below are skipped, which leaves the clues veiled as well.
  for (Vector2Int c : cells) oneRow = oneRow && c.y == cells.front().y;
  std::array<bool, 5> rowVeiled{}, columnVeiled{};
  rowVeiled.fill(true);
  columnVeiled.fill(true);
  if (oneRow) {
    const int row = cells.front().y;
    // The row's clue is cleared but the column clues stay veiled, so that the row's clue alone
    // stands out.
    rowVeiled[static_cast<size_t>(row)] = false;
    // Under the clue numbers and the squares: the line's tint.
    Node* clueTint = Node::Create(("LineClue" + suffix).c_str(), parts.rowArea);
    clueTint->SetSiblingIndex(1);
    const float cell = GRID / 5;
    clueTint->rect.Place({0, 0}, {CLUE_DEPTH / 2, (static_cast<float>(row) + 0.5f) * cell}, {CLUE_DEPTH, cell});
    AddImage(clueTint, nullptr, TEAL_TINT);
    Node* gapTint = Node::Create(("LineGap" + suffix).c_str(), parts.underSquares);
    // Reaches one unit past the gap at both ends, into the clue tint and the line tint, so no seam
    // shows between the three.
    PlaceOnRow(gapTint, row, -CLUE_GAP - 1, 1);
    AddImage(gapTint, nullptr, TEAL_TINT);
    Node* lineTint = Node::Create(("Line" + suffix).c_str(), parts.underSquares);
    PlaceOnRow(lineTint, row, 0, GRID);
    AddImage(lineTint, nullptr, TEAL_TINT);
    Node* outline = Node::Create(("LineOutline" + suffix).c_str(), parts.overSquares);
    // Runs from the far edge of the row clues to the right edge of the grid, grown by 6 / 2 + 2 =
    // 5 on every side so that the stroke lies mostly outside the line.
    PlaceOnRow(outline, row, -CLUE_GAP - CLUE_DEPTH, GRID, OUTLINE / 2 + 2);
    Outline(outline, palette::TEAL);
    out.insert(out.end(), {clueTint, gapTint, lineTint, outline});
  } else if (!cells.empty()) {
    // Cells here and there: each one tinted; every clue has its say.
    rowVeiled.fill(false);
    columnVeiled.fill(false);
    Node* tints = Node::Create(("Cells" + suffix).c_str(), parts.underSquares);
    tints->rect.Stretch();
    const float cell = GRID / 5;
    for (Vector2Int c : cells) {
      Node* t = Place(tints, "Cell", {0, 0},
                      {(static_cast<float>(c.x) + 0.5f) * cell, (static_cast<float>(c.y) + 0.5f) * cell}, {cell, cell});
      AddImage(t, nullptr, TEAL_TINT);
    }
    out.push_back(tints);
  }
  out.push_back(GridVeil(parts.overSquares, ("Veil" + suffix).c_str(), veiled));
  out.push_back(ClueVeil(parts.rowArea, ("ClueVeil" + suffix).c_str(), true, rowVeiled));
  out.push_back(ClueVeil(parts.columnArea, ("ClueVeil" + suffix).c_str(), false, columnVeiled));

  if (stage.buttonOn) {
    // The switch in play: its outline, and the hand on the half to press.
    Node* ring = Node::Create(("SwitchOutline" + suffix).c_str(), switchNode);
    ring->rect.Stretch(-14, -14, -14, -14);
    Outline(ring, palette::TEAL);
    out.push_back(ring);
    // Stages that ask for squares put the hand on the left half at -112, those for crosses on the
    // right at 112. The std::string makes the comparison go by content, not by pointer.
    const bool toSquares = TEXTS[static_cast<size_t>(index)].icon == std::string("icon-mode-square");
    Node* hand = Hand(switchNode, nullptr, {}, {0, 0});
    hand->rect.Place({0.5f, 0.5f}, {toSquares ? -SWITCH_HALF : SWITCH_HALF, 0}, {10, 10});
    out.push_back(hand);
  } else {
    out.push_back(Hand(parts.overSquares, parts.board, cells, {0, 0}));
  }
  // Everything starts hidden, since the indicators of all nine stages exist at once and would
  // otherwise pile up on the board.
  for (Node* n : out) n->SetActive(false);
  return out;
}

// --- the screen ----------------------------------------------------------------

struct Screen {
  Node* gameScreen = nullptr;
  Node* cardContent = nullptr;
  // Refs where the rest are plain pointers: the stage bar's handler copies these and keeps them
  // after Build has returned.
  std::vector<engine::Ref<engine::Image>> pills;
  engine::Ref<engine::Label> stepText;
  GameboardGuessModeToggle* toggle = nullptr;
  BoardParts board;
  ResultImage* result = nullptr;
};

void StageBar(Node* screen, Screen& out) {
  // Nine pills of 72 and eight gaps of 12: 648 + 96 = 744. The first centre is at 36 and the step
  // is 84, so the last is at 708 and its pill ends at 744. The 9 and the 8 have to follow
  // STAGE_COUNT, which drives the loop.
  const float width = 9 * PILL_WIDTH + 8 * PILL_GAP;
  Node* bar = Place(screen, "StageBar", {0.5f, 1}, {0, STAGE_BAR_Y}, {width, PILL_HEIGHT});
  for (int i = 0; i < OnboardingManager::STAGE_COUNT; ++i) {
    Node* pill = Place(bar, "Pill", {0, 0.5f}, {PILL_WIDTH / 2 + static_cast<float>(i) * (PILL_WIDTH + PILL_GAP), 0},
                       {PILL_WIDTH, PILL_HEIGHT});
    out.pills.emplace_back(Panel(pill, PILL_HEIGHT / 2, Color::White()));
    out.pills.back()->color = palette::PAPER_2;
  }
  engine::Label* step = AddLabel(Place(screen, "Step", {0.5f, 1}, {0, STEP_TEXT_Y}, {700, 48}), "Label", "STEP 1 OF 9",
                                 32, true, palette::INK_3);
  step->characterSpacing = 2;
  out.stepText = step;
}

void InstructionCard(Node* screen, Screen& out) {
  Node* card = Place(screen, "Card", {0.5f, 1}, {0, CARD_TOP - CARD_HEIGHT / 2}, {984, CARD_HEIGHT});
  game_ui::ShapedPicture(card, "Picture", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
  out.cardContent = Node::Create("Stages", card);
  out.cardContent->rect.Stretch();
}

// Builds the text and icon of one stage, hidden. The node's name, such as "Stage3", is how Build
// finds it again to add it to the manager's list, so the two spellings must agree.
void CardStage(Node* content, int stage) {
  const StageText& text = TEXTS[static_cast<size_t>(stage)];
  Node* n = Node::Create(("Stage" + std::to_string(stage)).c_str(), content);
  n->rect.Stretch();
  Node* disc = Place(n, "Disc", {0, 1}, {48 + 60, -36 - 60}, {120, 120});
  Panel(disc, 30, palette::TEAL_WASH);
  AddIcon(disc, "Icon", text.icon, 72, palette::TEAL);
  engine::Label* title = Text(Place(n, "Title", {0, 1}, {204, -48}, {740, 64}, {0, 1}), "Label",
                              StageId("title", stage), text.title, 48, true, palette::INK, TextAnchor::UpperLeft);
  title->wrap = false;
  title->bestFit = true;
  title->bestFitMinSize = 36;
  engine::Label* body = Text(Place(n, "Body", {0, 1}, {204, -112}, {740, 138}, {0, 1}), "Label",
                             StageId("sub", stage), text.body, 40, false, palette::INK_2, TextAnchor::UpperLeft);
  body->wrap = true;
  body->lineSpacing = 1.05f;
  body->bestFit = true;
  body->bestFitMinSize = 32;
  n->SetActive(false);
}

BoardParts TutorialBoard(Node* screen) {
  BoardParts parts;
  // Drawn smaller than the game's: a holder scales the board and its clues.
  Node* holder = Place(screen, "BoardHolder", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  holder->rect.scale = {BOARD_SCALE, BOARD_SCALE};
  GameBoard* board = board_templates::BuildBoard(holder);
  // The holder scales positions too, so the on-screen centre is divided by the scale first: 110 /
  // 0.88 = 125.
  const Vector2 at{BOARD_CENTRE.x / BOARD_SCALE, BOARD_CENTRE.y / BOARD_SCALE};
  board->node()->rect.anchoredPosition = at;
  if (auto* transitioner = board->fullScreenTransitioner.Get()) transitioner->defaultAnchoredPosition = at;
  parts.board = board;
  parts.root = board->node();
  parts.rowArea = parts.root->FindChild("RowClues");
  parts.columnArea = parts.root->FindChild("ColumnClues");
  // Tints go under the grid lines and the squares.
  Node* grid = parts.root->FindChild("Grid");
  parts.underSquares = Node::Create("UnderSquares", parts.root);
  parts.underSquares->rect.Stretch();
  // Takes the index of the grid lines, which pushes them one step forward and leaves the tints
  // behind them. With no Grid child the layer goes to the very back.
  parts.underSquares->SetSiblingIndex(grid ? grid->SiblingIndex() : 0);
  parts.overSquares = Node::Create("Indicators", parts.root);
  parts.overSquares->rect.Stretch();
  return parts;
}

// Lays a picture over the grid for the ResultImage component to use. It starts transparent and
// ignores taps, so the squares beneath can still be seen and pressed.
ResultImage* ResultOver(Node* boardRoot) {
  Node* resultNode = Node::Create("ResultImage", boardRoot);
  resultNode->rect.Stretch();
  auto* picture = resultNode->AddComponent<engine::TextureImage>();
  picture->raycastTarget = false;
  picture->color = Color::Clear();
  auto* result = resultNode->AddComponent<ResultImage>();
  result->image = picture;
  return result;
}

engine::Button* TextButton(Node* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                           const std::string& id, const std::string& english) {
  Node* n = Place(parent, name, anchor, position, size);
  AddImage(n, nullptr, Color::Clear(), true);
  auto* button = n->AddComponent<engine::Button>();
  button->transition = engine::Selectable::Transition::None;
  button->scaleOnPress = true;
  engine::Label* label = Text(n, "Label", id, english, 48, true, palette::TEAL);
  label->node()->rect.Stretch(12, 0, 12, 0);
  label->wrap = false;
  label->bestFit = true;
  label->bestFitMinSize = 32;
  return button;
}

// The first page, shown until Start. The button goes back through `start` because its handler
// needs the manager, which Build makes much later.
Node* Welcome(Node* canvas, engine::Button*& start) {
  Node* n = Node::Create("Welcome", canvas);
  n->rect.Stretch();
  Node* logo = Place(n, "Logo", {0.5f, 0.5f}, {0, 330}, {220, 220});
  AddImage(logo, game_ui::Sprite("logo"));
  Text(Place(n, "Title", {0.5f, 0.5f}, {0, 120}, {980, 100}), "Label", "onboarding-welcome", "Welcome to Nonogram",
       64, true, palette::INK);
  engine::Label* sub = Text(Place(n, "Body", {0.5f, 0.5f}, {0, -10}, {880, 140}), "Label", "onboarding-welcome-sub",
                            "Every row and column has a clue. Solve one small picture to see how.", 44, false,
                            palette::INK_2);
  sub->wrap = true;
  sub->lineSpacing = 1.1f;
  start = game_ui::PillButton(n, "StartButton", {0.5f, 0.5f}, {0, -250}, {720, 176}, game_ui::PillKind::Primary,
                              "Start", "icon-play");
  game_ui::Translate(game_ui::Caption(start), "onboarding-button-start");
  return n;
}

}  // namespace

// Siblings draw in the order they are made, which sets the order here: paper, welcome page, game
// screen, completion screen, Skip, then the fade overlay. The manager comes after them, as it
// needs pointers to most of what precedes it.
void Build() {
  Node* managers = Node::Create("Managers");
  managers->AddComponent<SFX>();
  Node::Create("FramerateManager")->AddComponent<FramerateManager>();
  // Nothing is played until Start.
  GameManager::SetGameState(GameState::NoGame);

  Node* canvasNode = Node::Create("Canvas");
  canvasNode->AddComponent<engine::Canvas>();
  Node* paper = Node::Create("Paper", canvasNode);
  paper->rect.Stretch();
  AddImage(paper, board_art::PaperBackground(), Color::White(), true);

  engine::Button* start = nullptr;
  Node* welcome = Welcome(canvasNode, start);

  Screen screen;
  Node* gameScreen = Node::Create("GameScreen", canvasNode);
  gameScreen->rect.Stretch();
  screen.gameScreen = gameScreen;
  // Narrow enough to keep clear of Skip, whose text is long in some languages.
  engine::Label* title = Text(Place(gameScreen, "Title", {0.5f, 1}, {0, TOP_BAR_Y}, {560, 90}), "Label",
                              "how-to-play", "How to play", 64, true, palette::INK);
  title->wrap = false;
  title->bestFit = true;
  title->bestFitMinSize = 40;
  StageBar(gameScreen, screen);
  InstructionCard(gameScreen, screen);
  screen.board = TutorialBoard(gameScreen);
  screen.result = ResultOver(screen.board.root);
  // The result rings out above the indicators.
  screen.board.overSquares->SetSiblingIndex(screen.result->node()->SiblingIndex());

  // The controls are made after the board because the switch needs the board's back image; the
  // draw order is settled further down, by moving them to the index of the board's holder.
  Node* controls = Node::Create("Controls", gameScreen);
  controls->rect.Stretch();
  GameboardGuessModeToggle* toggle =
      game_scene::BuildModeSwitch(controls, nullptr, screen.board.board->backImage.Get());
  // Every press flips it: a first-time player cannot tap the half that is already on.
  toggle->mode = SliderToggle::Mode::SingleButton;
  screen.toggle = toggle;
  // Under the board: a hand on the bottom row reaches over the switch.
  controls->SetSiblingIndex(screen.board.root->parent()->SiblingIndex());

  CompletePortraitUI* complete = portrait_completion_screen::Build(canvasNode, nullptr);
  Node* completeNode = complete->node();
  // The tutorial's painting goes nowhere: one way on, to the game.
  for (const char* path : {"PaintingComplete/AddToGalleryButton", "PaintingComplete/PlayNextButton",
                           "PaintingComplete/MenuButton"})
    if (Node* n = completeNode->FindChild(path)) n->SetActive(false);
  if (Node* progress = completeNode->FindChild("PaintingComplete/Progress")) {
    if (auto* label = progress->GetComponent<engine::Label>()) label->text = "You have finished the tutorial!";
    // The label may carry a translation of its own; its id is replaced and applied at once, or the
    // next translation would bring back the earlier text.
    if (auto* translation = progress->GetComponent<TextTranslation>()) {
      translation->SetId("finished-tutorial");
      translation->Translate();
    }
  }
  // Falls back to the completion screen's root, so the way on to the game exists even if this
  // child is renamed.
  Node* paintingComplete = completeNode->FindChild("PaintingComplete");
  engine::Button* finish = game_ui::PillButton(paintingComplete ? paintingComplete : completeNode, "ContinueButton",
                                               {0.5f, 1}, {0, -1560}, {888, 176}, game_ui::PillKind::Primary,
                                               "Continue", "icon-play");
  game_ui::Translate(game_ui::Caption(finish), "continue");

  // Made on the canvas rather than in the game screen, so it can be pressed on the welcome page
  // too and is not hidden with the tutorial.
  engine::Button* skip = TextButton(canvasNode, "SkipButton", {1, 1}, {-138, TOP_BAR_Y}, {228, 132}, "skip", "Skip");

  // Over everything: the fade before the game scene.
  Node* overlayRoot = game_ui::PopupRoot("FadeOverlay", 1000, canvasNode);
  Node* overlay = Node::Create("Paper", overlayRoot);
  overlay->rect.Stretch();
  AddImage(overlay, board_art::PaperBackground(), Color::White(), true);
  auto* group = overlayRoot->AddComponent<engine::FadeGroup>();
  group->alpha = 0;
  auto* fade = overlayRoot->AddComponent<FadeInOnEnable>();
  fade->group = group;

  Node* managerNode = Node::Create("OnboardingManager", managers);
  // Inactive while the fields are filled, so that the manager's first hooks don't run on half-set
  // data; switched on near the end of Build.
  managerNode->SetActive(false);
  auto* manager = managerNode->AddComponent<OnboardingManager>();
  manager->fadeOverlay = overlayRoot;
  manager->onboardingLevel = AssetLoader::GetLevel(std::string("Onboarding"));
  manager->guessModeToggle = toggle;
  manager->gameScreen = gameScreen;
  manager->resultImage = screen.result;
  manager->completePortraitUI = complete;
  manager->gameBoard = screen.board.board;
#ifdef NONOGRAM_DEVELOPMENT_BUILD
  manager->log = true;
#endif
  const std::vector<OnboardingManager::OnboardingStage> stages = OnboardingManager::DefaultStages();
  manager->onBoardingStages = stages;
  for (int s = 0; s < OnboardingManager::STAGE_COUNT; ++s) {
    CardStage(screen.cardContent, s);
    // A stage's list starts with its card and goes on with its board indicators, so the manager
    // can switch the whole stage through one list.
    auto& list = manager->indicators[static_cast<size_t>(s)].indicators;
    list.emplace_back(screen.cardContent->FindChild("Stage" + std::to_string(s)));
    for (Node* n : BoardIndicators(screen.board, stages[static_cast<size_t>(s)], s, manager->StageCells(s),
                                   toggle->node()))
      list.emplace_back(n);
  }

  // The stage bar follows the manager.
  std::vector<engine::Ref<engine::Image>> pills = screen.pills;
  engine::Ref<engine::Label> stepText = screen.stepText;
  // `stage` counts from 0. With stage 2, pills 0 and 1 turn teal, pill 2 dark and the rest pale,
  // and the text says 3 of 9. The cap with std::min matters for a stage past the last: 9 would
  // read 10 of 9, but gives 9 of 9 with every pill teal.
  manager->onStageChanged.Add([pills, stepText](int stage) {
    for (size_t i = 0; i < pills.size(); ++i) {
      if (engine::Image* pill = pills[i].Get())
        pill->color = static_cast<int>(i) < stage ? palette::TEAL
                      : static_cast<int>(i) == stage ? palette::INK
                                                     : palette::PAPER_2;
    }
    const int shown = std::min(stage + 1, OnboardingManager::STAGE_COUNT);
    std::string text = TranslationManager::GetText("onboarding-step", "$", {shown, OnboardingManager::STAGE_COUNT});
    if (text.empty()) text = "STEP " + std::to_string(shown) + " OF " + std::to_string(OnboardingManager::STAGE_COUNT);
    if (engine::Label* label = stepText.Get()) label->text = text;
  });

  engine::Ref<OnboardingManager> managerRef = manager;
  engine::Ref<Node> welcomeRef = welcome;
  start->onClick.Add([managerRef, welcomeRef] {
    if (Node* w = welcomeRef.Get()) w->SetActive(false);
    if (OnboardingManager* m = managerRef.Get()) m->StartOnboarding();
  });
  skip->onClick.Add([managerRef] {
    if (OnboardingManager* m = managerRef.Get()) m->SkipOnboarding();
  });
  finish->onClick.Add([managerRef] {
    if (OnboardingManager* m = managerRef.Get()) m->FinishOnboarding();
  });
  // Skip has nothing left to skip once the picture is solved.
  engine::Ref<Node> skipRef = skip->node();
  complete->onShow.Add([skipRef](const AssetLoader::LevelImage&, PortraitSection, PortraitSection) {
    if (Node* n = skipRef.Get()) n->SetActive(false);
  });

  // Activated once the fields, the indicator lists and the handlers are in place, and while the
  // game screen is still on.
  managerNode->SetActive(true);
  // Everything has woken; the tutorial's screen waits for Start.
  gameScreen->SetActive(false);
}

// Hands over Build itself, not its result, under the scene's name.
void Register() { engine::SceneManager::Register(SCENE_NAME, Build); }

}  // namespace onboarding_scene
