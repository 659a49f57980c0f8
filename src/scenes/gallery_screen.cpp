/*
 * Builds the gallery screen as a node tree: a horizontal strip of room cards with four painting
 * frames apiece, plus the top bar, arrows, page dots, a button for buying a room and a panel
 * offering one for a video. BuildGalleryView runs the section builders in turn on an inactive root
 * and wakes it last, so components start with their fields set. The ScrollRectSnap made for the
 * rooms is the shared piece: arrows and dots are wired to it. Rooms, bursts and dots are handed
 * over as templates and created on demand, while AddGalleriesManager packages the whole screen as
 * a template for its manager.
 */
#include "scenes/gallery_screen.h"

#include <array>
#include <memory>
#include <string>

#include "economy/game_settings.h"
#include "economy/popup_not_enough_coins.h"
#include "engine/node.h"
#include "engine/reference_screen.h"
#include "engine/resources.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/mask.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/texture_image.h"
#include "galleries/galleries_manager.h"
#include "galleries/gallery.h"
#include "galleries/gallery_painting_frame.h"
#include "galleries/gallery_room.h"
#include "localization/text_translation.h"
#include "localization/translation_ids.h"
#include "localization/translation_manager.h"
#include "scenes/board_art.h"
#include "scenes/economy_popups.h"
#include "scenes/game_ui_kit.h"
#include "ui/children_listener.h"
#include "ui/particle_image.h"
#include "ui/particle_to_texture.h"
#include "ui/popup_screen.h"
#include "ui/scroll_rect_snap.h"
#include "ui/scroll_rect_snap_dot.h"
#include "ui/scroll_rect_snap_page_dots.h"

