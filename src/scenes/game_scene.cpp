/*
 * Builds the playable scene in code and offers the calls that start a level in it. Build creates
 * the managers, then the in-game screen, the menu and the completion screen under one canvas, and
 * last hands their parts to the LevelManager, whose node stays inactive until its fields are
 * filled. The same pattern, building inactive and waking at the end, is used for the controls
 * whose components need references to each other. Register ties Build to the scene's name; Play
 * then goes through the LevelManager and hides the menu once the game state says a level is
 * running. The template functions wrap popups and hearts that are built later, on demand.
 */
#include "scenes/game_scene.h"

#include <cstdint>
#include <string>

#include "core/full_screen_button.h"
#include "core/game_board.h"
#include "core/game_board_full_screen_transitioner.h"
#include "core/game_manager.h"
#include "core/gameboard_back_image.h"
#include "core/gameboard_guess_mode_toggle.h"
#include "core/hint_button.h"
#include "core/level_manager.h"
#include "core/level_status_ui.h"
#include "core/life_indicator.h"
#include "core/life_indicator_icon.h"
#include "core/lose_screen_ui.h"
#include "core/main_game_ui.h"
#include "economy/remote_config.h"
#include "economy/vip_manager.h"
#include "engine/application.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/texture_image.h"
#include "engine/ui/toggle.h"
#include "helpers/game_debug.h"
#include "progress/complete_portrait.h"
#include "progress/complete_portrait_ui.h"
#include "progress/result_image.h"
#include "scenes/board_art.h"
#include "scenes/board_templates.h"
#include "scenes/house_advert_layout.h"
#include "galleries/achievements_interface.h"
#include "galleries/achievements_manager.h"
#include "scenes/achievements_screens.h"
#include "scenes/daily_screens.h"
#include "events/events_manager.h"
#include "scenes/event_screens.h"
#include "galleries/main_menu_ui.h"
#include "scenes/economy_popups.h"
#include "scenes/gallery_screen.h"
#include "scenes/main_menu_screen.h"
#include "scenes/portrait_completion_screen.h"
#include "scenes/rating_prompt.h"
#include "scenes/game_ui_kit.h"
#include "localization/translation_ids.h"
#include "services/sdk_initializer.h"
#include "services/sdk_object.h"
#include "ui/canvas_transition_animator.h"
#include "localization/text_translation.h"
#include "scenes/language_fonts.h"
#include "ui/framerate_manager.h"
#include "ui/popup_screen.h"
#include "ui/popup_transition.h"
#include "ui/sfx.h"
#include "ui/slider_toggle_animation_trigger.h"

