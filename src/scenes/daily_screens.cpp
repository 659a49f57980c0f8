/*
 * Builds the node trees for daily challenges: the month calendar, the trophy list, the result
 * popup and the introduction. The three popups are templates whose lambda makes a root, lays out
 * its parts, hands pointers to them to the component that runs the popup, and switches the root on
 * last. Days, month pages and trophy tiles are nested templates, so their owners can make as many
 * as they need. Mount ties it together: it gives the level its result popup, builds the
 * introduction at once and opens the other two on a button press.
 */
#include "scenes/daily_screens.h"

#include <string>

#include "core/level_manager.h"
#include "daily/calender_item.h"
#include "daily/daily_challenge_end_game_ui.h"
#include "daily/daily_challenge_introduction.h"
#include "daily/daily_challenge_today_dot.h"
#include "daily/daily_challenges_menu_ui.h"
#include "daily/month_panel.h"
#include "daily/trophy_screen.h"
#include "engine/node.h"
#include "engine/reference_screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_view.h"
#include "galleries/main_menu_ui.h"
#include "localization/translation_ids.h"
#include "scenes/gallery_screen.h"
#include "scenes/game_ui_kit.h"
#include "ui/canvas_transition_animator.h"
#include "ui/canvas_transition_root.h"
#include "ui/popup_screen.h"
#include "ui/popup_transition.h"
#include "ui/scroll_rect_snap.h"

