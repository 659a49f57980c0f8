/*
 * Builds the menu's node tree and wires the buttons whose targets are known here. Build makes an
 * inactive root, fills it with the main panel, the settings screen and the difficulty sheet,
 * connects them, and activates the root as the last step. The helpers pass one MainMenuScreen
 * along and write their handles into it, which fixes their order: the difficulty sheet stores its
 * animator in the MainMenuUI that the main panel created. Siblings draw in the order of creation,
 * so that order matters too.
 */
#include "scenes/main_menu_screen.h"

#include <string>
#include <string_view>

#include "economy/coin_text_listener.h"
#include "economy/popup_not_enough_coins.h"
#include "engine/node.h"
#include "engine/reference_screen.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/texture_image.h"
#include "galleries/difficulty_price_label.h"
#include "galleries/galleries_manager.h"
#include "galleries/level_selector_ui.h"
#include "galleries/main_menu.h"
#include "galleries/main_menu_painting.h"
#include "galleries/main_menu_ui.h"
#include "progress/complete_portrait.h"
#include "helpers/game_debug.h"
#include "localization/text_translation.h"
#include "scenes/board_art.h"
#include "scenes/economy_popups.h"
#include "scenes/game_ui_kit.h"
#include "scenes/language_settings.h"
#include "scenes/painting_frame.h"
#include "scenes/settings_screen.h"
#include "ui/canvas_transition_animator.h"
#include "ui/canvas_transition_root.h"
#include "ui/popup_screen.h"