namespace game_scene {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using game_ui::AddIcon;
using game_ui::AddImage;
using game_ui::AddLabel;
using game_ui::Place;
using game_ui::Sliced;
using game_ui::Sprite;
namespace palette = game_ui::palette;

// Layout of the in-game screen, reference units. Top bar and controls hang
// from the screen's edges, so a taller phone gives the board more air.
constexpr float TOP_BAR_Y = -179;          // centre, from the top
// With controls 168 high this spans 152 to 320 units above the bottom edge.
constexpr float CONTROLS_Y = 236;          // centre, from the bottom
// The chip is 96 high, so it spans 358 to 454 and clears the controls, which end at 320, by 38
// units.
constexpr float HINT_CHIP_Y = 406;
constexpr float GAME_CONTROL = 168;        // hint and full-screen buttons
constexpr float ROUND_BUTTON = 132;        // home
constexpr Vector2 SWITCH_SIZE{468, 168};
// Distance of the knob's centre from the middle of the switch. The knob is 216 wide, so its outer
// edge lands at 112 + 108 = 220, inside the track's half width of 234 by 14 units. Change it
// together with the switch and knob sizes.
constexpr float KNOB_TRAVEL = 112;
constexpr float HEART = 84;
// The section map's centre from the left middle of the column clue area.
constexpr Vector2 SECTION_MAP_OFFSET{-130, 30};
constexpr float SECTION_TILE = 58;
constexpr float SECTION_GAP = 10;

// The loading card stands above the popup it was opened from.
constexpr int LOADING_SORT_ORDER = 200;

// The shared generator's seed for scripted headless runs.
constexpr uint32_t HEADLESS_SEED = 20200101;

constexpr float SCREEN_FADE = 0.24f;
// Shared by the hint button and the mode switch, so that the button lighting up and the switch
// dimming take the same time.
constexpr float CONTROL_MOTION = 0.16f;

// --- shared parts --------------------------------------------------------

// --- hearts --------------------------------------------------------------

LifeIndicatorIcon* MakeHeart(Node* parent) {
  // The heart is assembled while inactive, so the icon component wakes only after its animator and
  // pictures are set.
  Node* n = Node::Create("Heart", parent);
  n->SetActive(false);
  n->rect.sizeDelta = {HEART, HEART};
  Node* outlineNode = Node::Create("Outline", n);
  outlineNode->rect.Stretch();
  engine::Image* outline = AddImage(outlineNode, Sprite("heart-empty"));
  Node* filledNode = Node::Create("Filled", n);
  filledNode->rect.Stretch();
  engine::Image* filled = AddImage(filledNode, Sprite("heart-full"));
  // The filled picture lies over the outline and starts transparent; the animator's On state is
  // what brings it in.
  filled->SetAlpha(0);

  auto* animator = n->AddComponent<engine::Animator>();
  // A lost heart swells a little as it empties; a new one fills in.
  animator->AddState("Off", 0.6f)
      .Alpha(filled, 0.f, engine::Ease::OutCubic)
      .Scale(filledNode, {1.25f, 1.25f}, engine::Ease::OutCubic);
  // The scale must return to 1 here, because the Off state leaves the filled picture at 1.25.
  animator->AddState("On", 0.24f).Alpha(filled, 1.f, engine::Ease::OutCubic).Scale(filledNode, {1, 1});
  // Both transitions start from any state and test the same flag, so a change in the middle of a
  // fade turns round at once instead of waiting for the fade to end.
  animator->AddTransition(engine::Animator::ANY_STATE, "On").WhenBool("On", true);
  animator->AddTransition(engine::Animator::ANY_STATE, "Off").WhenBool("On", false);

  auto* icon = n->AddComponent<LifeIndicatorIcon>();
  icon->animator = animator;
  icon->outline = outline;
  icon->filled = filled;
  n->SetActive(true);
  return icon;
}

// --- the in-game screen ----------------------------------------------------

struct GameScreenParts {
  // What Build needs back from the screen's construction: it hides the screen at the end and
  // passes the board and the two result pictures to the LevelManager.
  CanvasTransitionAnimator* screen = nullptr;
  GameBoard* board = nullptr;
  ResultImage* result = nullptr;
  CompletePortrait* highRes = nullptr;
  MainGameUI* ui = nullptr;
};

// Hands the created components back through the two reference parameters. The section map goes
// under mapParent instead of the screen, since it has to fade with the column clues.
void BuildTopBar(Node* screen, Node* mapParent, LifeIndicator*& hearts, LevelStatusUI*& status) {
  engine::Button* home = game_ui::RoundButton(screen, "HomeButton", {0, 1}, {113, TOP_BAR_Y}, ROUND_BUTTON, "icon-home");
  home->onClick.Add([] { GameManager::GoToMainMenu(); });

  Node* heartsNode = Place(screen, "Hearts", {0.5f, 1}, {0, TOP_BAR_Y}, {400, HEART});
  // The hearts are made from the template rather than placed here, and the layout keeps the row
  // centred for a changing number: three take 3 * 84 + 2 * 6 = 264 of the 400 units.
  auto* layout = heartsNode->AddComponent<engine::HorizontalLayout>();
  layout->spacing = 6;
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  hearts = heartsNode->AddComponent<LifeIndicator>();
  hearts->heartTemplate = HeartTemplate();

  // Difficulty chip: one to three dots, then the name.
  Node* chip = Place(screen, "DifficultyChip", {1, 1}, {-179, TOP_BAR_Y}, {260, 84});
  // Negative insets let the picture reach past the chip's own rect: 268 by 86 units for a chip of
  // 260 by 84.
  AddImage(Node::Create("Picture", chip), Sliced("chip", 42, 42, 42, 42))->node()->rect.Stretch(-4, -1, -4, -1);
  status = screen->AddComponent<LevelStatusUI>();
  status->difficultyChip = chip;
  status->dotOn = palette::INK;
  status->dotOff = palette::DISABLED;
  for (int i = 0; i < 3; ++i) {
    // Centres fall at 42, 66 and 90 from the chip's left edge. The last dot ends at 99, just
    // before the name, which starts at 112.
    Node* dot = Place(chip, "Dot", {0, 0.5f}, {42 + 24.f * static_cast<float>(i), 0}, {18, 18});
    status->difficultyDots.emplace_back(AddImage(dot, Sliced("shape-rounded-6", 6, 6, 6, 6), palette::INK));
  }
  engine::Label* name = AddLabel(chip, "Name", "Medium", 40, true, palette::INK_2, engine::TextAnchor::MiddleLeft);
  name->node()->rect.Stretch(112, 0, 16, 0);
  status->difficultyText = name;

  // Section map: the painting's four quadrants, solved ones in teal. It sits
  // in the corner left of the column clues and fades with them in the full
  // screen view.
  Node* map = Place(mapParent, "SectionMap", {0, 0.5f}, SECTION_MAP_OFFSET, {240, 200});
  status->sectionMap = map;
  status->tileSolved = palette::TEAL;
  status->tileOpen = palette::PAPER_2;
  // Half the distance between neighbouring tiles: (58 + 10) / 2 = 34. A tile centred 34 to either
  // side leaves exactly the gap of 10 in between.
  const float step = (SECTION_TILE + SECTION_GAP) / 2;
  // The order is bottom left, top left, top right, bottom right, and a tile's index in the status
  // lists follows it, so reordering would light the wrong quadrant. The extra 34 lifts the block
  // to centres at 0 and 68, which leaves room for the label below.
  const Vector2 places[4] = {{-step, -step + 34}, {-step, step + 34}, {step, step + 34}, {step, -step + 34}};
  for (const Vector2& at : places) {
    Node* tile = Place(map, "Tile", {0.5f, 0.5f}, at, {SECTION_TILE, SECTION_TILE});
    status->sectionTiles.emplace_back(AddImage(tile, Sliced("shape-rounded-12", 12, 12, 12, 12), palette::PAPER_2));
    // Appended in the same pass as its tile, so one index addresses both lists. It starts
    // transparent and sticks out 2 units on each side, making 62 around a tile of 58.
    Node* outline = Node::Create("Outline", tile);
    outline->rect.Stretch(-2, -2, -2, -2);
    status->sectionOutlines.emplace_back(
        AddImage(outline, Sliced("board-border", 22, 22, 22, 22), palette::INK.WithAlpha(0)));
  }
  engine::Label* sectionText = AddLabel(map, "Label", "Section 1 of 4", 36, true, palette::INK_2);
  sectionText->node()->rect.Place({0.5f, 0}, {0, 18}, {300, 50});
  status->sectionText = sectionText;
  // The translated "Section $ of 4" becomes the status's format, in every language the player picks.
  auto* format = sectionText->node()->AddComponent<TextTranslation>("section-of-4");
  // The status is held through a Ref and checked, since the callback can run long after this
  // function returns. The bare format pointer is fine to capture because the event belongs to that
  // component.
  format->OnFinishTranslation.Add([status = engine::Ref<LevelStatusUI>(status), format] {
    if (LevelStatusUI* ui = status.Get()) {
      // The format has to be stored before Refresh, which would otherwise work from the previous
      // language's text.
      ui->sectionFormat = format->Text();
      ui->Refresh();
    }
  });
}

// The hint button: gold while on, a count badge (ink while on, "+" when empty).
HintButton* BuildHintButton(Node* controls, engine::Image* ring, engine::FadeGroup* chipGroup) {
  Node* n = Place(controls, "HintButton", {0, 0}, {144, CONTROLS_Y}, {GAME_CONTROL, GAME_CONTROL});
  n->SetActive(false);  // wired completely before it wakes
  // Draws nothing, having neither sprite nor colour; the visible faces are the two pictures below,
  // which the animator cross-fades.
  AddImage(n, nullptr, Color::Clear(), true);
  engine::Image* normal = game_ui::ShapedPicture(n, "Picture", Sprite("button-round-large"), game_ui::RAISED);
  engine::Image* gold = game_ui::ShapedPicture(n, "PictureOn", Sprite("button-round-hint-on"), {45, 45, 45, 52});
  gold->SetAlpha(0);
  engine::Image* icon = AddIcon(n, "Icon", "icon-hint", 84, palette::INK_2);

  // The badge's centre is 58 from the button's centre and its half size is 36, so it reaches 94
  // and overhangs the button's edge at 84 by 10 units.
  Node* badge = Place(n, "Badge", {0.5f, 0.5f}, {58, 58}, {72, 72});
  engine::Image* goldBadge = AddImage(badge, Sprite("badge-gold"));
  Node* inkBadgeNode = Node::Create("On", badge);
  inkBadgeNode->rect.Stretch();
  engine::Image* inkBadge = AddImage(inkBadgeNode, Sprite("badge-ink"));
  inkBadge->SetAlpha(0);
  // Created after both badge pictures so that the number draws over whichever of them is showing.
  engine::Label* counter = AddLabel(badge, "Count", "3", 36, true, palette::INK);

  auto* toggle = n->AddComponent<engine::Toggle>();
  // The toggle's own tinting is off because the animator below owns the button's looks; two
  // sources would fight over the same pictures.
  toggle->transition = engine::Selectable::Transition::None;
  toggle->scaleOnPress = true;

  auto* animator = n->AddComponent<engine::Animator>();
  // Writes the plain look into a state, for both Off and Disabled. It also resets the ring round
  // the board and the chip above the controls, which live outside this button, so one state change
  // moves all of them. The captures by reference hold only because it is called within this
  // function.
  auto off = [&](engine::AnimatorState& s) -> engine::AnimatorState& {
    return s.Alpha(gold, 0.f).Alpha(normal, 1.f).Alpha(inkBadge, 0.f).Alpha(goldBadge, 1.f).Alpha(ring, 0.f)
        .Alpha(chipGroup, 0.f).Tint(icon, palette::INK_2).Tint(counter, palette::INK);
  };
  off(animator->AddState("Off", CONTROL_MOTION));
  animator->AddState("On", CONTROL_MOTION)
      .Alpha(gold, 1.f)
      .Alpha(normal, 0.f)
      .Alpha(inkBadge, 1.f)
      .Alpha(goldBadge, 0.f)
      .Alpha(ring, 1.f)
      .Alpha(chipGroup, 1.f)
      .Tint(icon, palette::INK)
      .Tint(counter, Color::White());
  // Out of hints: the plain look, the badge offers "+".
  off(animator->AddState("Disabled", CONTROL_MOTION));
  // Each trigger has the same name as the state it leads to, so a state renamed above must be
  // renamed here as well.
  for (const char* state : {"On", "Off", "Disabled"})
    animator->AddTransition(engine::Animator::ANY_STATE, state).WhenTrigger(state);

  auto* hint = n->AddComponent<HintButton>();
  hint->counterText = counter;
  hint->toggle = toggle;
  hint->animator = animator;
  // Given to the hint button as a template, so no popup exists until one is opened from it.
  hint->purchasePopup = economy_popups::NotEnoughHintsPopup();
  n->SetActive(true);
  return hint;
}

}  // namespace