namespace daily_screens {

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

using game_ui::POPUP_SORT_ORDER;
using game_ui::PopupDim;

// The calendar card, its pages and day buttons (reference units).
constexpr Vector2 CALENDAR_CARD{960, 1760};
constexpr float PAGE_TOP = -200;  // from the card's top
// As wide as the card. From PAGE_TOP it reaches 1540 down the 1760 card, which leaves 220 at the
// bottom for the play button.
constexpr Vector2 PAGE{960, 1340};
// Seven of these make 924, which fits the 960 page with 18 to spare on each side; a larger day
// would push the outer columns under the mask.
constexpr float DAY = 132;
constexpr float DAY_STEP_Y = 140;
constexpr float DAY_MARK = 120;

// The trophy list.
constexpr Vector2 TROPHY_TILE{312, 318};
// Three tiles and two gaps take 3 × 312 + 2 × 24 = 984 of the 1080 reference width, leaving 48 at
// each side.
constexpr float TROPHY_GAP = 24;

Node* PopupRoot(const char* name, Node* parent) { return game_ui::PopupRoot(name, POPUP_SORT_ORDER, parent); }

// Takes its own presses, so only the dim around it closes the popup.
Node* Card(Node* root, Vector2 size, Vector2 position = {0, 0}) {
  return game_ui::PopupCard(root, size, position, /*takesPresses=*/true);
}

// Makes a node pressable without drawing on it: the clear image supplies the area that takes the
// press. A colour transition would have nothing visible to tint, so it is off and the press shows
// as a change of scale.
engine::Button* HitButton(Node* n) {
  AddImage(n, nullptr, Color::Clear(), true);
  auto* button = n->AddComponent<engine::Button>();
  button->transition = engine::Selectable::Transition::None;
  button->scaleOnPress = true;
  return button;
}

// --- calendar ----------------------------------------------------------------

CalenderItem* MakeDay(Node* parent) {
  Node* n = Node::Create("Day", parent);
  // Kept inactive until the item's fields are filled, so that nothing run on activation meets a
  // half-wired day. MakePage and MakeTrophyTile follow the same order.
  n->SetActive(false);
  n->rect.sizeDelta = {DAY, DAY};
  engine::Button* button = HitButton(n);

  // The three marks share one centre and size, and differ in which is active: a new day starts
  // with the ring alone. Siblings made later draw over earlier ones, so the star and the date come
  // after the marks to stay readable on top of them.
  Node* open = Place(n, "Open", {0.5f, 0.5f}, {0, 0}, {DAY_MARK, DAY_MARK});
  AddImage(open, Sprite("shape-ring"), palette::LINE);
  Node* done = Place(n, "Starred", {0.5f, 0.5f}, {0, 0}, {DAY_MARK, DAY_MARK});
  AddImage(done, Sprite("shape-circle"), palette::GOLD_TINT);
  done->SetActive(false);
  Node* selected = Place(n, "Selected", {0.5f, 0.5f}, {0, 0}, {DAY_MARK, DAY_MARK});
  game_ui::ShapedPicture(selected, "Disc", Sprite("disc-today"), {38, 24, 38, 52});
  selected->SetActive(false);

  Node* star = Place(n, "Star", {0.5f, 0.5f}, {0, 0}, {72, 72});
  engine::Image* icon = AddImage(star, Sprite("star-gold"));
  star->SetActive(false);
  engine::Label* text = AddLabel(n, "Date", "", 44, true, palette::INK);

  auto* item = n->AddComponent<CalenderItem>();
  item->button = button;
  item->dateText = text;
  item->completedIcon = icon;
  item->selected = selected;
  item->openMarker = open;
  item->completedMarker = done;
  item->defaultTextColor = palette::INK;
  item->disabledColorText = palette::DISABLED;
  item->selectedTextColor = Color::White();
  item->completedIconColor = Color::White();  // the star art has its own gold
  n->SetActive(true);
  return item;
}

MonthPanel* MakePage(Node* parent) {
  Node* page = Node::Create("Month", parent);
  page->SetActive(false);
  // The same size as the calendar's viewport, so one page fills it exactly and its neighbours lie
  // outside the mask.
  page->rect.sizeDelta = PAGE;
  auto* panel = page->AddComponent<MonthPanel>();

  Node* name = Place(page, "Name", {0.5f, 1}, {0, -58}, {600, 90});
  panel->monthNameText = AddLabel(name, "Label", "", 56, true, palette::INK);

  // The month's score and trophy on a quiet inset.
  Node* score = Place(page, "Score", {0.5f, 1}, {0, -136}, {888, 246}, {0.5f, 1});
  AddImage(score, Sliced("shape-rounded-48", 48, 48, 48, 48), palette::PAPER_2.WithAlpha(0.7f));
  Node* disc = Place(score, "Trophy", {0, 0.5f}, {36, 0}, {156, 156}, {0, 0.5f});
  AddImage(disc, Sprite("shape-circle"), palette::SURFACE);
  Node* cup = Place(disc, "Picture", {0.5f, 0.5f}, {0, 0}, {140, 140});
  engine::Image* trophy = AddImage(cup, nullptr);
  trophy->preserveAspect = true;
  panel->trophyImage = trophy;
  Node* count = Place(score, "Count", {0, 1}, {224, -36}, {300, 76}, {0, 1});
  panel->scoreText = AddLabel(count, "Label", "0/31", 56, true, palette::INK, TextAnchor::MiddleLeft);
  Node* track = Place(score, "Bar", {0, 1}, {224, -124}, {620, 24}, {0, 1});
  AddImage(track, Sliced("progress-track", 12, 12, 12, 12));
  Node* fill = Node::Create("Fill", track);
  fill->rect.Stretch();
  // The fill's right anchor is its share of the track: 0 leaves the bar empty, and 0.5 would cover
  // 310 of the 620 units. Progress is set through this anchor, not through a width, so the fill
  // has to stay a stretched child of the track.
  fill->rect.anchorMax.x = 0;
  AddImage(fill, Sliced("progress-fill", 12, 12, 12, 12));
  panel->scoreBar = fill;
  Node* hint = Place(score, "Hint", {0, 1}, {224, -160}, {640, 60}, {0, 1});
  engine::Label* hintText = game_ui::AddTranslatedLabel(hint, "Label", TranslationIds::DC_EXPLANATION_2_2,
                                       "Star every day to win the month's trophy", 36, false, palette::INK_2,
                                       TextAnchor::MiddleLeft);
  hintText->wrap = true;

  // Weekday letters, Sunday first.
  static constexpr std::string_view WEEKDAYS[7] = {
      TranslationIds::SUNDAY_ABR,   TranslationIds::MONDAY_ABR, TranslationIds::TUESDAY_ABR,
      TranslationIds::WEDNESDAY_ABR, TranslationIds::THURSDAY_ABR, TranslationIds::FRIDAY_ABR,
      TranslationIds::SATURDAY_ABR};
  // Paired by index with WEEKDAYS, so both arrays have to keep the same order. Letters repeat (two
  // S, two T), which is why each day has its own translation id.
  static constexpr const char* LETTERS[7] = {"S", "M", "T", "W", "T", "F", "S"};
  for (int i = 0; i < 7; ++i) {
    // Centres run from -396 for Sunday through 0 for Wednesday to 396 for Saturday. These are also
    // the centres of the day grid's columns, whose first one lies at -462 + 66, so a change to the
    // grid's width or spacing must be made here too.
    Node* letter = Place(page, "Weekday", {0.5f, 1}, {(static_cast<float>(i) - 3) * DAY, -446}, {DAY, 60});
    game_ui::AddTranslatedLabel(letter, "Label", WEEKDAYS[i], LETTERS[i], 34, true, palette::INK_3);
  }

  // Six rows are the most a month can need: 31 days starting on a Saturday take 6 + 31 = 37 cells,
  // more than five rows of seven. The rows end at 486 + 840 = 1326, just inside the 1340 page.
  Node* grid = Place(page, "Days", {0.5f, 1}, {0, -486}, {7 * DAY, 6 * DAY_STEP_Y}, {0.5f, 1});
  auto* layout = grid->AddComponent<engine::GridLayout>();
  layout->cellSize = {DAY, DAY};
  // No space between columns, since seven cells already fill the grid's width; between rows the 8
  // left over makes one step 140.
  layout->spacing = {0, DAY_STEP_Y - DAY};
  layout->constraint = engine::GridLayout::Constraint::FixedColumnCount;
  layout->constraintCount = 7;
  panel->calenderParent = grid;
  // No day is made here. The panel gets the recipe and the parent to make them under, since the
  // number of days differs from month to month.
  panel->calenderElementPrefab = engine::Template<CalenderItem>([](Node* p) { return MakeDay(p); });
  page->SetActive(true);
  return panel;
}

}  // namespace