namespace gallery_screen {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using game_ui::Place;
namespace palette = game_ui::palette;

// The room card as drawn: 984 x 1160, 48 px from the screen's sides.
constexpr Vector2 ROOM_CARD{984, 1160};
// Frame pictures: 430 x 430, the 360 px frame box at (35, 25) from the top
// left, the painting's window 264 x 264 at (83, 73).
constexpr float FRAME_PICTURE = 430;
// Box and window share a centre: the window starts 48 px further in on both axes (35 + 48 = 83, 25
// + 48 = 73), and 264 + 2 * 48 = 360. Change one of these four values and the others must follow.
constexpr float FRAME_BOX = 360;
constexpr Vector2 FRAME_BOX_AT{35, 25};
constexpr float PAINTING_WINDOW = 264;
constexpr Vector2 PAINTING_WINDOW_AT{83, 73};
// Where the four frame boxes hang on the card (top-left corners, y down), in hanging order.
constexpr std::array<Vector2, 4> FRAME_BOXES{{{90, 111}, {534, 111}, {90, 562}, {534, 562}}};
// Indexed by frame slot, so the order here decides which wood hangs at which place in FRAME_BOXES.
constexpr std::array<const char*, 4> FRAME_WOODS{"Galleries/frame-walnut", "Galleries/frame-oak", "Galleries/frame-ink",
                                                 "Galleries/frame-gilt"};

// Vertical places on the 1080 x 1920 reference: the top bar from the top,
// the rest from the bottom.
constexpr float TOP_BAR_Y = 179;
// Top edge of the room cards, measured down from the top of the screen like TOP_BAR_Y. The cards
// end at 287 + 1160 = 1447, which leaves 473 px below them on the reference screen.
constexpr float ROOMS_TOP = 287;
constexpr float ROOM_CONTROLS_Y = 371;
constexpr float ROOM_TITLE_Y = 406;
constexpr float ROOM_CAPTION_Y = 346;
constexpr float DOTS_Y = 272;
constexpr float NEW_ROOM_Y = 148;
// At 196 px high the panel spans 262 to 458 from the bottom, so it lies over the room title,
// caption and arrows.
constexpr float FULL_PANEL_Y = 360;

// The id is used twice: as the label's first text and as the key given to TextTranslation. Both
// get their own std::string, so the view need not outlive the call.
engine::Label* TranslatedLabel(Node* parent, const char* name, std::string_view id, float size, bool bold, Color color,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  engine::Label* label = game_ui::AddLabel(parent, name, std::string(id), size, bold, color, alignment);
  label->node()->AddComponent<TextTranslation>(std::string(id));
  return label;
}

// Centre of a box given by its top-left corner on a card (y down), from the card's centre (y up).
Vector2 FromCardCorner(Vector2 topLeft, Vector2 size, Vector2 card) {
  // For slot 0 the picture's corner is (55, 86) and its size 430, so on the 984 x 1160 card the
  // centre is (55 + 215 - 492, 580 - 86 - 215) = (-222, 279).
  return {topLeft.x + size.x / 2 - card.x / 2, card.y / 2 - (topLeft.y + size.y / 2)};
}

// The empty frame is drawn at the frame box inside a picture the size of the
// framed ones, so that the frame image keeps one rectangle for both.
engine::SpritePtr EmptyFrameSprite() {
  // The weak pointer lets all empty frames share one padded texture without keeping it in memory.
  // Once the last user lets go, lock() returns null and the next call builds it again.
  static std::weak_ptr<engine::Texture> cached;
  engine::TexturePtr padded = cached.lock();
  if (!padded) {
    engine::TexturePtr empty = engine::Resources::LoadTexture("Galleries/frame-empty");
    // A failed load is not cached, so a later call tries again. Callers must accept a null sprite.
    if (!empty) return nullptr;
    padded = std::make_shared<engine::Texture>(static_cast<int>(FRAME_PICTURE), static_cast<int>(FRAME_PICTURE));
    // Pixel rows count from the bottom.
    int x = static_cast<int>(FRAME_BOX_AT.x);
    // The box's top offset has to be turned into a bottom row: for a picture 360 px high, 430 - 25
    // - 360 = 45.
    int y = static_cast<int>(FRAME_PICTURE - FRAME_BOX_AT.y) - empty->height();
    padded->SetPixels(x, y, empty->width(), empty->height(), empty->GetPixels());
    padded->name = "Galleries/frame-empty (padded)";
    padded->Apply();
    cached = padded;
  }
  return engine::Sprite::FromTexture(padded);
}

engine::SpritePtr WoodFrame(size_t slot) {
  // The modulo keeps the index in range: a slot of 4 would start over with the first wood. A
  // missing texture gives a null sprite.
  auto texture = engine::Resources::LoadTexture(FRAME_WOODS[slot % FRAME_WOODS.size()]);
  return texture ? engine::Sprite::FromTexture(texture) : nullptr;
}

// Lets the full panel take taps only while it is shown.
class FollowVisible : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::FadeGroup> group;

 protected:
  // Follows the animator's bool and not the fade's alpha, so taps are accepted from the start of
  // the fade-in and refused from the start of the fade-out.
  void LateUpdate() override {
    if (!animator || !group) return;
    // Must be the same name as in the transitions set up by BuildFullPanel.
    bool visible = animator->GetBool("Visible");
    group->interactable = visible;
    group->blocksRaycasts = visible;
  }
};