// The square/cross switch: a knob over the track, the active mode's icon in ink.
GameboardGuessModeToggle* BuildModeSwitch(Node* controls, HintButton* hint, GameboardBackImage* back) {
  Node* n = Place(controls, "ModeSwitch", {0.5f, 0}, {0, CONTROLS_Y}, SWITCH_SIZE);
  // Kept inactive until the toggle, the animators and both triggers are connected.
  n->SetActive(false);
  // The parts sit on a child so that the fade group can dim the whole switch at once, while the
  // knob's animator stays on the outer node.
  Node* content = Node::Create("Content", n);
  content->rect.Stretch();
  auto* contentGroup = content->AddComponent<engine::FadeGroup>();
  Node* track = Node::Create("Track", content);
  track->rect.Stretch();
  AddImage(track, Sliced("switch-mode-track", 84, 84, 84, 84), Color::White(), true);
  // Starts on the left, which is the Square position, matching the icon colours given below.
  Node* knob = Place(content, "Knob", {0.5f, 0.5f}, {-KNOB_TRAVEL, 0}, {216, 144});
  game_ui::ShapedPicture(knob, "Picture", Sliced("switch-mode-knob", 136, 97, 136, 117), game_ui::RAISED);
  // Both icons are created after the knob, so they draw over it and the active one stays visible
  // when the knob slides underneath.
  engine::Image* squareIcon = AddIcon(content, "SquareIcon", "icon-mode-square", 72, palette::INK, {-KNOB_TRAVEL, 0});
  engine::Image* crossIcon = AddIcon(content, "CrossIcon", "icon-mode-cross", 72, palette::INK_2, {KNOB_TRAVEL, 0});

  auto* knobAnimator = n->AddComponent<engine::Animator>();
  // Holds the chosen side while the node is disabled, so the knob does not fall back to the first
  // state when the screen returns.
  knobAnimator->keepStateOnDisable = true;
  knobAnimator->AddState("Square", CONTROL_MOTION)
      .Position(knob, {-KNOB_TRAVEL, 0}, engine::Ease::OutCubic)
      .Tint(squareIcon, palette::INK)
      .Tint(crossIcon, palette::INK_2);
  knobAnimator->AddState("Cross", CONTROL_MOTION)
      .Position(knob, {KNOB_TRAVEL, 0}, engine::Ease::OutCubic)
      .Tint(squareIcon, palette::INK_2)
      .Tint(crossIcon, palette::INK);
  // On means square, with the knob at the left; off means cross, with the knob at the right. The
  // board's sweep callback receives the same boolean.
  knobAnimator->AddTransition(engine::Animator::ANY_STATE, "Square").WhenBool("On", true);
  knobAnimator->AddTransition(engine::Animator::ANY_STATE, "Cross").WhenBool("On", false);

  // While a hint is on the switch steps back (42 %).
  auto* dimAnimator = content->AddComponent<engine::Animator>();
  dimAnimator->keepStateOnDisable = true;
  dimAnimator->AddState("Enabled", CONTROL_MOTION).Alpha(contentGroup, 1.f);
  dimAnimator->AddState("Dimmed", CONTROL_MOTION).Alpha(contentGroup, 0.42f);
  dimAnimator->AddTransition(engine::Animator::ANY_STATE, "Enabled").WhenBool("Interactable", true);
  dimAnimator->AddTransition(engine::Animator::ANY_STATE, "Dimmed").WhenBool("Interactable", false);

  auto* toggle = n->AddComponent<GameboardGuessModeToggle>();
  toggle->hintButton = hint;
  toggle->mode = SliderToggle::Mode::Both;
  // Two triggers listen to the same toggle, one for each animator. The knob's animator reacts to
  // the On flag alone and the dimming one to Interactable alone.
  auto* knobTrigger = n->AddComponent<SliderToggleAnimationTrigger>();
  knobTrigger->animator = knobAnimator;
  knobTrigger->toggle = toggle;
  auto* dimTrigger = n->AddComponent<SliderToggleAnimationTrigger>();
  dimTrigger->animator = dimAnimator;
  dimTrigger->toggle = toggle;

  // The board's sweep follows the player's own switching only.
  engine::Ref<GameboardGuessModeToggle> toggleRef = toggle;
  engine::Ref<GameboardBackImage> backRef = back;
  toggle->OnValueChangedEvent.Add([toggleRef, backRef](bool square) {
    // Both references are tested before use, as either object may be gone when the event fires,
    // and the back image may have been null from the start. A change flagged calledByEvent updates
    // the switch without a sweep.
    if (toggleRef && !toggleRef->calledByEvent && backRef) backRef->AnimateInputModeChange(square);
  });
  n->SetActive(true);
  return toggle;
}