// Returns a recipe: calling this builds nothing, and each instantiation makes a fresh calendar
// with its own pages and handlers.
engine::Template<DailyChallengesMenuUI> CalendarPopup() {
  return engine::Template<DailyChallengesMenuUI>([](Node* parent) -> DailyChallengesMenuUI* {
    Node* root = PopupRoot("DailyChallenges", parent);
    engine::Image* dimImage = PopupDim(root);
    // The dim is a button of its own, passed on below as dimButton, so a press beside the card can
    // close the calendar. It has no transition because a press should not change the dim's colour,
    // which PopupTransition is handed to animate.
    auto* dim = dimImage->node()->AddComponent<engine::Button>();
    dim->transition = engine::Selectable::Transition::None;
    Node* card = Card(root, CALENDAR_CARD, {0, -20});
    auto* group = card->AddComponent<engine::FadeGroup>();

    Node* title = Place(card, "Title", {0, 1}, {54, -104}, {700, 90}, {0, 0.5f});
    game_ui::AddTranslatedLabel(title, "Label", TranslationIds::DCHALLENGE, "Daily challenge", 64, true, palette::INK,
               TextAnchor::MiddleLeft);
    engine::Button* close = game_ui::RoundButton(card, "CloseButton", {1, 1}, {-96, -96}, 132, "icon-close");

    // The pages, side by side, seen through the card.
    Node* view = Place(card, "Months", {0.5f, 1}, {0, PAGE_TOP}, PAGE, {0.5f, 1});
    // Draws nothing, but gives a swipe something to start on where the page has no day button.
    AddImage(view, nullptr, Color::Clear(), true);
    view->AddComponent<engine::Mask>();
    Node* content = Node::Create("Content", view);
    // Anchored and pivoted at its left edge, so that when pages make the content wider it grows to
    // the right and the first page stays where it is.
    content->rect.Place({0, 0.5f}, {0, 0}, PAGE, {0, 0.5f});
    auto* snap = view->AddComponent<ScrollRectSnap>();
    snap->vertical = false;
    snap->content = content;
    snap->snapTime = 0.3f;
    snap->easeType = EasingFunctionV3::Ease::EaseOutCubic;

    // Month chevrons over the pages' title row.
    engine::Button* previous = game_ui::RoundButton(card, "Previous", {0, 1}, {108, PAGE_TOP - 58}, 132, "icon-back");
    // Both chevrons sit 58 below PAGE_TOP, level with the month name that MakePage puts 58 below
    // the page's top; move them together. They belong to the card and not to a page, so they stay
    // put while the months slide, and being made after the viewport they lie above it.
    engine::Button* next = game_ui::RoundButton(card, "Next", {1, 1}, {-108, PAGE_TOP - 58}, 132, "icon-forward");
    // There is nothing before the first month or after the last, so each chevron is listed for the
    // end at which it has nowhere to go.
    snap->elementsToHideOnMin = {previous->node()};
    snap->elementsToHideOnMax = {next->node()};
    // The handlers hold a reference that is checked at each press, not a bare pointer, so a press
    // that comes after the snap is gone does nothing.
    engine::Ref<ScrollRectSnap> snapRef = snap;
    previous->onClick.Add([snapRef] {
      if (ScrollRectSnap* s = snapRef.Get()) s->PreviousElement();
    });
    next->onClick.Add([snapRef] {
      if (ScrollRectSnap* s = snapRef.Get()) s->NextElement();
    });

    engine::Button* play = game_ui::PillButton(card, "PlayButton", {0.5f, 0}, {0, 136}, {864, 168},
                                               game_ui::PillKind::Primary, "Play", "icon-play");
    engine::Label* caption = game_ui::Caption(play);
    // The caption can be null, hence the check; it is passed to the popup as it is, so playCaption
    // can be null too.
    if (caption) caption->fontSize = 56;

    auto* popup = root->AddComponent<DailyChallengesMenuUI>();
    popup->playButton = play;
    popup->closeButton = close;
    popup->dimButton = dim;
    popup->playCaption = caption;
    // Has to be the same node as snap->content: the pages are made under this parent, and the snap
    // scrolls that content.
    popup->monthPanelParent = content;
    popup->monthsListPanel = snap;
    popup->monthPanelPrefab = engine::Template<MonthPanel>([](Node* p) { return MakePage(p); });
    // The dim is passed apart from the card and its fade group, so that the background can fade in
    // place while the card has its own motion.
    root->AddComponent<PopupTransition>(dimImage, card, group);
    root->SetActive(true);
    return popup;
  });
}