namespace main_menu_screen {

namespace {

using engine::Color;
using engine::Node;
using engine::TextAnchor;
using engine::Vector2;
namespace palette = game_ui::palette;

constexpr Color SHADOW = Color::Hex(0x46341E);

// A label whose text comes from the translation table; `english` shows
// until the first translation.
engine::Label* Text(Node* parent, const char* name, std::string_view id, const std::string& english, float size,
                    bool bold, Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
  return game_ui::Text(parent, name, id, english, size, bold, color, alignment);
}

// A child of a horizontal row at its preferred width (labels) or a fixed one.
Node* RowItem(Node* row, const char* name, float width, float height) {
  Node* n = Node::Create(name, row);
  n->rect.sizeDelta = {width, height};
  // A width of 0 or less adds no LayoutElement, so the row gets no preferred width from here.
  if (width > 0) n->AddComponent<engine::LayoutElement>()->preferredWidth = width;
  return n;
}

// A text label fit for a Row. The placement that the text helper gave is replaced by a fresh
// rectangle, because the row positions its children itself. The width of 10 is just a start, as
// the row controls widths; the height is 1.5 times the font size, so 40 gives 60.
engine::Label* RowLabel(Node* row, const char* name, std::string_view id, const std::string& english, float size,
                        bool bold, Color color) {
  engine::Label* label = Text(row, name, id, english, size, bold, color, TextAnchor::MiddleLeft);
  label->node()->rect = engine::LayoutRect();
  label->node()->rect.sizeDelta = {10, size * 1.5f};
  return label;
}

// A horizontal strip whose layout sets its children's widths. The sizeDelta width of a child
// therefore doesn't last: a child needs content with a width of its own, such as a label, or the
// LayoutElement that RowItem adds.
Node* Row(Node* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot,
          TextAnchor alignment, float spacing) {
  Node* row = game_ui::Place(parent, name, anchor, position, size, pivot);
  auto* layout = row->AddComponent<engine::HorizontalLayout>();
  layout->childAlignment = alignment;
  layout->spacing = spacing;
  layout->controlChildWidth = true;
  return row;
}

engine::Image* Coin(Node* parent, const char* name, float size) {
  Node* n = RowItem(parent, name, size, size);
  return game_ui::AddImage(n, game_ui::Sprite("coin"), Color::White());
}

// A transparent hit area and a button on `node`.
engine::Button* MakeButton(Node* node, engine::Image* tinted = nullptr) {
  // Taps need an image that takes raycasts, so an invisible one is added here; the visible
  // picture, if there is one, sits on a child node.
  game_ui::AddImage(node, nullptr, Color::Clear(), true);
  auto* button = node->AddComponent<engine::Button>();
  // With a picture, the button tints that; without one there is nothing to tint, so the transition
  // is off and the press shows through the scale alone.
  if (tinted) {
    button->targetGraphic = tinted;
  } else {
    button->transition = engine::Selectable::Transition::None;
  }
  button->scaleOnPress = true;
  return button;
}

void Background(Node* screen) {
  Node* paper = Node::Create("Background", screen);
  paper->rect.Stretch();
  // Takes the taps that land between the controls, so nothing below reacts.
  game_ui::AddImage(paper, board_art::PaperBackground(), Color::White(), true);
}

// Finds the label inside a pill button by its path. The path belongs to the way game_ui builds its
// pills, so a change there yields null here, and the caller has to cope with that.
engine::Label* PlayCaption(engine::Button* button) {
  Node* caption = button->node()->FindChild("Content/Caption");
  return caption ? caption->GetComponent<engine::Label>() : nullptr;
}

// --- the main panel ----------------------------------------------------------

engine::Button* CoinsChip(Node* panel, engine::Button*& addButton) {
  // The shadow is created before the face so that the face draws over it; the coin, the amount and
  // the plus follow for the same reason.
  Node* chip = game_ui::Place(panel, "Coins", {1, 1}, {-48, -179}, {360, 100}, {1, 0.5f});
  Node* shadow = Node::Create("Shadow", chip);
  shadow->rect.Stretch(-1, -5, -1, 0);
  game_ui::AddImage(shadow, game_ui::Sliced("shape-rounded-48", 48, 48, 48, 48), SHADOW.WithAlpha(0.05f));
  Node* face = Node::Create("Face", chip);
  face->rect.Stretch();
  game_ui::AddImage(face, game_ui::Sliced("shape-rounded-48", 48, 48, 48, 48), palette::SURFACE);

  Node* coin = game_ui::Place(chip, "Coin", {0, 0.5f}, {14, 0}, {76, 76}, {0, 0.5f});
  game_ui::AddImage(coin, game_ui::Sprite("coin"));
  // The amount runs from 102 to 260 in the 360-wide chip and the plus starts at 360 - 12 - 76 =
  // 272, so 12 units stay free between them.
  Node* amount = game_ui::Place(chip, "Amount", {0, 0.5f}, {102, 0}, {158, 80}, {0, 0.5f});
  auto* label = amount->AddComponent<engine::Label>();
  label->fontSize = 52;
  label->bold = true;
  label->color = palette::INK;
  label->alignment = TextAnchor::MiddleLeft;
  label->wrap = false;
  label->richText = false;
  // With wrapping off, a long balance gets its room by shrinking from 52, to no less than 32.
  label->bestFit = true;
  label->bestFitMinSize = 32;
  amount->AddComponent<CoinTextListener>();

  Node* plus = game_ui::Place(chip, "AddCoins", {1, 0.5f}, {-12, 0}, {76, 76}, {1, 0.5f});
  engine::Image* disc = game_ui::AddImage(plus, game_ui::Sprite("shape-circle"), palette::TEAL, true);
  game_ui::AddIcon(plus, "Icon", "icon-plus", 52, Color::White());
  addButton = plus->AddComponent<engine::Button>();
  addButton->targetGraphic = disc;
  addButton->scaleOnPress = true;
  // More coins: the economy's offer of coins for an advert.
  addButton->onClick.Add([offer = economy_popups::CoinOfferPopup()] { PopupScreen::Instantiate(offer); });
  return addButton;
}

void Title(Node* panel) {
  Node* row = Row(panel, "Title", {0.5f, 1}, {0, -345}, {1000, 150}, {0.5f, 0.5f}, TextAnchor::MiddleCenter, 36);
  Node* logo = RowItem(row, "Logo", 116, 116);
  game_ui::AddImage(logo, game_ui::Sprite("logo"));
  // The game's name is its brand: the same in every language.
  engine::Label* name = RowLabel(row, "Name", {}, "Nonogram", 104, true, palette::INK);
  // RowLabel would make the label 104 * 1.5 = 156 high; this brings it to the row's 150.
  name->node()->rect.sizeDelta = {10, 150};
  Text(game_ui::Place(panel, "Subtitle", {0.5f, 1}, {0, -434}, {980, 64}), "Label", "menu-subtitle",
       "Paintings, one square at a time", 44, false, palette::INK_2);
}

// Builds one tile, with `x` measured from the panel's left edge. The callers use 195, 540 and 885,
// a step of 345, which leaves 25 between tiles 320 wide. The returned button has no action yet:
// Build wires the gallery's, and the other two are handed out through MainMenuScreen.
engine::Button* Tile(Node* panel, const char* name, float x, std::string_view icon, std::string_view id,
                     const std::string& english) {
  Node* tile = game_ui::Place(panel, name, {0, 1}, {x, -1358}, {320, 264});
  engine::Image* card =
      game_ui::ShapedPicture(tile, "Card", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
  engine::Button* button = MakeButton(tile, card);
  Node* disc = game_ui::Place(tile, "Disc", {0.5f, 0.5f}, {0, 52}, {112, 112});
  game_ui::AddImage(disc, game_ui::Sprite("shape-circle"), palette::TEAL_WASH);
  game_ui::AddIcon(disc, "Icon", icon, 72, palette::TEAL);
  engine::Label* label =
      Text(game_ui::Place(tile, "Caption", {0.5f, 0.5f}, {0, -66}, {296, 112}), "Label", id, english, 44, true,
           palette::INK);
  label->wrap = true;
  label->lineSpacing = 0.88f;
  return button;
}

Node* BuildMainPanel(Node* screens, MainMenuScreen& out) {
  // The name comes from the same constant that Build gives to the transition root and to GoTo;
  // keep the three the same.
  Node* panel = Node::Create(std::string(MainMenu::SCREEN_MAIN), screens);
  panel->rect.Stretch();
  out.mainPanel = panel->AddComponent<CanvasTransitionAnimator>();
  // It cross-fades with the game screen: one picture of the whole menu, faded.
  out.mainPanel->Group()->drawAsLayer = true;
  Background(panel);

  out.settingsButton = game_ui::RoundButton(panel, "SettingsButton", {0, 1}, {113, -179}, 132, "icon-settings");
  CoinsChip(panel, out.addCoinsButton);
  Title(panel);

  painting_frame::Style style;
  style.frameSize = 440;
  style.border = 24;
  style.paintingSize = 328;
  style.wood = Color::Hex(0xB98D62);
  style.woodEdge = Color::Hex(0xA77B52);
  painting_frame::PaintingFrame frame = painting_frame::Build(panel, "Painting", {0.5f, 1}, {0, -730}, style);
  out.painting = frame.root->AddComponent<MainMenuPainting>();
  out.painting->portrait = frame.portrait;
  // The callback outlives this function, so it holds a Ref to the grid and looks it up at the time
  // of the call.
  engine::Ref<engine::TextureImage> grid = frame.grid;
  out.painting->onLayout = [grid](int w, int h) { painting_frame::ShowGrid(grid.Get(), w, h); };

  engine::Button* play = game_ui::PillButton(panel, "PlayButton", {0.5f, 1}, {0, -1100}, {888, 176},
                                             game_ui::PillKind::Primary, "Play", "icon-play");
  // Stays null when the pill has no caption at the expected path; the MainMenuUI below then
  // receives a null startCaption.
  TextTranslation* playText = nullptr;
  if (engine::Label* caption = PlayCaption(play)) {
    caption->fontSize = 60;
    caption->node()->rect.sizeDelta = {10, 90};
    playText = caption->node()->AddComponent<TextTranslation>("play");
  }

  out.galleryButton = Tile(panel, "GalleryTile", 195, "icon-gallery", "artg", "Gallery");
  out.dailyButton = Tile(panel, "DailyTile", 540, "icon-calendar", "dchallenge", "Daily challenge");
  out.trophiesButton = Tile(panel, "TrophiesTile", 885, "icon-trophy", "trophies", "Trophies");

  out.eventsRow = game_ui::Place(panel, "Events", {0.5f, 0}, {0, 60}, {engine::REFERENCE_WIDTH, 330}, {0.5f, 0});
  Text(game_ui::Place(out.eventsRow, "Overline", {0, 1}, {84, -16}, {600, 64}, {0, 1}), "Label", "events",
       "EVENTS", 32, true, palette::INK_3, TextAnchor::MiddleLeft);
  out.eventsRow->SetActive(false);

  // Comes after the pieces it needs: the play button, its caption and the panel's animator are
  // handed over here, while levelSelectionRoot is filled in later by BuildLevelSelection.
  out.mainMenuUI = panel->AddComponent<MainMenuUI>();
  out.mainMenuUI->mainMenuRoot = panel;
  out.mainMenuUI->startButton = play;
  out.mainMenuUI->startCaption = playText;
  out.mainMenuUI->transitionAnimator = out.mainPanel;
  return panel;
}

// Builds the settings screen around a content node that stays clear of the title: 48 units free at
// the sides and 276 at the top. The switches go into that node; the language list goes on the
// screen itself, after the content, so that it can cover the bar as well.
Node* BuildSettingsScreen(Node* screens, MainMenuScreen& out) {
  Node* screen = Node::Create(std::string(MainMenu::SCREEN_SETTINGS), screens);
  screen->rect.Stretch();
  // Shown only when asked for.
  screen->SetActive(false);
  out.settingsScreen = screen->AddComponent<CanvasTransitionAnimator>();
  Background(screen);
  out.settingsBackButton = game_ui::RoundButton(screen, "BackButton", {0, 1}, {113, -179}, 132, "icon-back");
  Text(game_ui::Place(screen, "Title", {0.5f, 1}, {0, -179}, {700, 90}), "Label", "settings", "Settings", 64, true,
       palette::INK);
  out.settingsContent = Node::Create("Content", screen);
  out.settingsContent->rect.Stretch(48, 0, 48, 276);
  const settings_screen::SettingsList list = settings_screen::Build(out.settingsContent);
  // The language choice: a card of its own below the switches.
  language_settings::AddRow(list.languageSlot, screen, settings_screen::LANGUAGE_SLOT_GAP);
  return screen;
}

// --- the difficulty choice -----------------------------------------------------

engine::Button* DifficultyCard(Node* sheet, LevelDifficulty difficulty, float top, std::string_view id,
                               const std::string& english) {
  // The numeric value of the difficulty doubles as the count of dark dots below, so a value of 2
  // draws two dark and one pale.
  const int level = static_cast<int>(difficulty);
  // The node's name is made from the English text: "Easy" gives "EasyButton". Rewording the
  // caption renames the node.
  Node* card = game_ui::Place(sheet, (english + "Button").c_str(), {0.5f, 1}, {0, top}, {984, 192});
  engine::Image* picture =
      game_ui::ShapedPicture(card, "Card", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
  engine::Button* button = MakeButton(card, picture);

  Node* nameRow = Row(card, "Name", {0, 0.5f}, {48, 32}, {620, 80}, {0, 0.5f}, TextAnchor::MiddleLeft, 24);
  RowLabel(nameRow, "Label", id, english, 52, true, palette::INK);
  // Three dots of 28 with gaps of 10 make 104; the step of 38 in the loop puts them at 0, 38 and
  // 76, so the last one ends at 104.
  Node* dots = RowItem(nameRow, "Dots", 3 * 28 + 2 * 10, 28);
  for (int i = 0; i < 3; ++i) {
    Node* dot = game_ui::Place(dots, "Dot", {0, 0.5f}, {i * 38.f, 0}, {28, 28}, {0, 0.5f});
    game_ui::AddImage(dot, game_ui::Sliced("shape-rounded-6", 6, 6, 6, 6), i < level ? palette::INK : palette::LINE);
  }

  Node* winRow = Row(card, "Win", {0, 0.5f}, {48, -38}, {620, 64}, {0, 0.5f}, TextAnchor::MiddleLeft, 12);
  RowLabel(winRow, "Label", "win", "Win", 40, false, palette::INK_2);
  Coin(winRow, "Coin", 50);
  engine::Label* reward = RowLabel(winRow, "Reward", {}, "0", 40, true, palette::INK);
  // Reward and price share one component and differ in the Value passed; the "0" is what the label
  // shows until that component writes to it.
  reward->node()->AddComponent<DifficultyPriceLabel>(difficulty, DifficultyPriceLabel::Value::Reward);

  Node* chip = game_ui::Place(card, "Price", {1, 0.5f}, {-36, 0}, {236, 116}, {1, 0.5f});
  game_ui::AddImage(chip, game_ui::Sliced("chip-gold", 48, 48, 48, 48));
  Node* chipRow = Row(chip, "Content", {0.5f, 0.5f}, {0, 0}, {236, 116}, {0.5f, 0.5f}, TextAnchor::MiddleCenter, 14);
  Coin(chipRow, "Coin", 72);
  engine::Label* price = RowLabel(chipRow, "Amount", {}, "0", 52, true, palette::INK);
  price->node()->AddComponent<DifficultyPriceLabel>(difficulty, DifficultyPriceLabel::Value::Price);
  return button;
}

// Builds the bottom sheet with its dim and the selector that drives it. It must run after
// BuildMainPanel, since the last line writes through out.mainMenuUI, which is null before that.
void BuildLevelSelection(Node* root, MainMenuScreen& out) {
  Node* selection = Node::Create("LevelSelection", root);
  selection->rect.Stretch();
  selection->SetActive(false);
  auto* animator = selection->AddComponent<CanvasTransitionAnimator>();
  animator->animationTime = 0.2f;

  Node* dimNode = Node::Create("Dim", selection);
  dimNode->rect.Stretch();
  game_ui::AddImage(dimNode, nullptr, palette::DIM.WithAlpha(0.6f), true);
  auto* dim = dimNode->AddComponent<engine::Button>();
  dim->transition = engine::Selectable::Transition::None;

  Node* sheet = game_ui::Place(selection, "Sheet", {0.5f, 0}, {0, 0}, {engine::REFERENCE_WIDTH, 1140}, {0.5f, 0});
  // The sheet takes its own taps, so only the dim around it closes it.
  game_ui::AddImage(sheet, nullptr, Color::Clear(), true);
  game_ui::ShapedPicture(sheet, "Picture", game_ui::Sliced("panel-sheet", 268, 232, 268, 2), {113, 77, 113, 0});
  Node* handle = game_ui::Place(sheet, "Handle", {0.5f, 1}, {0, -36}, {120, 12});
  game_ui::AddImage(handle, game_ui::Sliced("shape-rounded-6", 6, 6, 6, 6), palette::LINE);

  Text(game_ui::Place(sheet, "Title", {0, 1}, {48, -134}, {984, 90}, {0, 0.5f}), "Label", "difficulty",
       "Choose difficulty", 64, true, palette::INK, TextAnchor::MiddleLeft);
  Node* balance = Row(sheet, "Balance", {0, 1}, {48, -210}, {984, 64}, {0, 0.5f}, TextAnchor::MiddleLeft, 12);
  RowLabel(balance, "Label", "you-have", "You have", 44, false, palette::INK_2);
  Coin(balance, "Coin", 54);
  engine::Label* coins = RowLabel(balance, "Amount", {}, "0", 44, true, palette::INK);
  coins->node()->AddComponent<CoinTextListener>();

  auto* selector = selection->AddComponent<LevelSelectorUI>();
  selector->transitionAnimator = animator;
  selector->noMoneyPopup = economy_popups::NotEnoughCoinsPopup();
  // The positions step by 226 for cards 192 high, which leaves 34 between them.
  selector->easyButton = DifficultyCard(sheet, LevelDifficulty::Easy, -378, "easy", "Easy");
  selector->mediumButton = DifficultyCard(sheet, LevelDifficulty::Medium, -604, "medium", "Medium");
  selector->hardButton = DifficultyCard(sheet, LevelDifficulty::Hard, -830, "hard", "Hard");

  Node* cancel = game_ui::Place(sheet, "CancelButton", {0.5f, 0}, {0, 112}, {420, 132});
  engine::Button* back = MakeButton(cancel);
  Text(cancel, "Label", "cancel", "Cancel", 44, true, palette::INK_2);
  selector->backButton = back;

  // The dim's handler goes through Hide on the selector rather than switching the node off, and
  // does nothing if the selector no longer exists.
  engine::Ref<LevelSelectorUI> selectorRef = selector;
  dim->onClick.Add([selectorRef] {
    if (LevelSelectorUI* s = selectorRef.Get()) s->Hide();
  });
  out.levelSelector = selector;
  out.mainMenuUI->levelSelectionRoot = animator;
}

}  // namespace

MainMenuScreen Build(Node* parent) {
  MainMenuScreen out;
  out.root = Node::Create("MainMenu", parent);
  out.root->rect.Stretch();
  // Everything is wired before the first hook runs.
  out.root->SetActive(false);
  auto* rootAnimator = out.root->AddComponent<CanvasTransitionAnimator>();

  Node* screens = Node::Create("Screens", out.root);
  screens->rect.Stretch();
  BuildMainPanel(screens, out);
  BuildSettingsScreen(screens, out);
  auto* transitionRoot = screens->AddComponent<CanvasTransitionRoot>(std::string(MainMenu::SCREEN_MAIN));
  // The sheet hangs from the root, next to `screens` and created after it, so it draws over either
  // screen and stays outside the transition root's own node.
  BuildLevelSelection(out.root, out);

  out.menu = out.root->AddComponent<MainMenu>();
  out.menu->rootAnimator = rootAnimator;
  out.menu->transitionRoot = transitionRoot;

  // These handlers capture nothing: they go through MainMenu's static GoTo with the same names the
  // screens were created under.
  out.settingsButton->onClick.Add([] { MainMenu::GoTo(MainMenu::SCREEN_SETTINGS); });
  out.settingsBackButton->onClick.Add([] { MainMenu::GoTo(MainMenu::SCREEN_MAIN); });
  out.galleryButton->onClick.Add([] {
    // Looked up at the tap, so the galleries manager may be created after this menu; until then a
    // tap leaves a warning.
    if (GalleriesManager* galleries = GalleriesManager::Instance()) {
      galleries->ShowGallery();
    } else {
      GameDebug::LogWarning("No galleries manager to open the gallery");
    }
  });

  out.root->SetActive(true);
  return out;
}

}  // namespace main_menu_screen