namespace {

// The order matters: the chip's fade group must exist before the hint button, whose animator
// drives it, and the hint button before the mode switch, which keeps a pointer to it.
void BuildControls(Node* screen, GameBoard* board, engine::Image* ring) {
  Node* controls = Node::Create("Controls", screen);
  controls->rect.Stretch();

  // "Hint on" chip above the controls.
  Node* chip = Place(controls, "HintChip", {0.5f, 0}, {0, HINT_CHIP_Y}, {700, 96});
  auto* chipGroup = chip->AddComponent<engine::FadeGroup>();
  // Hidden until the hint button's On state fades it in. Even when transparent it covers 700 by 96
  // units, so it must not block touches.
  chipGroup->alpha = 0;
  chipGroup->blocksRaycasts = false;
  AddImage(chip, Sliced("chip-gold", 48, 48, 48, 48));
  AddIcon(chip, "Icon", "icon-hint", 60, Color::Hex(0xB37A12), {-290, 0});
  game_ui::Translate(AddLabel(chip, "Label", "Hint on \u00b7 every guess is right", 38, true, palette::INK), "hint-on")
      ->node()->rect.Stretch(84, 0, 24, 0);

  HintButton* hint = BuildHintButton(controls, ring, chipGroup);
  BuildModeSwitch(controls, hint, board->backImage.Get());

  engine::Button* full =
      game_ui::RoundButton(controls, "FullScreenButton", {1, 0}, {-145, CONTROLS_Y}, GAME_CONTROL, "icon-fullscreen");
  // RoundButton has already made a complete button, so it is put to sleep while the full-screen
  // behaviour is added and connected.
  full->node()->SetActive(false);
  auto* fullScreen = full->node()->AddComponent<FullScreenButton>();
  fullScreen->button = full;
  // Found by name: the picture that RoundButton creates has to stay a child called "Icon", as the
  // result is used without a check.
  fullScreen->icon = full->node()->FindChild("Icon")->GetComponent<engine::Image>();
  fullScreen->enterSprite = Sprite("icon-fullscreen");
  fullScreen->exitSprite = Sprite("icon-fullscreen-exit");
  fullScreen->transitioner = board->fullScreenTransitioner;
  full->node()->SetActive(true);
}

// Sets up the coin burst but does not start it; the effect is handed to MainGameUI.
engine::ParticleEffect* CoinParticles(Node* screen) {
  Node* n = Place(screen, "CoinParticles", {0.5f, 0.5f}, {123, -87}, {10, 10});
  n->SetActive(false);  // an effect enabled with playOnAwake plays; set it up first
  auto* coins = n->AddComponent<engine::ParticleEffect>();
  coins->playOnAwake = false;
  // A coin thrown straight up at 1300 with gravity of 1800 peaks after about 0.72 s, some 470
  // units up. Lifetimes of 1.1 to 1.6 s therefore let it turn and fall before it vanishes;
  // changing speed or gravity alone upsets that arc.
  coins->duration = 0.3f;
  coins->bursts = {{0, 28}};
  coins->startLifetime = {1.1f, 1.6f};
  coins->startSpeed = {700, 1300};
  coins->startSize = {48, 72};
  coins->direction = 90;
  coins->spread = 110;
  coins->emitRadius = 120;
  coins->gravity = {0, -1800};
  coins->sizeOverLifetimeEnd = 0.7f;
  coins->sprite = Sprite("coin");
  // A fixed seed makes the burst repeat the same pattern.
  coins->randomSeed = 7;
  n->SetActive(true);
  return coins;
}

// The board comes first because the top bar and the controls borrow its parts: the column clue
// group, the back image and the full-screen transitioner. The pictures and the ring are added as
// the board's last children, so they draw over its squares.
GameScreenParts BuildGameScreen(Node* canvas) {
  GameScreenParts parts;
  Node* screenNode = Node::Create("GameScreen", canvas);
  screenNode->rect.Stretch();
  screenNode->AddComponent<engine::FadeGroup>();
  auto* screen = screenNode->AddComponent<CanvasTransitionAnimator>();
  screen->animationTime = SCREEN_FADE;
  parts.screen = screen;

  GameBoard* board = board_templates::BuildBoard(screenNode);
  parts.board = board;
  Node* boardNode = board->node();

  // The solved picture rings out over the squares.
  Node* resultNode = Node::Create("ResultImage", boardNode);
  resultNode->rect.Stretch();
  auto* resultPicture = resultNode->AddComponent<engine::TextureImage>();
  // The picture covers the whole board even while it is clear, so it must let touches through to
  // the squares.
  resultPicture->raycastTarget = false;
  resultPicture->color = Color::Clear();
  parts.result = resultNode->AddComponent<ResultImage>();
  parts.result->image = resultPicture;

  // An event level's painting emerges over the board.
  Node* highResNode = Node::Create("HighResResult", boardNode);
  highResNode->rect.Stretch();
  auto* lowPicture = highResNode->AddComponent<engine::TextureImage>();
  lowPicture->raycastTarget = false;
  lowPicture->color = Color::Clear();
  // A child of the low-resolution picture, and so drawn on top of it; both start clear.
  Node* highResPictureNode = Node::Create("Painting", highResNode);
  highResPictureNode->rect.Stretch();
  auto* highResPicture = highResPictureNode->AddComponent<engine::TextureImage>();
  highResPicture->raycastTarget = false;
  highResPicture->color = Color::Clear();
  parts.highRes = highResNode->AddComponent<CompletePortrait>();
  parts.highRes->image = lowPicture;
  parts.highRes->highResImage = highResPicture;

  // Hint on: a gold ring round the grid, its centre line on the grid's edge.
  Node* ringNode = Node::Create("HintRing", boardNode);
  // Negative insets push the ring's rect 21 units past the board on every side.
  ringNode->rect.Stretch(-21, -21, -21, -21);
  engine::Image* ring = AddImage(ringNode, Sliced("hint-ring", 64, 64, 64, 64));
  // Invisible until the hint button's animator, which receives this picture through BuildControls,
  // fades it in.
  ring->SetAlpha(0);

  LifeIndicator* hearts = nullptr;
  LevelStatusUI* status = nullptr;
  engine::FadeGroup* columnClues = board->fullScreenTransitioner->vHintGroup.Get();
  // Without a column clue group the map falls back to the screen itself; it still shows, but no
  // longer fades with the clues. Both pointers are null until this call fills them.
  BuildTopBar(screenNode, columnClues ? columnClues->node() : screenNode, hearts, status);
  BuildControls(screenNode, board, ring);
  engine::ParticleEffect* coins = CoinParticles(screenNode);

  auto* ui = screenNode->AddComponent<MainGameUI>();
  ui->lifeIndicator = hearts;
  ui->coinParticles = coins;
  ui->transitionAnimator = screen;
  parts.ui = ui;
  return parts;
}

// A game started without the intro (--scene Game, --play) starts the
// services itself, without the consent gate, and signs in to the
// achievements service; after the intro this does nothing.
void StartServicesWithoutIntro() {
  RemoteConfig::Init();
  // This test has to come before Initialize below, since it asks whether the services were already
  // running. Only a start without them signs in to achievements.
  if (!SDKInitializer::IsInitialized()) AchievementsInterface::Init();
  SDKInitializer::Initialize();
  // Survives scene loads; reports the session time when the game is paused.
  Node::Create("SDKObject")->AddComponent<SDKObject>();
}

}  // namespace