// --- trophy screen -------------------------------------------------------------

namespace {

TrophyItem* MakeTrophyTile(Node* parent) {
  Node* n = Node::Create("Trophy", parent);
  n->SetActive(false);
  n->rect.sizeDelta = TROPHY_TILE;
  Node* ring = Node::Create("New", n);
  // Negative insets make the ring 10 larger than the tile on every side. It is made before the
  // card, which covers all but that rim. Two neighbouring rings use 20 of the 24 between columns,
  // so a wider rim would make them touch.
  ring->rect.Stretch(-10, -10, -10, -10);
  AddImage(ring, Sliced("shape-rounded-48", 48, 48, 48, 48), palette::GOLD);
  ring->SetActive(false);
  game_ui::ShapedPicture(n, "Card", Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
  Node* glow = Place(n, "Glow", {0.5f, 1}, {0, -124}, {190, 190});
  AddImage(glow, Sprite("shape-circle"), palette::GOLD_TINT);
  Node* cup = Place(n, "Picture", {0.5f, 1}, {0, -124}, {196, 196});
  engine::Image* picture = AddImage(cup, nullptr);
  picture->preserveAspect = true;
  Node* month = Place(n, "Month", {0.5f, 0}, {0, 64}, {290, 100});
  engine::Label* text = AddLabel(month, "Label", "", 36, true, palette::INK);
  // Long month names with a year may need a second line, as the tile leaves 290 for them; the
  // tighter line spacing keeps both within the box.
  text->wrap = true;
  text->lineSpacing = 0.9f;

  auto* item = n->AddComponent<TrophyItem>();
  item->trophyImage = picture;
  item->monthText = text;
  item->newChip = ring;
  // Shares the burst of the gallery's paintings, so a change to that template shows here as well.
  item->newTrophyParticles = gallery_screen::PaintingBurstTemplate();
  n->SetActive(true);
  return item;
}

}  // namespace

engine::Template<TrophyScreen> TrophyScreenTemplate() {
  return engine::Template<TrophyScreen>([](Node* parent) -> TrophyScreen* {
    Node* root = PopupRoot("TrophyScreen", parent);
    engine::Image* dim = PopupDim(root);
    Node* screen = Node::Create("Screen", root);
    screen->rect.Stretch();
    // An opaque sheet over the whole screen that also takes presses, so nothing below can be seen
    // or pressed through it. The dim behind it is still needed for PopupTransition.
    AddImage(screen, nullptr, palette::PAPER, true);
    auto* group = screen->AddComponent<engine::FadeGroup>();

    engine::Button* back = game_ui::RoundButton(screen, "BackButton", {0, 1}, {113, -179}, 132, "icon-back");
    Node* title = Place(screen, "Title", {0.5f, 1}, {0, -179}, {700, 90});
    game_ui::AddTranslatedLabel(title, "Label", "trophies", "Trophies", 64, true, palette::INK);

    Node* view = Place(screen, "List", {0.5f, 1}, {0, -300}, {engine::REFERENCE_WIDTH, 1580}, {0.5f, 1});
    AddImage(view, nullptr, Color::Clear(), true);
    view->AddComponent<engine::Mask>();
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollView::MovementType::Elastic;
    // Starts with no height and is sized by the fitter from the grid's rows. The pivot at the top
    // makes it grow downwards, so the list opens at its first row.
    Node* content = Place(view, "Content", {0.5f, 1}, {0, 0}, {engine::REFERENCE_WIDTH, 0}, {0.5f, 1});
    auto* grid = content->AddComponent<engine::GridLayout>();
    grid->cellSize = TROPHY_TILE;
    grid->spacing = {TROPHY_GAP, TROPHY_GAP + 12};
    grid->constraint = engine::GridLayout::Constraint::FixedColumnCount;
    // Three columns are what the width allows. The height follows from the rows: 12 trophies need
    // 48 + 4 × 318 + 3 × 36 + 96 = 1524 and fit the 1580 view, while a thirteenth adds a fifth
    // row, 1878 in all, and the list has to scroll.
    grid->constraintCount = 3;
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->padding.top = 48;
    grid->padding.bottom = 96;
    content->AddComponent<engine::ContentSizeFitter>();
    scroll->content = content;

    // Shown in place of the list when there are no trophies. It starts inactive and the trophy
    // screen gets it as noTrophyImage.
    Node* none = Place(screen, "NoTrophy", {0.5f, 0.5f}, {0, 80}, {880, 520});
    Node* disc = Place(none, "Disc", {0.5f, 1}, {0, -120}, {240, 240});
    AddImage(disc, Sprite("shape-circle"), palette::TEAL_WASH);
    AddIcon(disc, "Icon", "icon-trophy", 140, palette::TEAL);
    Node* text = Place(none, "Text", {0.5f, 0}, {0, 90}, {860, 160});
    // The same translation id serves the hint on the month page and a line of the introduction, so
    // a new wording has to suit all three places.
    game_ui::AddTranslatedLabel(text, "Label", TranslationIds::DC_EXPLANATION_2_2, "Star every day of a month to win its trophy", 44,
               false, palette::INK_2)
        ->wrap = true;
    none->SetActive(false);

    auto* trophies = root->AddComponent<TrophyScreen>();
    trophies->closeButton = back;
    trophies->trophyPrefab = engine::Template<TrophyItem>([](Node* p) { return MakeTrophyTile(p); });
    trophies->trophiesParent = content;
    trophies->noTrophyImage = none;
    root->AddComponent<PopupTransition>(dim, screen, group);
    root->SetActive(true);
    return trophies;
  });
}

// --- end screen -------------------------------------------------------------------

namespace {

// One result screen of the end popup: a picture, a title, a primary button
// and the way back to the menu.
struct Result {
  // Pointers into the node tree, which owns the objects. The template copies them into the popup's
  // fields, and the struct is gone once the tree is built.
  CanvasTransitionAnimator* screen = nullptr;
  engine::Image* picture = nullptr;
  engine::Button* primary = nullptr;
  engine::Button* skip = nullptr;
};

// Builds one result stretched over the whole parent, so two results made under the same parent lie
// on top of each other and depend on the transition root to show one at a time. The fade group on
// each lets one fade out while the other fades in.
Result MakeResult(Node* parent, const char* name, std::string_view titleId, const std::string& title,
                  std::string_view bodyId, const std::string& body, const std::string& primary, std::string_view icon,
                  std::string_view picture) {
  Result out;
  Node* n = Node::Create(name, parent);
  n->rect.Stretch();
  n->AddComponent<engine::FadeGroup>();
  out.screen = n->AddComponent<CanvasTransitionAnimator>();
  Node* disc = Place(n, "Disc", {0.5f, 1}, {0, -220}, {280, 280});
  AddImage(disc, Sprite("shape-circle"), palette::GOLD_TINT);
  Node* pictureNode = Place(disc, "Picture", {0.5f, 0.5f}, {0, 0}, {220, 220});
  // An empty name leaves the image without a sprite, to be filled in later through
  // Result::picture. The aspect is kept because a picture set later need not be square like its
  // box.
  out.picture = AddImage(pictureNode, picture.empty() ? nullptr : Sprite(picture));
  out.picture->preserveAspect = true;
  game_ui::AddTranslatedLabel(Place(n, "Title", {0.5f, 1}, {0, -430}, {860, 90}), "Label", titleId, title, 64, true, palette::INK);
  engine::Label* bodyText =
      game_ui::AddTranslatedLabel(Place(n, "Body", {0.5f, 1}, {0, -540}, {820, 120}), "Label", bodyId, body, 44, false, palette::INK_2);
  bodyText->wrap = true;
  out.primary = game_ui::PillButton(n, "Primary", {0.5f, 0}, {0, 250}, {864, 152}, game_ui::PillKind::Primary, primary,
                                    icon);
  out.skip = game_ui::PillButton(n, "Skip", {0.5f, 0}, {0, 100}, {400, 110}, game_ui::PillKind::Text, "Menu");
  // The way back reads the same on every result, so it is translated here. The primary caption
  // differs, so translating it is left to the caller.
  game_ui::Translate(game_ui::Caption(out.skip), TranslationIds::MENU);
  return out;
}

}  // namespace

engine::Template<DailyChallengeEndGameUI> EndGameTemplate() {
  return engine::Template<DailyChallengeEndGameUI>([](Node* parent) -> DailyChallengeEndGameUI* {
    Node* root = PopupRoot("DailyChallengeEndGame", parent);
    // Unlike the calendar's, this dim gets no button: the player leaves through the buttons of the
    // result itself.
    engine::Image* dim = PopupDim(root);
    Node* card = Card(root, {960, 1100});
    auto* group = card->AddComponent<engine::FadeGroup>();
    Node* screens = Node::Create("Results", card);
    screens->rect.Stretch();
    Result day = MakeResult(screens, "WonChallenge", TranslationIds::WELL_DONE, "Well done!",
                            TranslationIds::CHECK_FOR_CHALLENGES, "Come back tomorrow for a new puzzle!", "Daily challenge",
                            "icon-calendar", "star-gold");
    game_ui::Translate(game_ui::Caption(day.primary), TranslationIds::DCHALLENGE);
    Result trophy = MakeResult(screens, "WonTrophy", TranslationIds::CONGRATS, "Congratulations!",
                               TranslationIds::GOT_NEW_TROPHY, "You won a new trophy!", "Trophies", "icon-trophy",
                               /*picture: the month's, when shown*/ {});
    game_ui::Translate(game_ui::Caption(trophy.primary), "trophies");
    // Names the result to begin with. The string is the node name given to MakeResult for the
    // day's result, so rename both together.
    auto* transition = screens->AddComponent<CanvasTransitionRoot>(std::string("WonChallenge"));

    auto* popup = root->AddComponent<DailyChallengeEndGameUI>();
    popup->groupTransition = transition;
    popup->wonChallenge = day.screen;
    popup->goToDailyButton = day.primary;
    popup->wonTrophy = trophy.screen;
    popup->trophySprite = trophy.picture;
    popup->goToTrophyRoomButton = trophy.primary;
    // Each result has its own way out, and both go in the list because either result may be the
    // one on screen.
    popup->skipButtons = {day.skip, trophy.skip};
    // Stores the recipes only; the calendar and the trophy list are not built along with this
    // popup.
    popup->dailyMenu = CalendarPopup();
    popup->trophyScreen = TrophyScreenTemplate();
    root->AddComponent<PopupTransition>(dim, card, group);
    root->SetActive(true);
    return popup;
  });
}

// --- introduction and mounting ---------------------------------------------------------

DailyChallengeIntroduction* BuildIntroduction(Node* parent) {
  Node* root = Node::Create("DailyIntroduction", parent);
  root->SetActive(false);
  root->rect.Stretch();
  // One below the popups, so that a popup opened while the introduction is up covers it.
  root->AddComponent<engine::Canvas>()->sortOrder = POPUP_SORT_ORDER - 1;
  auto* group = root->AddComponent<engine::FadeGroup>();
  // Built along with the menu but unseen until its component raises the group. Transparency alone
  // would not do: the dim fills the screen and takes presses, so without blocksRaycasts off it
  // would swallow those meant for the menu underneath.
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  Node* dim = Node::Create("Dim", root);
  dim->rect.Stretch();
  AddImage(dim, nullptr, palette::DIM.WithAlpha(0.6f), true);
  Node* card = Card(root, {960, 1000});
  Node* disc = Place(card, "Disc", {0.5f, 1}, {0, -190}, {220, 220});
  AddImage(disc, Sprite("shape-circle"), palette::TEAL_WASH);
  AddIcon(disc, "Icon", "icon-calendar", 130, palette::TEAL);
  game_ui::AddTranslatedLabel(Place(card, "Title", {0.5f, 1}, {0, -380}, {860, 90}), "Label", TranslationIds::DC_EXPLANATION_1,
             "A new puzzle every day", 60, true, palette::INK);
  const std::string_view lines[] = {TranslationIds::DC_EXPLANATION_2_1, TranslationIds::DC_EXPLANATION_2_2,
                                    TranslationIds::DC_EXPLANATION_2_3};
  for (int i = 0; i < 3; ++i) {
    // The lines start at -490, -590 and -690. Each box is 96 tall in a step of 100, so a text that
    // wraps further than its box would run into the next line.
    engine::Label* text = game_ui::AddTranslatedLabel(Place(card, "Line", {0.5f, 1}, {0, -490 - 100.f * static_cast<float>(i)}, {820, 96}),
                                     "Label", lines[i], "", 40, false, palette::INK_2);
    text->wrap = true;
  }
  engine::Button* play = game_ui::PillButton(card, "PlayButton", {0.5f, 0}, {0, 120}, {864, 152},
                                             game_ui::PillKind::Primary, "Play", "icon-play");
  game_ui::Translate(game_ui::Caption(play), TranslationIds::PLAY);
  auto* intro = root->AddComponent<DailyChallengeIntroduction>();
  intro->group = group;
  intro->playButton = play;
  root->SetActive(true);
  return intro;
}

// Call once for each menu: every call adds another introduction, another dot and another handler
// to each button. The level and both buttons may be null, and their part is then skipped; the
// canvas is used without a check.
void Mount(Node* canvas, engine::Button* dailyButton, engine::Button* trophiesButton, LevelManager* level) {
  if (level) level->dailyChallengeEndGameUI = EndGameTemplate();
  BuildIntroduction(canvas);
  if (dailyButton) {
    // Captures nothing and makes a new popup at each press, so the handler cannot outlive anything
    // it depends on.
    dailyButton->onClick.Add([] { PopupScreen::Instantiate(CalendarPopup()); });
    Node* tile = dailyButton->node();
    Node* dot = Place(tile, "TodayDot", {1, 1}, {-48, -44}, {40, 40});
    AddImage(dot, Sprite("shape-circle"), palette::RED);
    // The component sits on the tile and not on the dot, so that it stays active when the dot is
    // hidden and can show it again.
    tile->AddComponent<DailyChallengeTodayDot>()->dot = dot;
  }
  if (trophiesButton) trophiesButton->onClick.Add([] { PopupScreen::Instantiate(TrophyScreenTemplate()); });
}

}  // namespace daily_screens
