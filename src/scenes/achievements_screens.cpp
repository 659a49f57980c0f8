/*
 * Builds the achievements popup and the unlock toast as node trees in code. ScreenTemplate wraps a
 * builder that lays out the header, the summary card and the scrolling list, then hands the
 * finished widgets to an AchievementsScreen, which gets MakeRow as the template for its rows.
 * Mount installs the callback that opens this screen and adds the toast to the given canvas.
 * Components are given their references before their tree is switched on, so that order has to be
 * kept when adding widgets.
 */
#include "scenes/achievements_screens.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/application.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/vertical_layout.h"
#include "galleries/achievements_button.h"
#include "galleries/achievements_screen.h"
#include "galleries/achievements_service.h"
#include "scenes/board_art.h"
#include "scenes/game_ui_kit.h"
#include "scenes/tutorial_art.h"
#include "ui/popup_screen.h"
#include "ui/popup_transition.h"

namespace achievements_screens {

namespace {

using engine::Color;
using engine::Node;
using engine::TextAnchor;
using engine::Vector2;
using game_ui::AddIcon;
using game_ui::AddImage;
using game_ui::AddLabel;
using game_ui::Place;
using game_ui::Rounded;
using game_ui::Text;
namespace palette = game_ui::palette;

constexpr Color DONE = Color::Hex(0x8F887B);
constexpr float ROW_HEIGHT = 208;
constexpr float LIST_WIDTH = 984;
// Left edge of a row's texts. The disc spans 36 to 148, which leaves a gap of 32.
constexpr float TEXT_X = 180;
// Has to stay above game_ui::POPUP_SORT_ORDER, or an open popup would cover the toast.
constexpr int TOAST_SORT_ORDER = 300;

// The picture of an achievement's kind, by its counter.
engine::SpritePtr IconOf(AchievementCounter counter) {
  // Drawn once: every row of a kind shares its picture.
  static const engine::SpritePtr grid = tutorial_art::GridIcon(96), sparkle = tutorial_art::SparkleIcon(96);
  // With no default case, the compiler can warn about a counter that has no picture yet. A value
  // outside the enumerators falls through to nullptr.
  switch (counter) {
    case AchievementCounter::CompletedSections: return grid;
    case AchievementCounter::FlawlessCompletedSections: return sparkle;
    case AchievementCounter::CompletedPortraits: return game_ui::Sprite("icon-gallery");
    case AchievementCounter::DailyChallengesScore: return game_ui::Sprite("icon-calendar");
    case AchievementCounter::TrophiesEarnedCount: return game_ui::Sprite("icon-trophy");
    case AchievementCounter::None: return game_ui::Sprite("icon-star");
  }
  return nullptr;
}

AchievementRow* MakeRow(Node* parent) {
  Node* n = Node::Create("Achievement", parent);
  // Kept inactive while it is built, so AchievementRow does not wake before its fields are filled
  // in below.
  n->SetActive(false);
  n->rect.sizeDelta = {LIST_WIDTH, ROW_HEIGHT};
  // The list's VerticalLayout controls the height of its children, so the row states its height
  // here as well as in sizeDelta.
  n->AddComponent<engine::LayoutElement>()->preferredHeight = ROW_HEIGHT;
  // Starts just left of the texts, at 176, and is 984 - 180 + 4 = 808 wide, so it ends exactly at
  // the row's right edge.
  Node* divider = Place(n, "Divider", {0, 0}, {TEXT_X - 4, 0}, {LIST_WIDTH - TEXT_X + 4, 3}, {0, 0});
  AddImage(divider, nullptr, palette::LINE);

  Node* discNode = Place(n, "Disc", {0, 0.5f}, {36 + 56, 0}, {112, 112});
  engine::Image* disc = Rounded(discNode, 30, Color::White());
  Node* iconNode = Place(discNode, "Icon", {0.5f, 0.5f}, {0, 0}, {72, 72});
  engine::Image* icon = AddImage(iconNode, nullptr);

  engine::Label* name = Text(Place(n, "Name", {0, 1}, {TEXT_X, -30}, {600, 60}, {0, 1}), "Label", {}, "", 44, true,
                             palette::INK);
  // Without wrapping, best fit shrinks a long name from 44 down to 32 at the least to keep it on
  // one line.
  name->wrap = false;
  name->bestFit = true;
  name->bestFitMinSize = 32;
  engine::Label* description = Text(Place(n, "Description", {0, 1}, {TEXT_X, -90}, {640, 48}, {0, 1}), "Label", {},
                                    "", 36, false, palette::INK_2);
  description->wrap = false;
  description->bestFit = true;
  description->bestFitMinSize = 32;

  // Anchored to the right edge: the 72 wide circle covers 876 to 948 of the row, clear of the
  // name, which ends at 780, and the description, which ends at 820.
  Node* check = Place(n, "Check", {1, 0.5f}, {-36 - 36, 0}, {72, 72});
  AddImage(check, game_ui::Sprite("shape-circle"), palette::TEAL);
  AddIcon(check, "Icon", "icon-check", 48, Color::White());

  Node* progress = Place(n, "Progress", {0, 0}, {TEXT_X, 24}, {LIST_WIDTH - TEXT_X - 36, 36}, {0, 0});
  // The strip is 984 - 180 - 36 = 768 wide. Taking off 150 leaves a track of 618, and the 140 wide
  // count at the right end keeps a gap of 10.
  Node* track = Place(progress, "Track", {0, 0.5f}, {0, 0}, {LIST_WIDTH - TEXT_X - 36 - 150, 18}, {0, 0.5f});
  Rounded(track, 9, palette::PAPER_2);
  Node* fillNode = Node::Create("Fill", track);
  engine::Image* fill = Rounded(fillNode, 9, DONE);
  engine::Label* count = Text(Place(progress, "Count", {1, 0.5f}, {0, 0}, {140, 40}, {1, 0.5f}), "Label", {}, "",
                              32, true, palette::INK_2, TextAnchor::MiddleRight);

  auto* row = n->AddComponent<AchievementRow>();
  row->disc = disc;
  row->icon = icon;
  row->nameText = name;
  row->descriptionText = description;
  row->check = check;
  row->progress = progress;
  row->progressFill = fill;
  row->progressText = count;
  row->unlockedDisc = palette::TEAL_WASH;
  row->unlockedIcon = palette::TEAL;
  row->unlockedName = palette::INK;
  row->unlockedDescription = palette::INK_2;
  row->lockedDisc = palette::PAPER_2;
  row->lockedIcon = palette::INK_3;
  row->lockedName = palette::INK_2;
  row->lockedDescription = palette::INK_3;
  // The enum's value is the index into icons, so the array needs room for the largest one. A new
  // counter has to be added to this list as well as to IconOf.
  for (AchievementCounter c : {AchievementCounter::None, AchievementCounter::CompletedSections,
                               AchievementCounter::FlawlessCompletedSections, AchievementCounter::CompletedPortraits,
                               AchievementCounter::DailyChallengesScore, AchievementCounter::TrophiesEarnedCount})
    row->icons[static_cast<size_t>(c)] = IconOf(c);
  n->SetActive(true);
  return row;
}

// Paper over the list's end, so a list that runs on fades out.
engine::SpritePtr EndFade() {
  constexpr int HEIGHT = 32;
  // One pixel of width is enough, since the alpha changes only with height; the image is stretched
  // over the end of the list.
  auto texture = std::make_shared<engine::Texture>(1, HEIGHT);
  texture->name = "ListEndFade";
  // Row 0, the bottom, is opaque and row 31 fully clear; row 15 has an alpha of about 0.52.
  // Dividing by HEIGHT - 1 is what brings the top row to exactly 0, so the fade has no visible
  // edge.
  for (int y = 0; y < HEIGHT; ++y)
    texture->SetPixel(0, y, palette::PAPER.WithAlpha(1 - static_cast<float>(y) / (HEIGHT - 1)));
  texture->Apply();
  return engine::Sprite::FromTexture(texture);
}

}  // namespace

engine::Template<AchievementsScreen> ScreenTemplate() {
  // The builder captures nothing, so the template stays valid after this function returns, and
  // each use builds a new tree.
  return engine::Template<AchievementsScreen>([](Node* parent) -> AchievementsScreen* {
    Node* root = game_ui::PopupRoot("AchievementsScreen", game_ui::POPUP_SORT_ORDER, parent);
    engine::Image* dim = game_ui::PopupDim(root);
    Node* screen = Node::Create("Screen", root);
    screen->rect.Stretch();
    AddImage(screen, board_art::PaperBackground(), Color::White(), true);
    auto* group = screen->AddComponent<engine::FadeGroup>();

    engine::Button* back = game_ui::RoundButton(screen, "BackButton", {0, 1}, {113, -179}, 132, "icon-back");
    Text(Place(screen, "Title", {0.5f, 1}, {0, -179}, {700, 90}), "Label", "achievements", "Achievements", 64, true,
         palette::INK, TextAnchor::MiddleCenter);

    // The summary: a medal, the count and its bar.
    Node* summary = Place(screen, "Summary", {0.5f, 1}, {0, -288 - 118}, {LIST_WIDTH, 236});
    game_ui::ShapedPicture(summary, "Picture", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
    Node* medal = Place(summary, "Medal", {0, 0.5f}, {42 + 66, 0}, {132, 132});
    AddImage(medal, game_ui::Sprite("shape-circle"), palette::GOLD_TINT);
    Node* medalIcon = Place(medal, "Icon", {0.5f, 0.5f}, {0, 0}, {84, 84});
    AddImage(medalIcon, tutorial_art::MedalIcon(96), palette::GOLD_DARK);
    engine::Label* count = Text(Place(summary, "Count", {0, 1}, {216, -40}, {720, 70}, {0, 1}), "Label", {},
                                "0 of 22 unlocked", 52, true, palette::INK);
    Node* bar = Place(summary, "Bar", {0, 1}, {216, -134}, {730, 18}, {0, 0.5f});
    Rounded(bar, 9, palette::PAPER_2);
    Node* barFill = Node::Create("Fill", bar);
    engine::Image* fill = Rounded(barFill, 9, palette::TEAL);
    Text(Place(summary, "Caption", {0, 1}, {216, -160}, {720, 50}, {0, 1}), "Label", "achievements-kept-here",
         "Kept on this device", 36, false, palette::INK_2);

    // The list: one card of rows, scrolling under a fade to paper.
    Node* view = Place(screen, "List", {0.5f, 1}, {0, -600}, {1080, 1320}, {0.5f, 1});
    AddImage(view, nullptr, Color::Clear(), true);
    view->AddComponent<engine::Mask>();
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollView::MovementType::Elastic;
    // Starts with no height; the ContentSizeFitter below sizes it from the rows. The pivot at the
    // top makes it grow downwards, so the first row stays in place.
    Node* content = Place(view, "Content", {0.5f, 1}, {0, 0}, {LIST_WIDTH, 0}, {0.5f, 1});
    // A child of the content, so it scrolls and grows with the rows. Created first, it lies behind
    // them.
    Node* cardNode = Node::Create("Card", content);
    cardNode->rect.Stretch(0, 120, 0, 0);
    // Without this the layout would place the card as if it were a row.
    cardNode->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    game_ui::ShapedPicture(cardNode, "Picture", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
    auto* layout = content->AddComponent<engine::VerticalLayout>();
    layout->controlChildHeight = true;
    layout->controlChildWidth = true;
    // Has to match the 120 in the card's Stretch, so that the card ends with the last row. Ten
    // rows make 2080 of card in a content 2200 high.
    layout->padding.bottom = 120;
    content->AddComponent<engine::ContentSizeFitter>();
    scroll->content = content;
    // Created after the list, so it is drawn over the rows.
    Node* fade = Place(screen, "EndFade", {0.5f, 0}, {0, 0}, {1080, 166}, {0.5f, 0});
    AddImage(fade, EndFade());

    auto* achievements = root->AddComponent<AchievementsScreen>();
    achievements->closeButton = back;
    // Rows are made on demand through this template, with the parent supplied by whoever
    // instantiates it.
    achievements->rowTemplate = engine::Template<AchievementRow>([](Node* p) { return MakeRow(p); });
    achievements->rowsParent = content;
    achievements->summaryText = count;
    achievements->summaryFill = fill;

    // A developer's way to see unlocks and the toast without playing for them.
    if (engine::Application::isDevelopmentBuild()) {
      engine::Button* test = game_ui::PillButton(screen, "TestButton", {1, 0}, {-200, 80}, {340, 110},
                                                 game_ui::PillKind::Secondary, "Unlock one");
      test->node()->AddComponent<AchievementsTestButton>()->button = test;
    }
    root->AddComponent<PopupTransition>(dim, screen, group);
    root->SetActive(true);
    return achievements;
  });
}

// The callback is a static member, so mounting again just replaces it with an equal one. It
// captures nothing from the canvas and stays usable when that canvas is gone; the screen is built
// anew on each call.
void Mount(Node* canvas) {
  // The service's screen, opened over whatever scene has mounted it.
  LocalAchievementsService::showScreen = [] { PopupScreen::Instantiate(ScreenTemplate()); };

  Node* root = Node::Create("AchievementToast", canvas);
  root->SetActive(false);  // wired completely before it wakes
  // Raised out of the tree's order: the toast shows above any popup, as the platform's own does.
  auto* layer = root->AddComponent<engine::Canvas>();
  layer->sortOrder = TOAST_SORT_ORDER;
  layer->overrideSorting = true;
  root->rect.Stretch();
  // The card's centre sits 300 below the top edge, so it covers 210 to 390.
  Node* card = Place(root, "Card", {0.5f, 1}, {0, -300}, {900, 180});
  auto* group = card->AddComponent<engine::FadeGroup>();
  // Touches pass through the toast to whatever lies beneath it, so it does not interrupt play.
  group->blocksRaycasts = false;
  group->interactable = false;
  game_ui::ShapedPicture(card, "Picture", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
  Node* disc = Place(card, "Disc", {0, 0.5f}, {36 + 54, 0}, {108, 108});
  AddImage(disc, game_ui::Sprite("shape-circle"), palette::GOLD_TINT);
  Node* icon = Place(disc, "Icon", {0.5f, 0.5f}, {0, 0}, {72, 72});
  AddImage(icon, tutorial_art::MedalIcon(96), palette::GOLD_DARK);
  Text(Place(card, "Overline", {0, 1}, {180, -36}, {680, 44}, {0, 1}), "Label", "achievement-unlocked",
       "ACHIEVEMENT UNLOCKED", 32, true, palette::INK_3);
  engine::Label* name =
      Text(Place(card, "Name", {0, 1}, {180, -84}, {680, 64}, {0, 1}), "Label", {}, "", 44, true, palette::INK);
  name->wrap = false;
  name->bestFit = true;
  name->bestFitMinSize = 32;
  // The component sits on the root and not on the card, so the card can be hidden without
  // disabling the component.
  auto* toast = root->AddComponent<AchievementToast>();
  toast->card = card;
  toast->nameText = name;
  root->SetActive(true);
}

}  // namespace achievements_screens