// --- templates -------------------------------------------------------------

engine::Template<LifeIndicatorIcon> HeartTemplate() {
  // Wraps the builder so that LifeIndicator can make as many hearts as it needs, each one wired
  // separately.
  return engine::Template<LifeIndicatorIcon>([](Node* parent) { return MakeHeart(parent); });
}

engine::Template<PopupScreen> LoadingScreenTemplate() {
  return engine::Template<PopupScreen>([](Node* parent) -> PopupScreen* {
    Node* root = game_ui::PopupRoot("LoadingScreen", LOADING_SORT_ORDER, parent);
    engine::Image* dim = game_ui::PopupDim(root);
    Node* card = game_ui::PopupCard(root, {720, 260});
    auto* group = card->AddComponent<engine::FadeGroup>();
    game_ui::Translate(AddLabel(card, "Text", "Loading the video\u2026", 44, true, palette::INK), "loading-video");
    // Does not pause the game by itself, as it only covers a wait on top of another popup.
    auto* popup = root->AddComponent<PopupScreen>(/*pauseGame=*/false);
    // The dim layer and the card are passed separately, with the card's own fade group, so that
    // the transition can treat background and card differently.
    root->AddComponent<PopupTransition>(dim, card, group);
    root->SetActive(true);
    return popup;
  });
}