GalleryPaintingFrame* BuildFrame(Node* card, size_t slot) {
  Vector2 box = FRAME_BOXES[slot];
  // FRAME_BOXES places the drawn frame box, but the node covers the larger picture around it, so
  // the corner moves out by the box's offset: (90, 111) becomes (55, 86) for slot 0.
  Vector2 pictureCorner{box.x - FRAME_BOX_AT.x, box.y - FRAME_BOX_AT.y};
  Node* n = Place(card, ("Frame " + std::to_string(slot)).c_str(), {0.5f, 0.5f},
                  FromCardCorner(pictureCorner, {FRAME_PICTURE, FRAME_PICTURE}, ROOM_CARD),
                  {FRAME_PICTURE, FRAME_PICTURE});
  auto* frame = n->AddComponent<GalleryPaintingFrame>();
  frame->frameSprite = WoodFrame(slot);
  frame->emptyFrameSprite = EmptyFrameSprite();
  // A new frame begins in its empty state: the empty sprite here, the painting inactive and the
  // plus with its caption visible.
  frame->frame = game_ui::AddImage(n, frame->emptyFrameSprite);
  // Only the template is stored; no sparkle node exists until it is instantiated.
  frame->particleImage = PaintingBurstTemplate();

  Node* painting = Place(n, "Painting", {0.5f, 0.5f},
                         FromCardCorner(PAINTING_WINDOW_AT, {PAINTING_WINDOW, PAINTING_WINDOW}, {FRAME_PICTURE, FRAME_PICTURE}),
                         {PAINTING_WINDOW, PAINTING_WINDOW});
  auto* image = painting->AddComponent<engine::TextureImage>();
  // The painting must not catch taps itself, as it lies on top of the frame.
  image->raycastTarget = false;
  frame->image = image;
  painting->SetActive(false);

  // The plus and its caption, centred in the frame box.
  Vector2 boxCentre = FromCardCorner(FRAME_BOX_AT, {FRAME_BOX, FRAME_BOX}, {FRAME_PICTURE, FRAME_PICTURE});
  // One parent for the plus and the caption, so that the frame can treat them as a single
  // decoration through emptyDecoration.
  Node* empty = Place(n, "Empty", {0.5f, 0.5f}, boxCentre, {FRAME_BOX, FRAME_BOX});
  Color quiet = palette::INK_3.WithAlpha(0.85f);
  game_ui::AddIcon(empty, "Plus", "icon-plus", 84, quiet, {0, 42});
  // The 60 px high caption spans -86 to -26 around the box's centre. With the 84 px plus centred
  // 42 px above it, the pair reaches about equally far up and down.
  Node* caption = Place(empty, "Caption", {0.5f, 0.5f}, {0, -56}, {FRAME_BOX - 24, 60});
  TranslatedLabel(caption, "Text", EMPTY_FRAME_ID, 40, false, quiet);
  frame->emptyDecoration = empty;
  return frame;
}

// Relies on the node path that PillButton gives its caption. Returns null when the path or the
// label is not there, so callers check before use.
engine::Label* ButtonCaption(engine::Button* button) {
  Node* n = button->node()->FindChild("Content/Caption");
  return n ? n->GetComponent<engine::Label>() : nullptr;
}

}  // namespace

Options DefaultOptions() {
  Options options;
  options.loadingScreen = economy_popups::AdLoadingScreen();
  options.onNotEnoughCoins = [](int neededCoins) {
    // If the popup cannot be created, the callback quietly does nothing.
    if (PopupNotEnoughCoins* popup = PopupScreen::Instantiate(economy_popups::NotEnoughCoinsPopup()))
      popup->SetNeededCoins(neededCoins);
  };
  return options;
}

