/*
 * Builds the screens of an event and hooks them into the menu and the level manager. Mount is the
 * entry point: it gives the icon template to an EventsIconsManager and the end screen to the level
 * manager. From there templates nest: an icon holds the entry popup and the event screen, the
 * event screen holds the postcard, the postcard holds its level tile, and the end screen holds the
 * event screen again. Builders lay out nodes and fill component fields; values for a particular
 * event arrive later, some through the showEvent and showStage callbacks, which keep engine::Ref
 * handles and check them before use.
 */
#include "scenes/event_screens.h"

#include <cmath>
#include <string>

#include "core/level_manager.h"
#include "economy/game_settings.h"
#include "engine/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/texture_image.h"
#include "events/event_end_game_ui.h"
#include "events/event_reward_ui.h"
#include "events/events_icon.h"
#include "events/events_icons_manager.h"
#include "events/nonogram_event_popup.h"
#include "events/nonogram_event_postcard.h"
#include "events/nonogram_event_postcard_level.h"
#include "events/nonogram_events_state.h"
#include "events/nonogram_events_ui.h"
#include "localization/translation_manager.h"
#include "progress/complete_portrait.h"
#include "scenes/economy_popups.h"
#include "scenes/game_ui_kit.h"
#include "ui/children_listener.h"
#include "ui/popup_transition.h"
#include "ui/scroll_rect_snap.h"