engine::Template<LoseScreenUI> LoseScreenTemplate() {
  return engine::Template<LoseScreenUI>([](Node* parent) -> LoseScreenUI* {
    Node* root = game_ui::PopupRoot("LoseScreen", game_ui::POPUP_SORT_ORDER, parent);
    engine::Image* dim = game_ui::PopupDim(root);
    Node* card = game_ui::PopupCard(root, {960, 1125}, {0, -22});
    auto* group = card->AddComponent<engine::FadeGroup>();

    // Positions are centres measured down from the top of the card. The buttons span 601 to 753,
    // 788 to 940 and 967 to 1077, which leaves 48 units at the foot of the 1125 card; a longer
    // body text or another button needs these shifted together.
    Node* disc = Place(card, "Icon", {0.5f, 1}, {0, -172}, {200, 200});
    AddImage(disc, Sprite("shape-circle"), palette::RED_TINT);
    AddIcon(disc, "Heart", "heart-broken", 136, Color::White());
    Node* title = Place(card, "Title", {0.5f, 1}, {0, -360}, {860, 90});
    game_ui::Translate(AddLabel(title, "Text", "Out of lives", 64, true, palette::INK), TranslationIds::NOLIVES);
    Node* body = Place(card, "Body", {0.5f, 1}, {0, -478}, {820, 130});
    engine::Label* bodyText = AddLabel(body, "Text", "Watch a short video to get one heart back and keep your progress.",
                                       44, false, palette::INK_2);
    // The sentence is too long for one line of the 820 wide box, and translations may be longer
    // still.
    bodyText->wrap = true;
    bodyText->lineSpacing = 1.03f;
    game_ui::Translate(bodyText, "nolives-body");

    engine::Button* watch = game_ui::PillButton(card, "WatchVideo", {0.5f, 1}, {0, -677}, {864, 152},
                                                game_ui::PillKind::Primary, "Watch a video to continue", "icon-video");
    engine::Button* restart = game_ui::PillButton(card, "Restart", {0.5f, 1}, {0, -864}, {864, 152},
                                                  game_ui::PillKind::Secondary, "Restart", "icon-restart");
    engine::Button* menu =
        game_ui::PillButton(card, "Menu", {0.5f, 1}, {0, -1022}, {400, 110}, game_ui::PillKind::Text, "Menu");
    // The captions given to the buttons above are the English texts; these ids let them follow the
    // chosen language.
    game_ui::Translate(game_ui::Caption(watch), TranslationIds::REVIVE);
    game_ui::Translate(game_ui::Caption(restart), TranslationIds::RESTART);
    game_ui::Translate(game_ui::Caption(menu), TranslationIds::MENU);

    auto* screen = root->AddComponent<LoseScreenUI>();
    screen->watchVideoButton = watch;
    screen->restartButton = restart;
    screen->mainMenuButton = menu;
    // Its sort order of 200 keeps it above this popup while the advert loads.
    screen->loadingScreen = LoadingScreenTemplate();
    root->AddComponent<PopupTransition>(dim, card, group);
    // Activated last, when the buttons, the loading screen and the transition are all in place.
    root->SetActive(true);
    return screen;
  });
}