engine::Template<ParticleToTexture> PaintingSparklesEffect() {
  return engine::Template<ParticleToTexture>([](Node* parent) {
    Node* root = Node::Create("PaintingSparkles", parent);
    auto* camera = root->AddComponent<engine::Camera>();
    // A transparent background leaves only the sparkles in the rendered picture, so the painting
    // shows through between them.
    camera->backgroundColor = Color::Clear();
    Node* effectNode = Node::Create("Effect", root);
    effectNode->rect.sizeDelta = {0, 0};
    auto* fx = effectNode->AddComponent<engine::ParticleEffect>();
    fx->duration = 0.2f;
    fx->loop = false;
    // Two bursts, 28 at once and 14 more after 0.08 s, both inside the 0.2 s duration. With
    // lifetimes up to 0.9 s the last sparkle is gone after about 0.98 s.
    fx->bursts = {{0, 28}, {0.08f, 14}};
    fx->startLifetime = {0.5f, 0.9f};
    fx->startSpeed = {380, 900};
    fx->startSize = {22, 52};
    fx->startColorA = palette::GOLD;
    fx->startColorB = Color::Hex(0xFFF6DF);
    fx->spread = 360;
    // From all over the painting, outwards past the frame.
    fx->emitRadius = 150;
    fx->gravity = {0, -300};
    fx->damping = 3.2f;
    fx->useColorOverLifetime = true;
    // White at both ends leaves the gold to cream start colours as they are. Alpha holds at 1
    // until 55% of the lifetime and then falls to 0, so a 0.9 s sparkle begins to fade at about
    // 0.5 s.
    fx->colorOverLifetime = engine::Gradient({{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {1, 0.55f}, {0, 1}});
    fx->sizeOverLifetimeEnd = 0.35f;
    fx->sprite = game_ui::Sprite("particle-sparkle");
    auto* effect = root->AddComponent<ParticleToTexture>();
    // Camera and effect come from this instance's own subtree, so they live and die with its root.
    effect->camera = camera;
    effect->effect = fx;
    return effect;
  });
}

engine::Template<ParticleImage> PaintingBurstTemplate() {
  return engine::Template<ParticleImage>([](Node* parent) {
    Node* n = Node::Create("Sparkles", parent);
    // Creation reads the settings: set them before the node wakes.
    n->SetActive(false);
    n->rect.sizeDelta = {180, 180};
    auto* image = n->AddComponent<engine::TextureImage>();
    auto* burst = n->AddComponent<ParticleImage>();
    burst->image = image;
    burst->particleToTexture = PaintingSparklesEffect();
    // The burst starts when its node wakes and removes itself afterwards, so whoever instantiates
    // it has nothing to start or clean up.
    burst->playOnAwake = true;
    burst->autoDestroy = true;
    n->SetActive(true);
    return burst;
  });
}

engine::Template<GalleryRoom> RoomTemplate() {
  return engine::Template<GalleryRoom>([](Node* parent) {
    Node* n = Node::Create("Room", parent);
    // The page is as wide as the reference screen although the card is only 984 px. The 48 px left
    // on either side keep neighbouring cards apart and make one page equal one screen.
    n->rect.sizeDelta = {engine::REFERENCE_WIDTH, ROOM_CARD.y};
    auto* room = n->AddComponent<GalleryRoom>();
    Node* card = Place(n, "Background", {0.5f, 0.5f}, {0, 0}, ROOM_CARD);
    room->background = game_ui::AddImage(card, nullptr, Color::White());
    // Frames are appended in slot order, so an index into paintingFrames is also the place in
    // FRAME_BOXES and the choice of wood.
    for (size_t slot = 0; slot < FRAME_BOXES.size(); ++slot) room->paintingFrames.push_back(BuildFrame(card, slot));
    return room;
  });
}

namespace {

// The top bar: back, the title, the coin balance.
void BuildTopBar(Node* root, Gallery* gallery) {
  // Positions are centres: 48 px of margin plus half of the 132 px button. The anchor is the top
  // left corner, so going down is negative.
  gallery->backButton = game_ui::RoundButton(root, "Back", {0, 1}, {48 + 66, -TOP_BAR_Y}, 132, "icon-back");
  Node* title = Place(root, "Title", {0.5f, 1}, {0, -TOP_BAR_Y}, {560, 100});
  TranslatedLabel(title, "Text", TranslationIds::ARTG, 64, true, palette::INK);
  economy_popups::BalanceChip(root, "Balance", 1, 1, -48 - 130, -TOP_BAR_Y, 96);
}

// The rooms, one page each.
ScrollRectSnap* BuildRooms(Node* root, Gallery* gallery) {
  Node* viewport = Node::Create("Rooms", root);
  // Anchored to both sides with a width delta of 0, the viewport takes the full width of its
  // parent. Its centre lies 287 + 580 = 867 px below the top.
  viewport->rect.anchorMin = {0, 1};
  viewport->rect.anchorMax = {1, 1};
  viewport->rect.pivot = {0.5f, 0.5f};
  viewport->rect.anchoredPosition = {0, -(ROOMS_TOP + ROOM_CARD.y / 2)};
  viewport->rect.sizeDelta = {0, ROOM_CARD.y};
  // Invisible, but it gives raycasts something to hit, so a drag that starts beside a card still
  // reaches the viewport.
  game_ui::AddImage(viewport, nullptr, Color::Clear(), /*raycast=*/true);
  viewport->AddComponent<engine::Mask>();
  Node* content = Node::Create("Content", viewport);
  // Anchor and pivot are on the left edge, so the strip grows to the right as rooms are added and
  // the first room stays at the start.
  content->rect.Place({0, 0.5f}, {0, 0}, {engine::REFERENCE_WIDTH, ROOM_CARD.y}, {0, 0.5f});
  auto* row = content->AddComponent<engine::HorizontalLayout>();
  row->childAlignment = engine::TextAnchor::MiddleLeft;
  // The width follows the rooms in the row, for example 3 * 1080 = 3240 for three of them, while
  // the height stays as set above.
  auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
  fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::Unconstrained;
  // The row is built without rooms. The listener is handed to the snap below, which has to cope
  // with children that arrive later.
  auto* children = content->AddComponent<ChildrenListener>();
  auto* snap = viewport->AddComponent<ScrollRectSnap>();
  snap->vertical = false;
  snap->content = content;
  snap->contentChildrenListener = children;
  snap->easeType = EasingFunctionV3::Ease::EaseOutCubic;
  gallery->scrollRectSnap = snap;
  return snap;
}

// The current room: arrows, its number and how full it is.
void BuildRoomControls(Node* root, Gallery* gallery, ScrollRectSnap* snap) {
  engine::Button* previous = game_ui::RoundButton(root, "Previous", {0, 0}, {48 + 66, ROOM_CONTROLS_Y}, 132, "icon-back");
  engine::Button* next = game_ui::RoundButton(root, "Next", {1, 0}, {-48 - 66, ROOM_CONTROLS_Y}, 132, "icon-forward");
  // The handlers hold a Ref and not the raw pointer, so a tap after the strip is gone is ignored
  // instead of reaching a dead object.
  engine::Ref<ScrollRectSnap> snapRef(snap);
  previous->onClick.Add([snapRef] {
    if (snapRef) snapRef->PreviousElement();
  });
  next->onClick.Add([snapRef] {
    if (snapRef) snapRef->NextElement();
  });
  // The first room has nothing before it and the last nothing after it, so each arrow is listed
  // for hiding at its own end.
  snap->elementsToHideOnMin = {previous->node()};
  snap->elementsToHideOnMax = {next->node()};
  Node* roomTitle = Place(root, "RoomTitle", {0.5f, 0}, {0, ROOM_TITLE_Y}, {640, 72});
  gallery->roomTitle = game_ui::AddLabel(roomTitle, "Text", "", 52, true, palette::INK);
  Node* roomCaption = Place(root, "RoomCaption", {0.5f, 0}, {0, ROOM_CAPTION_Y}, {640, 60});
  gallery->roomCaption = game_ui::AddLabel(roomCaption, "Text", "", 40, false, palette::INK_2);
  // Both labels start empty and get their text through these two functions. The translation is
  // looked up on every call, and the caption passes its values in a fixed order, filled frames
  // first: {3, 4} for three of four.
  gallery->roomTitleText = [](int32_t room) { return TranslationManager::GetText(ROOM_TITLE_ID, "$", {room}); };
  gallery->roomCaptionText = [](int32_t filled, int32_t frames) {
    return TranslationManager::GetText(ROOM_CAPTION_ID, "$", {filled, frames});
  };
}

// Page dots: a 48 px target around each 24 px dot.
void BuildPageDots(Node* root, ScrollRectSnap* snap) {
  // At 48 px per dot the 960 px row has room for 20 dots side by side.
  Node* dotsNode = Place(root, "Dots", {0.5f, 0}, {0, DOTS_Y}, {960, 48});
  auto* dotsRow = dotsNode->AddComponent<engine::HorizontalLayout>();
  dotsRow->childAlignment = engine::TextAnchor::MiddleCenter;
  auto* dots = dotsNode->AddComponent<ScrollRectSnapPageDots>();
  dots->scrollRectSnap = snap;
  dots->defaultDotColor = palette::DISABLED;
  dots->selectedDotColor = palette::INK;
  dots->dotPrefab = engine::Template<ScrollRectSnapDot>([](Node* dotsParent) {
    Node* n = Node::Create("Dot", dotsParent);
    n->rect.sizeDelta = {48, 48};
    game_ui::AddImage(n, nullptr, Color::Clear(), /*raycast=*/true);
    auto* dot = n->AddComponent<ScrollRectSnapDot>();
    dot->button = n->AddComponent<engine::Button>();
    // The disc's colour already tells which page is selected, so the button must not add a tint of
    // its own.
    dot->button->transition = engine::Selectable::Transition::None;
    Node* disc = Place(n, "Disc", {0.5f, 0.5f}, {0, 0}, {24, 24});
    dot->image = game_ui::AddImage(disc, game_ui::Sprite("shape-circle"), palette::DISABLED);
    return dot;
  });
}

// New room for coins: the plus, the caption and the price.
void BuildNewRoomButton(Node* root, Gallery* gallery, const Options& options) {
  engine::Button* newRoom = game_ui::PillButton(root, "NewRoom", {0.5f, 0}, {0, NEW_ROOM_Y}, {884, 152},
                                                game_ui::PillKind::Secondary, NEW_ROOM_ID, "icon-plus");
  // PillButton was given the bare id as its caption, so the translation component is added
  // afterwards, with the same id.
  if (engine::Label* caption = ButtonCaption(newRoom)) caption->node()->AddComponent<TextTranslation>(NEW_ROOM_ID);
  if (Node* icon = newRoom->node()->FindChild("Content/Icon"))
    if (auto* iconImage = icon->GetComponent<engine::Image>()) iconImage->color = palette::TEAL;
  if (Node* contentRow = newRoom->node()->FindChild("Content")) {
    Node* price = Node::Create("Price", contentRow);
    price->rect.sizeDelta = {190, 96};
    // Declares the chip's width to the layout of the button's content row, next to the icon and
    // the caption.
    price->AddComponent<engine::LayoutElement>()->preferredWidth = 190;
    game_ui::AddImage(price, game_ui::Sliced("chip-gold", 48, 48, 48, 48));
    Node* coin = Place(price, "Coin", {0, 0.5f}, {24 + 30, 0}, {60, 60});
    game_ui::AddImage(coin, game_ui::Sprite("coin"))->preserveAspect = true;
    // Inside the 190 px chip: 24 px of padding, the coin from 24 to 84, a 12 px gap, then the
    // amount from 96 to 186, centred at 141.
    Node* amount = Place(price, "Amount", {0, 0.5f}, {24 + 60 + 12 + 45, 0}, {90, 72});
    // The price is read once, while the screen is being built; this label is not kept for later
    // updates.
    game_ui::AddLabel(amount, "Text", std::to_string(GameSettings::GalleryPrice()), 44, true, palette::INK,
                      engine::TextAnchor::MiddleLeft);
  }
  gallery->purchaseNewGalleryButton = newRoom;
  // An unset callback is not subscribed, so the event never calls an empty function.
  if (options.onNotEnoughCoins) gallery->onNotEnoughCoins.Add(options.onNotEnoughCoins);
}

// Shown on the last room once all its frames are taken: earn a room with a video.
void BuildFullPanel(Node* root, Gallery* gallery) {
  Node* full = Place(root, "GalleryFull", {0.5f, 0}, {0, FULL_PANEL_Y}, {ROOM_CARD.x, 196});
  auto* fullGroup = full->AddComponent<engine::FadeGroup>();
  // Starts out as the Hidden state would leave it, so the panel neither shows nor blocks the
  // controls beneath it before the animator has run.
  fullGroup->alpha = 0;
  fullGroup->interactable = false;
  fullGroup->blocksRaycasts = false;
  game_ui::AddImage(full, nullptr, Color::Clear(), /*raycast=*/true);
  game_ui::ShapedPicture(full, "Card", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED,
                         palette::SURFACE);
  constexpr float BUTTON_WIDTH = 600, SIDE = 28;
  // What remains for the text: 984 - 56 - 600 - 24 - 20 = 284. It spans 48 to 332 from the left,
  // and the button begins at 356, which leaves the 24 px gap.
  const float textWidth = ROOM_CARD.x - 2 * SIDE - BUTTON_WIDTH - 24 - 20;
  Node* warning = Place(full, "Warning", {0, 0.5f}, {SIDE + 20 + textWidth / 2, 0}, {textWidth, 160});
  engine::Label* warningText =
      TranslatedLabel(warning, "Text", "gallery-full-warning", 40, true, palette::INK, engine::TextAnchor::MiddleLeft);
  warningText->wrap = true;
  // A longer translation wraps and then shrinks from 40 down to 32 at the least to stay within its
  // 284 x 160 box.
  warningText->bestFit = true;
  warningText->bestFitMinSize = 32;
  warningText->lineSpacing = 0.88f;
  engine::Button* seeAds = game_ui::PillButton(full, "SeeAds", {1, 0.5f}, {-SIDE - BUTTON_WIDTH / 2, 0},
                                               {BUTTON_WIDTH, 140}, game_ui::PillKind::Primary, "unlock-with-ad",
                                               "icon-video");
  if (engine::Label* caption = ButtonCaption(seeAds)) {
    caption->node()->AddComponent<TextTranslation>("unlock-with-ad");
    caption->fontSize = 40;
  }
  gallery->seeAdsButton = seeAds;
  auto* animator = full->AddComponent<engine::Animator>();
  // The fade keeps running even while the game's time scale is 0.
  animator->useUnscaledTime = true;
  animator->AddState("Hidden", 0.16f).Alpha(fullGroup, 0.f, engine::Ease::OutCubic).Scale(full, {0.96f, 0.96f});
  animator->AddState("Shown", 0.24f).Alpha(fullGroup, 1.f, engine::Ease::OutCubic).Scale(full, {0.96f, 0.96f}, {1, 1},
                                                                                         engine::Ease::OutCubic);
  // The two transitions mirror each other on one bool, so setting "Visible" is all it takes to
  // show or hide the panel.
  animator->AddTransition("Hidden", "Shown").WhenBool("Visible", true);
  animator->AddTransition("Shown", "Hidden").WhenBool("Visible", false);
  // The animator changes only alpha and scale. Without this component the group would keep the
  // non-interactive start values and the video button could not be tapped.
  auto* follow = full->AddComponent<FollowVisible>();
  follow->animator = animator;
  follow->group = fullGroup;
  gallery->galleryIsFullAnimator = animator;
}

}  // namespace

Gallery* BuildGalleryView(Node* parent, const Options& options) {
  Node* root = Node::Create("Gallery", parent);
  // Fields are set before anything wakes up.
  root->SetActive(false);
  // Under a parent the screen fills it. With a null parent it becomes a root of its own and needs
  // a canvas, sorted by GALLERY_SORT_ORDER.
  if (parent) {
    root->rect.Stretch();
  } else {
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortOrder = GALLERY_SORT_ORDER;
  }
  auto* gallery = root->AddComponent<Gallery>();
  gallery->loadingScreenPrefab = options.loadingScreen;
  gallery->galleryRoomPrefab = RoomTemplate();

  // Paper over whatever lies below; it also keeps taps from reaching it.
  Node* paper = Node::Create("Paper", root);
  // Created before the other children so that it is drawn behind them.
  paper->rect.Stretch();
  game_ui::AddImage(paper, board_art::PaperBackground(), Color::White(), /*raycast=*/true);

  BuildTopBar(root, gallery);
  // The rooms come before the arrows and dots because both need the snap it returns.
  ScrollRectSnap* snap = BuildRooms(root, gallery);
  BuildRoomControls(root, gallery, snap);
  BuildPageDots(root, snap);
  BuildNewRoomButton(root, gallery, options);
  // Comes last so that the panel lies above the room controls it overlaps.
  BuildFullPanel(root, gallery);

  root->SetActive(true);
  return gallery;
}

// The options are captured by value, so the template stays usable after the caller's copy is gone.
engine::Template<Gallery> GalleryTemplate(Options options) {
  return engine::Template<Gallery>([options](Node* parent) { return BuildGalleryView(parent, options); });
}

GalleriesManager* AddGalleriesManager(Node* parent, Node* viewParent, Options options) {
  Node* n = Node::Create("GalleriesManager", parent);
  // Inactive until the prefab and the parent are set, so the manager does not wake with empty
  // fields.
  n->SetActive(false);
  auto* manager = n->AddComponent<GalleriesManager>();
  manager->galleryPrefab = GalleryTemplate(std::move(options));
  // Separate from the manager's own place in the tree: the manager hangs under parent, while
  // viewParent is meant for the screens.
  manager->galleryParent = viewParent;
  n->SetActive(true);
  return manager;
}

}  // namespace gallery_screen