namespace event_screens {

namespace {

using engine::Color;
using engine::Node;
using engine::TextAnchor;
using engine::Vector2;
using game_ui::AddIcon;
using game_ui::AddImage;
using game_ui::AddLabel;
using game_ui::Place;
using game_ui::Sliced;
using game_ui::Sprite;
namespace palette = game_ui::palette;

// The postcard (the mock-up's card 700 wide, painting 640 square, footer 150).
constexpr Vector2 POSTCARD{700, 840};
constexpr float PAINTING = 640;
constexpr float POSTCARD_GAP = 40;
// The icon's ring is 20 wider than this and its disc 8 narrower, 190 against 162, so a band of 14
// stays visible around the disc.
constexpr float ICON_DISC = 170;

// Replaces the first '$' of the translated text with the value. A text without '$' comes back
// unchanged, so a translation may leave the number out.
std::string WithValue(std::string_view id, const std::string& value) {
  std::string text = TranslationManager::GetText(id);
  if (auto at = text.find('$'); at != std::string::npos) text.replace(at, 1, value);
  return text;
}

// Puts a comma wherever the digits still to come are a multiple of three: in 12500 three remain at
// index 2, giving "12,500". The value must not be negative, because a minus sign would be counted
// as a digit.
std::string Thousands(int value) {
  std::string digits = std::to_string(value), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A gold-tint chip with a coin or hint disc and an amount.
Node* RewardChip(Node* parent, const char* name, Vector2 anchor, Vector2 position, bool coins, int amount) {
  const std::string text = Thousands(amount);
  // The width grows by 24 per character, the comma included: "50" gives 144 and "1,000" gives 216.
  // Two callers below repeat this formula to place chips side by side, so change it in all three
  // places.
  const float width = 96 + 24.f * static_cast<float>(text.size());
  Node* chip = Place(parent, name, anchor, position, {width, 72});
  AddImage(chip, Sliced("shape-rounded-36", 36, 36, 36, 36), palette::GOLD_TINT);
  Node* disc = Place(chip, "Disc", {0, 0.5f}, {40, 0}, {52, 52});
  if (coins) {
    AddImage(disc, Sprite("coin"));
  } else {
    AddImage(disc, Sprite("shape-circle"), palette::GOLD);
    AddIcon(disc, "Bulb", "icon-hint", 36, palette::INK);
  }
  Node* amountNode = Place(chip, "Amount", {0, 0.5f}, {76, 0}, {width - 88, 60}, {0, 0.5f});
  AddLabel(amountNode, "Text", text, 36, true, palette::INK, TextAnchor::MiddleLeft);
  return chip;
}

}  // namespace

// --- the menu's icons ----------------------------------------------------------

engine::Template<EventsIcon> EventsIconTemplate() {
  return engine::Template<EventsIcon>([](Node* parent) -> EventsIcon* {
    Node* n = Node::Create("EventIcon", parent);
    // Unlike the popups below, the icon is returned still inactive; whoever creates it fills it
    // first and then activates it.
    n->SetActive(false);
    n->rect.sizeDelta = {240, 250};
    // The clear image makes the whole 240 by 250 area tappable, including the name and the gaps
    // around the disc.
    AddImage(n, nullptr, Color::Clear(), true);
    auto* button = n->AddComponent<engine::Button>();
    button->transition = engine::Selectable::Transition::None;
    button->scaleOnPress = true;
    auto* look = n->AddComponent<engine::FadeGroup>();

    // The centre lies 95 below the top, half of the ring's 190, so the ring just touches the
    // icon's upper edge.
    Node* ring = Place(n, "Ring", {0.5f, 1}, {0, -ICON_DISC / 2 - 10}, {ICON_DISC + 20, ICON_DISC + 20});
    engine::Image* ringImage = AddImage(ring, Sprite("shape-circle"), palette::GOLD);
    Node* disc = Place(n, "Disc", {0.5f, 1}, {0, -ICON_DISC / 2 - 10}, {ICON_DISC - 8, ICON_DISC - 8});
    AddImage(disc, Sprite("shape-circle"), palette::SURFACE);
    Node* picture = Place(disc, "Picture", {0.5f, 0.5f}, {0, 0}, {112, 112});
    // No picture yet: it belongs to the event and is set through item->eventIcon.
    engine::Image* icon = AddImage(picture, nullptr);
    icon->preserveAspect = true;
    Node* badge = Place(n, "New", {0.5f, 1}, {62, -28}, {40, 40});
    AddImage(badge, Sprite("shape-circle"), palette::RED);
    Node* name = Place(n, "Name", {0.5f, 0}, {0, 40}, {240, 80});
    engine::Label* label = AddLabel(name, "Text", "", 36, false, palette::INK_2);
    label->wrap = true;

    // "Active": full colour and a gold ring; otherwise grey and quiet.
    auto* animator = n->AddComponent<engine::Animator>();
    animator->AddState("Active", 0.16f).Alpha(look, 1.f).Tint(ringImage, palette::GOLD);
    animator->AddState("Inactive", 0.16f).Alpha(look, 0.5f).Tint(ringImage, palette::LINE);
    // One bool drives both directions, so the look can change back and forth as an event opens and
    // closes. The ring keeps its size and only changes its tint.
    animator->AddTransition("Active", "Inactive").WhenBool("Active", false);
    animator->AddTransition("Inactive", "Active").WhenBool("Active", true);

    auto* item = n->AddComponent<EventsIcon>();
    item->eventIcon = icon;
    item->warningIcon = badge;
    item->eventName = label;
    item->button = button;
    item->animator = animator;
    // The icon carries both destinations, and EventsIcon decides which of the two a tap opens.
    item->eventPopup = EntryPopupTemplate();
    item->eventsUI = EventScreenTemplate();
    // An icon that is hidden and shown again keeps its Active or Inactive look.
    animator->keepStateOnDisable = true;
    return item;
  });
}

// --- entry popup -----------------------------------------------------------------

engine::Template<NonogramEventPopup> EntryPopupTemplate() {
  return engine::Template<NonogramEventPopup>([](Node* parent) -> NonogramEventPopup* {
    Node* root = game_ui::PopupRoot("EventEntry", game_ui::POPUP_SORT_ORDER, parent);
    engine::Image* dim = game_ui::PopupDim(root);
    Node* card = game_ui::PopupCard(root, {960, 1550}, {0, 20}, /*takesPresses=*/true);
    auto* group = card->AddComponent<engine::FadeGroup>();
    engine::Button* close = game_ui::RoundButton(card, "CloseButton", {1, 1}, {-96, -96}, 132, "icon-close");

    // Three circles on one centre make the border: 236, 212 and 200 leave a pale band of 12 and a
    // gold band of 6 around the event's picture.
    Node* ring = Place(card, "Ring", {0.5f, 1}, {0, -180}, {236, 236});
    AddImage(ring, Sprite("shape-circle"), palette::GOLD_TINT);
    Node* gold = Place(ring, "Gold", {0.5f, 0.5f}, {0, 0}, {212, 212});
    AddImage(gold, Sprite("shape-circle"), palette::GOLD);
    Node* disc = Place(ring, "Disc", {0.5f, 0.5f}, {0, 0}, {200, 200});
    AddImage(disc, Sprite("shape-circle"), palette::SURFACE);
    engine::Image* icon = AddImage(Place(disc, "Picture", {0.5f, 0.5f}, {0, 0}, {140, 140}), nullptr);
    icon->preserveAspect = true;

    engine::Label* title = AddLabel(Place(card, "Title", {0.5f, 1}, {0, -365}, {860, 90}), "Text", "", 64, true, palette::INK);
    engine::Label* body = AddLabel(Place(card, "Body", {0.5f, 1}, {0, -470}, {820, 120}), "Text", "", 44, false, palette::INK_2);
    body->wrap = true;
    game_ui::AddTranslatedLabel(Place(card, "Overline", {0, 1}, {78, -600}, {600, 48}, {0, 0.5f}), "Text", "event-rewards", "REWARDS", 32,
               true, palette::INK_3, TextAnchor::MiddleLeft);
    Node* list = Place(card, "Postcards", {0.5f, 1}, {0, -640}, {864, 480}, {0.5f, 1});
    AddImage(list, Sliced("shape-rounded-48", 48, 48, 48, 48), palette::PAPER);
    // The totals, for screen readers and the entry's own text; the rows show them per postcard.
    engine::Label* rewards = AddLabel(Place(card, "RewardsText", {0.5f, 1}, {0, -1140}, {820, 10}), "Text", "", 32, false,
                                      palette::INK_3);
    // Inactive, so it is not drawn, but it must still exist because the popup is given it as
    // rewardsText.
    rewards->node()->SetActive(false);

    engine::Button* start = game_ui::PillButton(card, "StartButton", {0.5f, 0}, {0, 200}, {864, 168},
                                                game_ui::PillKind::Primary, "Enter");
    // The popup gets this label and writes the button's text itself, which is why no translation
    // is attached as on the other screens' buttons.
    engine::Label* startText = game_ui::Caption(start);
    engine::Label* balance = AddLabel(Place(card, "Balance", {0.5f, 0}, {0, 74}, {800, 60}), "Text", "", 36, false,
                                      palette::INK_2);

    auto* popup = root->AddComponent<NonogramEventPopup>();
    popup->closeButton = close;
    popup->startEventButton = start;
    popup->eventName = title;
    popup->rewardsText = rewards;
    popup->enterEventButtonText = startText;
    popup->notEnoughCoinsPopup = economy_popups::NotEnoughCoinsPopup();
    engine::Ref<Node> listRef(list);
    // Fills the popup for one event. The captured handles are checked before use, as the nodes may
    // be gone by the time it is called. It adds the rows without removing earlier ones, so it
    // counts on one call per popup.
    popup->showEvent = [icon = engine::Ref<engine::Image>(icon), body = engine::Ref<engine::Label>(body),
                        balance = engine::Ref<engine::Label>(balance), listRef](NonogramEventPopup&,
                                                                                const NonogramEvent& evt) {
      if (icon) icon->SetTexture(evt.eventIcon);
      if (body) body->text = WithValue("event-entry-body", std::to_string(NonogramEventsState::GetTotalLevelsCount(evt)));
      // Clamped at zero because Thousands expects no minus sign.
      if (balance) balance->text = TranslationManager::GetText("you-have") + " " + Thousands(std::max(0, GameSettings::Coins()));
      Node* rows = listRef.Get();
      if (!rows) return;
      const float rowHeight = 480.f / 3.f;
      // The list is 480 high and divided by three, so at most three stages get a row, centred 80,
      // 240 and 400 below its top. Fewer stages leave the lower part empty.
      for (size_t s = 0; s < evt.eventStages.size() && s < 3; ++s) {
        const float y = -rowHeight * (static_cast<float>(s) + 0.5f);
        Node* row = Place(rows, "Row", {0.5f, 1}, {0, y}, {864, rowHeight});
        Node* thumb = Place(row, "Thumbnail", {0, 0.5f}, {36 + 52, 0}, {104, 104});
        AddImage(thumb, Sliced("shape-rounded-24", 24, 24, 24, 24), palette::SURFACE);
        const int n = static_cast<int>(evt.eventStages[s].levels.size());
        // The smallest square grid that holds all levels: 12 levels give 4 columns. At least one
        // column is kept so that a stage without levels does not divide by zero in the next line.
        const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
        const float cell = 88.f / static_cast<float>(columns);
        for (int i = 0; i < n; ++i) {
          // Tiles run left to right and top to bottom, measured from the thumbnail's centre. With
          // 12 levels a cell is 22 wide, so tile 5 falls in column 1 of row 1 and is centred at
          // -11, 11.
          const float cx = -44 + cell * (static_cast<float>(i % columns) + 0.5f);
          const float cy = 44 - cell * (static_cast<float>(i / columns) + 0.5f);
          // The colour depends only on the tile and stage numbers, so an event's thumbnails look
          // the same each time. Tile 8 of the second stage gives 1.04 + 0.31 = 1.35, which wraps
          // to 0.35.
          const float hue = std::fmod(0.13f * static_cast<float>(i) + 0.31f * static_cast<float>(s), 1.f);
          // Only 45 percent of the computed colour is mixed into the surface colour, which keeps
          // the tiles pale.
          Color c = Color::Lerp(palette::SURFACE, Color{0.55f + 0.45f * std::sin(hue * 6.28f), 0.75f, 0.9f - 0.3f * hue, 1}, 0.45f);
          AddImage(Place(thumb, "Tile", {0.5f, 0.5f}, {cx, cy}, {cell - 2, cell - 2}), nullptr, c);
        }
        // The player sees stages counted from 1, while the reward lookups below take the index
        // from 0.
        AddLabel(Place(row, "Name", {0, 0.5f}, {176, 22}, {300, 56}, {0, 0.5f}), "Text",
                 WithValue("postcard-name", std::to_string(s + 1)), 40, true, palette::INK, TextAnchor::MiddleLeft);
        AddLabel(Place(row, "Levels", {0, 0.5f}, {176, -26}, {300, 48}, {0, 0.5f}), "Text",
                 WithValue("postcard-levels", std::to_string(n)), 36, false, palette::INK_2, TextAnchor::MiddleLeft);
        const int stage = static_cast<int>(s);
        // The offset of 60 is half the width of a chip with one digit, 96 + 24 = 120, which puts
        // its right edge 36 from the row's end.
        RewardChip(row, "Hints", {1, 0.5f}, {-36 - 60, 0}, false, NonogramEventsState::GetRewardHints(stage));
        const int coins = NonogramEventsState::GetRewardCoins(stage);
        const float coinWidth = 96 + 24.f * static_cast<float>(Thousands(coins).size());
        // Places the coins to the left of a hint chip 120 wide, with a gap of 16. For 500 coins
        // the chip is 168 wide, so its centre lies at -172 - 84 = -256. A longer hint amount would
        // eat into the gap.
        RewardChip(row, "Coins", {1, 0.5f}, {-36 - 120 - 16 - coinWidth / 2, 0}, true, coins);
      }
    };
    root->AddComponent<PopupTransition>(dim, card, group);
    // Last, once the fields, the callback and the transition are in place.
    root->SetActive(true);
    return popup;
  });
}

// --- the postcards -------------------------------------------------------------

engine::Template<NonogramEventPostcardLevel> PostcardLevelTemplate() {
  return engine::Template<NonogramEventPostcardLevel>([](Node* parent) -> NonogramEventPostcardLevel* {
    Node* n = Node::Create("Level", parent);
    // The tile is returned inactive, so the postcard can set its state before it is seen.
    n->SetActive(false);
    auto* layer = n->AddComponent<engine::Canvas>();
    auto* group = n->AddComponent<engine::FadeGroup>();
    // A thin white line between the tiles.
    Node* line = Node::Create("Line", n);
    line->rect.Stretch();
    AddImage(line, nullptr, Color::White());
    Node* tile = Node::Create("Tile", n);
    // The inset of 2 lets the white node behind show on every side, so two touching cells have a
    // line of 4 between them.
    tile->rect.Stretch(2, 2, 2, 2);
    engine::Image* background = AddImage(tile, nullptr, palette::PAPER_2);
    // The current tile: a teal disc with a white play sign; a locked one: the lock.
    Node* disc = Place(n, "CurrentDisc", {0.5f, 0.5f}, {0, 0}, {112, 112});
    AddImage(disc, Sprite("shape-circle"), palette::TEAL);
    // Hidden by default; the cell switches it on for the tile to be played next. The starting icon
    // and tint are those of a locked tile.
    disc->SetActive(false);
    Node* iconNode = Place(n, "Icon", {0.5f, 0.5f}, {0, 0}, {64, 64});
    engine::Image* icon = AddImage(iconNode, Sprite("icon-lock"), palette::INK.WithAlpha(0.4f));
    // The win animation: the solved picture swells a little and settles.
    auto* win = n->AddComponent<engine::Animator>();
    win->AddState("Still", 0.01f);
    // At 1.12 the tile is larger than its cell and reaches over its neighbours. Only the tile is
    // scaled; the white line and the icon stay as they are.
    win->AddState("Win", 1.f).Scale(tile, {1.12f, 1.12f}, engine::Ease::OutCubic);
    win->AddTransition("Still", "Win").WhenBool("Playing", true);
    // The condition is already met while the animator is switched off, so enabling the animator is
    // all it takes to start the win animation.
    win->SetBool("Playing", true);
    win->SetEnabled(false);

    auto* cell = n->AddComponent<NonogramEventPostcardLevel>();
    cell->animator = win;
    cell->canvas = layer;
    cell->group = group;
    cell->background = background;
    cell->Icon = icon;
    cell->spriteLocked = Sprite("icon-lock");
    cell->spriteCurrent = Sprite("icon-play");
    cell->currentDisc = disc;
    // Quiet pastels, inside the range the tiles may take.
    cell->saturationRange = {0.2f, 0.28f};
    cell->valueRange = {0.9f, 0.97f};
    cell->currentTint = Color::White();
    // The same colour as the icon is created with above; change both together. A current tile is
    // white instead, to stand out on its teal disc.
    cell->lockedTint = palette::INK.WithAlpha(0.4f);
    return cell;
  });
}

engine::Template<NonogramEventPostcard> PostcardTemplate() {
  return engine::Template<NonogramEventPostcard>([](Node* parent) -> NonogramEventPostcard* {
    Node* n = Node::Create("Postcard", parent);
    n->rect.sizeDelta = POSTCARD;
    game_ui::ShapedPicture(n, "Card", Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
    // The painting starts 30 below the card's top, so its centre is at 30 + 320 = 350 and it ends
    // at 670. The remaining 170 holds the name and the counter.
    Node* frame = Place(n, "Painting", {0.5f, 1}, {0, -30 - PAINTING / 2}, {PAINTING, PAINTING});
    engine::Image* painting = AddImage(frame, nullptr);
    // A child of the painting and stretched over it, so the level tiles lie on top of the picture
    // and cover it.
    Node* grid = Node::Create("Levels", frame);
    grid->rect.Stretch();
    auto* layout = grid->AddComponent<engine::GridLayout>();
    // Only the starting corner is fixed here. The number of levels differs between stages, so the
    // postcard receives the layout to arrange its cells.
    layout->startCorner = engine::GridLayout::Corner::UpperLeft;
    engine::Label* name = AddLabel(Place(n, "Name", {0, 0}, {36, 110}, {460, 60}, {0, 0.5f}), "Text", "", 48, true,
                                   palette::INK, TextAnchor::MiddleLeft);
    engine::Label* counter = AddLabel(Place(n, "Counter", {0, 0}, {36, 52}, {300, 48}, {0, 0.5f}), "Text", "0/0", 36,
                                      false, palette::INK_2, TextAnchor::MiddleLeft);
    // Centred 20 inside the corner with a radius of 48, so the mark sticks out 28 above and to the
    // right of the card. The scrolling area has to leave room for that.
    Node* done = Place(n, "Done", {1, 1}, {-20, -20}, {96, 96});
    AddImage(done, Sprite("shape-circle"), palette::PAPER);
    AddImage(Place(done, "Disc", {0.5f, 0.5f}, {0, 0}, {84, 84}), Sprite("shape-circle"), palette::TEAL);
    AddIcon(done, "Check", "icon-check", 56, Color::White());
    done->SetActive(false);

    auto* postcard = n->AddComponent<NonogramEventPostcard>();
    postcard->painting = painting;
    postcard->paintingsCounter = counter;
    postcard->postcardLevelPrefab = PostcardLevelTemplate();
    postcard->gridLayout = layout;
    postcard->nameText = name;
    postcard->completedMark = done;
    return postcard;
  });
}

// --- the event screen --------------------------------------------------------------

engine::Template<NonogramEventsUI> EventScreenTemplate() {
  return engine::Template<NonogramEventsUI>([](Node* parent) -> NonogramEventsUI* {
    Node* root = game_ui::PopupRoot("EventScreen", game_ui::POPUP_SORT_ORDER, parent);
    Node* paper = Node::Create("Paper", root);
    paper->rect.Stretch();
    // Takes presses as well as covering the screen, so nothing behind the event screen can be
    // tapped.
    AddImage(paper, nullptr, palette::PAPER, true);
    auto* group = root->AddComponent<engine::FadeGroup>();
    (void)group;

    engine::Button* back = game_ui::RoundButton(root, "CloseButton", {0, 1}, {48 + 66, -180}, 132, "icon-back");
    engine::Label* title = AddLabel(Place(root, "Title", {0.5f, 1}, {0, -310}, {960, 100}), "Text", "", 72, true, palette::INK);
    game_ui::AddTranslatedLabel(Place(root, "Subtitle", {0.5f, 1}, {0, -376}, {960, 60}), "Text", "event-subtitle",
               "Solve every level to uncover the postcards", 40, false, palette::INK_2);

    Node* viewport = Node::Create("Postcards", root);
    viewport->rect.anchorMin = {0, 1};
    viewport->rect.anchorMax = {1, 1};
    viewport->rect.pivot = {0.5f, 0.5f};
    // The viewport spans 450 to 1370 below the screen's top and the 840 high postcards sit in its
    // middle, from 490 to 1330. The spare 40 at the top is more than the 28 by which the completed
    // mark sticks out, so the mask does not cut it off.
    viewport->rect.anchoredPosition = {0, -470 - POSTCARD.y / 2 - 20};
    viewport->rect.sizeDelta = {0, POSTCARD.y + 80};
    // Invisible, but it catches drags that begin in the gaps between postcards.
    AddImage(viewport, nullptr, Color::Clear(), true);
    viewport->AddComponent<engine::Mask>();
    Node* content = Node::Create("Content", viewport);
    content->rect.Place({0, 0.5f}, {0, 0}, {1080, POSTCARD.y}, {0, 0.5f});
    auto* row = content->AddComponent<engine::HorizontalLayout>();
    row->childAlignment = TextAnchor::MiddleLeft;
    row->spacing = POSTCARD_GAP;
    // The side padding of (1080 - 700) / 2 = 190 lets the first and the last postcard come to rest
    // in the middle. Three postcards give a content width of 190 + 3 * 700 + 2 * 40 + 190 = 2560.
    row->padding.left = row->padding.right = (1080 - POSTCARD.x) / 2;
    auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::Unconstrained;
    // The postcards are not created by this builder, so the snap is handed a listener on the
    // content's children to hear of those added later.
    auto* children = content->AddComponent<ChildrenListener>();
    auto* snap = viewport->AddComponent<ScrollRectSnap>();
    snap->vertical = false;
    snap->content = content;
    snap->contentChildrenListener = children;
    snap->easeType = EasingFunctionV3::Ease::EaseOutCubic;

    // The reward of the postcard in the middle.
    Node* reward = Place(root, "PostcardReward", {0.5f, 1}, {0, -1452}, {1000, 80});
    engine::Button* play = game_ui::PillButton(root, "PlayButton", {0.5f, 0}, {0, 250}, {888, 176},
                                               game_ui::PillKind::Primary, "Play", "icon-play");
    game_ui::Translate(game_ui::Caption(play), "play");
    if (engine::Label* caption = game_ui::Caption(play)) caption->fontSize = 60;

    auto* screen = root->AddComponent<NonogramEventsUI>();
    screen->playButton = play;
    screen->closeButton = back;
    screen->postcardPrefab = PostcardTemplate();
    screen->postcardsScrollView = snap;
    screen->eventNameTextComponent = title;
    // Rebuilds the reward line for the stage it is given. The old label and chips are removed
    // first, or each change of postcard would lay new ones over them.
    screen->showStage = [rewardRef = engine::Ref<Node>(reward)](NonogramEventsUI&, int stage) {
      Node* r = rewardRef.Get();
      if (!r) return;
      for (const auto& child : r->children()) Node::Destroy(child.get());
      const int coins = NonogramEventsState::GetRewardCoins(stage);
      const int hints = NonogramEventsState::GetRewardHints(stage);
      // Must give the same width as RewardChip calculates, since the positions below are built
      // from it.
      const float coinWidth = 96 + 24.f * static_cast<float>(Thousands(coins).size());
      const float hintWidth = 96 + 24.f * static_cast<float>(Thousands(hints).size());
      constexpr float LABEL = 330, GAP = 24;
      // Centres label, coins and hints as one group. With 500 coins and 3 hints the widths are 330
      // + 24 + 168 + 16 + 120 = 658, so the group runs from -329 to 329, with the label centred at
      // -164, the coins at 109 and the hints at 269.
      const float start = -(LABEL + GAP + coinWidth + 16 + hintWidth) / 2;
      game_ui::AddTranslatedLabel(Place(r, "Label", {0.5f, 0.5f}, {start + LABEL / 2, 0}, {LABEL, 60}), "Text", "postcard-reward",
                 "Postcard reward", 40, false, palette::INK_2, TextAnchor::MiddleRight);
      RewardChip(r, "Coins", {0.5f, 0.5f}, {start + LABEL + GAP + coinWidth / 2, 0}, true, coins);
      RewardChip(r, "Hints", {0.5f, 0.5f}, {start + LABEL + GAP + coinWidth + 16 + hintWidth / 2, 0}, false, hints);
    };
    root->SetActive(true);
    return screen;
  });
}

// --- the end screen -------------------------------------------------------------

namespace {

// Makes the coin card or the hint card, which differ only in picture and caption. The amount stays
// empty until EventRewardUI receives it, and the whole card is the claim button.
EventRewardUI* RewardCard(Node* parent, const char* name, Vector2 position, bool coins) {
  Node* n = Place(parent, name, {0.5f, 1}, position, {460, 204});
  // Kept inactive even on return, so a reward that is not given need never appear.
  n->SetActive(false);
  game_ui::ShapedPicture(n, "Card", Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
  auto* look = n->AddComponent<engine::FadeGroup>();
  look->alpha = 0;
  Node* disc = Place(n, "Disc", {0, 0.5f}, {36 + 60, 0}, {120, 120});
  AddImage(disc, Sprite("shape-circle"), palette::GOLD_TINT);
  if (coins) {
    AddImage(Place(disc, "Coin", {0.5f, 0.5f}, {0, 0}, {84, 84}), Sprite("coin"));
  } else {
    AddImage(Place(disc, "Hint", {0.5f, 0.5f}, {0, 0}, {84, 84}), Sprite("shape-circle"), palette::GOLD);
    AddIcon(disc, "Bulb", "icon-hint", 56, palette::INK);
  }
  engine::Label* amount = AddLabel(Place(n, "Amount", {0, 0.5f}, {180, 24}, {260, 70}, {0, 0.5f}), "Text", "", 52, true,
                                   palette::INK, TextAnchor::MiddleLeft);
  game_ui::AddTranslatedLabel(Place(n, "Caption", {0, 0.5f}, {180, -36}, {260, 48}, {0, 0.5f}), "Text", coins ? "coins" : "hints",
             coins ? "Coins" : "Hints", 36, false, palette::INK_2, TextAnchor::MiddleLeft);
  auto* claim = n->AddComponent<engine::Button>();
  claim->transition = engine::Selectable::Transition::None;
  claim->scaleOnPress = true;
  // Covers the full 460 by 204, so a tap anywhere on the card counts as a tap on the button of its
  // parent node.
  AddImage(Place(n, "Hit", {0.5f, 0.5f}, {0, 0}, {460, 204}), nullptr, Color::Clear(), true);
  auto* animator = n->AddComponent<engine::Animator>();
  animator->AddState("Hidden", 0.01f).Alpha(look, 0.f);
  animator->AddState("Shown", 0.24f).Alpha(look, 0.f, 1.f, engine::Ease::OutCubic);
  animator->AddState("Closed", 0.2f).Alpha(look, 0.f);
  // The states run one way, Hidden to Shown to Closed, with no transition back: a card can be
  // claimed once for each screen that is built.
  animator->AddTransition("Hidden", "Shown").WhenTrigger("Show");
  animator->AddTransition("Shown", "Closed").WhenTrigger("Close");
  auto* card = n->AddComponent<EventRewardUI>();
  card->animator = animator;
  card->textComponent = amount;
  card->claimButton = claim;
  return card;
}

}  // namespace

engine::Template<EventEndGameUI> EndGameTemplate() {
  return engine::Template<EventEndGameUI>([](Node* parent) -> EventEndGameUI* {
    Node* root = game_ui::PopupRoot("EventEndGame", game_ui::POPUP_SORT_ORDER, parent);
    Node* paper = Node::Create("Paper", root);
    paper->rect.Stretch();
    AddImage(paper, nullptr, palette::PAPER, true);

    // The level: its painting emerging, "Well done!".
    Node* levelPart = Node::Create("FinishedLevel", root);
    levelPart->rect.Stretch();
    // Starts inactive and is handed over as finishedLevelElements, so the screen decides when the
    // level part appears.
    levelPart->SetActive(false);
    auto* levelLook = levelPart->AddComponent<engine::FadeGroup>();
    game_ui::AddTranslatedLabel(Place(levelPart, "Title", {0.5f, 1}, {0, -200}, {960, 100}), "Text", "well-done", "Well done!", 72, true,
               palette::INK);
    Node* frame = Place(levelPart, "Painting", {0.5f, 1}, {0, -300 - 380}, {760, 760});
    game_ui::ShapedPicture(frame, "Card", Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
    Node* portraitNode = Place(frame, "Portrait", {0.5f, 0.5f}, {0, 0}, {680, 680});
    // Two layers of one picture: the high-resolution image is a child of this one and so is drawn
    // over it. Both begin fully clear, and CompletePortrait gets them to bring the painting in.
    auto* lowPicture = portraitNode->AddComponent<engine::TextureImage>();
    lowPicture->raycastTarget = false;
    lowPicture->color = Color::Clear();
    Node* highNode = Node::Create("HighRes", portraitNode);
    highNode->rect.Stretch();
    auto* highPicture = highNode->AddComponent<engine::TextureImage>();
    highPicture->raycastTarget = false;
    highPicture->color = Color::Clear();
    auto* portrait = portraitNode->AddComponent<CompletePortrait>();
    portrait->image = lowPicture;
    portrait->highResImage = highPicture;

    // The stage: its postcard and the reward cards.
    Node* stagePart = Node::Create("FinishedStage", root);
    stagePart->rect.Stretch();
    auto* stageLook = stagePart->AddComponent<engine::FadeGroup>();
    // This part is active from the start and lies over the level part, so it is made transparent
    // and told not to block presses. The animator later raises only the alpha.
    stageLook->alpha = 0;
    stageLook->blocksRaycasts = false;
    game_ui::AddTranslatedLabel(Place(stagePart, "Title", {0.5f, 1}, {0, -200}, {960, 100}), "Text", "stage-complete", "Stage complete",
               72, true, palette::INK);
    game_ui::AddTranslatedLabel(Place(stagePart, "Subtitle", {0.5f, 1}, {0, -280}, {960, 60}), "Text", "postcard-uncovered",
               "A postcard is uncovered", 40, false, palette::INK_2);
    Node* card = Place(stagePart, "Postcard", {0.5f, 1}, {0, -360 - 380}, {620, 740});
    game_ui::ShapedPicture(card, "Card", Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
    // In the 740 high card the cover takes 30 to 590, leaving 150 below it. The picture itself
    // comes with the finished stage.
    engine::Image* stageImage = AddImage(Place(card, "Cover", {0.5f, 1}, {0, -30 - 280}, {560, 560}), nullptr);
    Node* done = Place(card, "Done", {1, 1}, {-20, -20}, {96, 96});
    AddImage(done, Sprite("shape-circle"), palette::PAPER);
    AddImage(Place(done, "Disc", {0.5f, 0.5f}, {0, 0}, {84, 84}), Sprite("shape-circle"), palette::TEAL);
    AddIcon(done, "Check", "icon-check", 56, Color::White());
    // Both cards hang from the root, not from stagePart, so neither that part's fade nor its
    // blocksRaycasts setting applies to them. At 250 either side with a width of 460 they leave 40
    // between them, and the added 102 is half their height, putting the top edge at 1180.
    EventRewardUI* coins = RewardCard(root, "CoinReward", {-250, -1180 - 102}, true);
    EventRewardUI* hints = RewardCard(root, "HintReward", {250, -1180 - 102}, false);

    engine::Button* next = game_ui::PillButton(root, "ContinueButton", {0.5f, 0}, {0, 300}, {888, 168},
                                               game_ui::PillKind::Primary, "Continue");
    game_ui::Translate(game_ui::Caption(next), "continue");
    // Hidden until the screen decides that the player may go on.
    next->node()->SetActive(false);

    Node* burst = Place(root, "Particles", {0.5f, 1}, {0, -700}, {10, 10});
    // Deactivated while the effect is set up, so playOnAwake is already false when the node wakes.
    // Without this the burst could go off as soon as the screen is built.
    burst->SetActive(false);
    auto* particles = burst->AddComponent<engine::ParticleEffect>();
    particles->playOnAwake = false;
    particles->duration = 0.3f;
    particles->bursts = {{0, 40}};
    particles->startLifetime = {1.2f, 1.8f};
    particles->startSpeed = {600, 1200};
    particles->startSize = {24, 40};
    particles->direction = 90;
    particles->spread = 170;
    particles->emitRadius = 200;
    // Pulls the pieces down again: one sent straight up at 1200 climbs for 1200 / 1400, about 0.86
    // s, and so turns before the shortest lifetime of 1.2 s ends.
    particles->gravity = {0, -1400};
    // Gold and teal squares, as the trophies' burst.
    particles->sprite = Sprite("shape-rounded-6");
    particles->startColorA = palette::GOLD;
    particles->startColorB = palette::TEAL;
    // A fixed seed, so the burst looks alike each time.
    particles->randomSeed = 11;
    burst->SetActive(true);

    // "level" shows the painting; "stage" the postcard; "rewards" keeps the postcard.
    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddState("Start", 0.01f);
    animator->AddState("Level", 0.24f).Alpha(levelLook, 1.f).Alpha(stageLook, 0.f);
    animator->AddState("Stage", 0.24f).Alpha(levelLook, 0.f).Alpha(stageLook, 1.f);
    animator->AddState("Rewards", 0.24f).Alpha(levelLook, 0.f).Alpha(stageLook, 1.f);
    // The triggers work only in this order: "stage" is heard in Level and "rewards" in Stage.
    // Stage and Rewards have the same alphas, so the last step changes nothing in the picture and
    // only marks that the rewards' turn has come.
    animator->AddTransition("Start", "Level").WhenTrigger("level");
    animator->AddTransition("Level", "Stage").WhenTrigger("stage");
    animator->AddTransition("Stage", "Rewards").WhenTrigger("rewards");

    auto* screen = root->AddComponent<EventEndGameUI>();
    // Lets the end screen open the event screen again without knowing how it is built.
    screen->eventsUI = EventScreenTemplate();
    screen->animator = animator;
    screen->finishedLevelElements = levelPart;
    screen->buttonContinue = next;
    screen->completePortraitLevel = portrait;
    screen->stageImage = stageImage;
    screen->coinReward = coins;
    screen->hintReward = hints;
    screen->particles = particles;
    root->SetActive(true);
    return screen;
  });
}

// --- mounting --------------------------------------------------------------------

void Mount(Node* eventsRow, LevelManager* level) {
  // The two parameters are independent: without a level manager the icons are still mounted, and
  // without a row the end screen is still set.
  if (level) level->eventEndGameUI = EndGameTemplate();
  if (!eventsRow) return;
  // The width of 984 holds exactly four icons: 4 * 240 plus three gaps of 8. The height of 250
  // matches the icon's own.
  Node* container = Place(eventsRow, "Icons", {0, 0}, {48, 0}, {984, 250}, {0, 0});
  auto* row = container->AddComponent<engine::HorizontalLayout>();
  row->childAlignment = TextAnchor::MiddleLeft;
  row->spacing = 8;
  // On a node of its own beside the row: the row is hidden until it has icons,
  // and the consumer must be awake before then to hear of them.
  Node* owner = Node::Create("EventsIconsManager", eventsRow->parent());
  auto* icons = owner->AddComponent<EventsIconsManager>();
  icons->eventsIconPrefab = EventsIconTemplate();
  icons->iconsContainer = container;
  // The manager gets the row as well as the container inside it, because the whole row is what is
  // shown or hidden.
  icons->row = eventsRow;
}

}  // namespace event_screens