// --- the scene -------------------------------------------------------------

void Build() {
  // Common parent of the managers that belong to this scene; the ones that outlive it get their
  // own top-level nodes instead.
  Node* managers = Node::Create("Managers");
  managers->AddComponent<SFX>();
  auto* gameManager = managers->AddComponent<GameManager>();
  language_fonts::AddManagers(managers);
  // On its own top-level node, which it keeps across scene loads.
  Node::Create("FramerateManager")->AddComponent<FramerateManager>();
  // Also kept across scene loads: the events pack loads once per process.
  Node::Create("EventsManager")->AddComponent<EventsManager>();

  Node* canvasNode = Node::Create("Canvas");
  canvasNode->AddComponent<engine::Canvas>();
  Node* paper = Node::Create("Paper", canvasNode);
  paper->rect.Stretch();
  AddImage(paper, board_art::PaperBackground());

  // In drawing order: the in-game screen, the menu over it, the completion screen.
  GameScreenParts game = BuildGameScreen(canvasNode);
  // Later children draw over earlier ones, so the order of these calls is the stacking order. The
  // completion screen also needs the menu panel, which has to exist by then.
  main_menu_screen::MainMenuScreen menu = main_menu_screen::Build(canvasNode);
  CompletePortraitUI* complete = portrait_completion_screen::Build(canvasNode, menu.mainPanel);
  // Can only be set here, as the manager is created before the menu.
  gameManager->mainMenuScreen = menu.mainPanel;
  // However the menu comes back (the lose screen, the completion screen), the
  // in-game screen goes: it comes again with the next level.
  menu.mainPanel->onEnable.Add([] {
    // Goes through the static instance rather than a captured pointer, and the check covers a menu
    // that is enabled when no in-game screen is registered.
    if (MainGameUI::instance) MainGameUI::SetVisible(false);
  });
  // No view parent is given, so the gallery opens at the top level of the scene with its own
  // canvas, above this one.
  gallery_screen::AddGalleriesManager(managers);
  // The daily coin reward, a second after the first start of a calendar day.
  VIPManager::onVIP = &AchievementsManager::OnVIP;
  // The callback above is static and set first, so it is already in place when the manager wakes.
  economy_popups::AddVIPManager(managers);

  Node* levelNode = Node::Create("LevelManager", managers);
  // Inactive until the end of the wiring, so LevelManager wakes with its board, pictures and
  // popups set, and after the daily, event and other screens below have been mounted.
  levelNode->SetActive(false);
  auto* level = levelNode->AddComponent<LevelManager>();
  level->gameBoard = game.board;
  level->resultImage = game.result;
  level->resultImageHighRes = game.highRes;
  level->completePortraitUI = complete;
  level->loseScreen = LoseScreenTemplate();
  level->loadingScreen = LoadingScreenTemplate();
  daily_screens::Mount(canvasNode, menu.dailyButton, menu.trophiesButton, level);
  event_screens::Mount(menu.eventsRow, level);
  achievements_screens::Mount(canvasNode);
  rating_prompt::Mount(canvasNode, menu.mainPanel);
  // Runs after the last mount, so that the screens added to the canvas above are there to be
  // mirrored.
  language_fonts::MirrorForRightToLeft(canvasNode);
  levelNode->SetActive(true);

  // Everything has woken with the screen shown; now it waits for a level.
  game.screen->HideImmediate();
  StartServicesWithoutIntro();
}

void Register() {
  // Only stores the builder under the scene's name, so this has to run before the scene is loaded.
  engine::SceneManager::Register(SCENE_NAME, Build);
  // The house adverts play over the game's screens, in the game's look.
  house_advert_layout::Install();
}

// Starts a level without going through the menu and returns whether one is running afterwards.
// Without a LevelManager it logs an error and changes nothing.
bool Play(LevelDifficulty difficulty) {
  if (!LevelManager::Instance()) {
    GameDebug::LogError("The game scene is not loaded; no level can start");
    return false;
  }
  LevelManager::StartGame(difficulty);
  // The outcome is read from the game state, not from StartGame. If the state is not Playing, the
  // menu stays up and the caller gets false.
  const bool started = GameManager::GameState() == GameState::Playing;
  // As the difficulty choice does once its level has started: the menu goes.
  if (started) MainMenuUI::SetVisible(false);
  return started;
}

// Accepts exactly the three lower-case words, so "Easy" is logged as unknown and returns false. In
// a headless run the shared generator is seeded before the level starts, because seeding
// afterwards would come too late for the choice of painting; other runs keep their random state.
bool PlayFromCommandLine(std::string_view difficulty) {
  // Headless runs repeat frame for frame; the painting picked must repeat too.
  if (engine::Platform* platform = engine::Application::PlatformImpl(); platform && platform->IsHeadless())
    engine::Random::InitState(HEADLESS_SEED);
  if (difficulty == "easy") return Play(LevelDifficulty::Easy);
  if (difficulty == "medium") return Play(LevelDifficulty::Medium);
  if (difficulty == "hard") return Play(LevelDifficulty::Hard);
  GameDebug::LogError("Unknown difficulty " + std::string(difficulty) + " (easy, medium or hard)");
  return false;
}

}  // namespace game_scene
