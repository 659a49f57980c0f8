/*
 * Builds the scrolling settings list from the top down: overlines, cards, the language slot and
 * the gap are appended to one vertical layout, so the order of calls in Build is the order on
 * screen. Plain rows and switch rows share RowFrame for their look, then add a button, or a toggle
 * with its animator. Heights come from below: rows state a preferred height, cards fit their rows,
 * and the list fits its cards. The two link addresses are functions kept in statics and called at
 * press time, so they can be replaced before or after the list is built.
 */
#include "scenes/settings_screen.h"

#include <string>
#include <utility>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout.h"
#include "galleries/achievements_button.h"
#include "progress/onboarding_manager.h"
#include "scenes/game_ui_kit.h"
#include "ui/external_link.h"
#include "ui/settings_toggle.h"
#include "ui/toggle_animation_trigger.h"
#include "services/service_settings.h"

namespace settings_screen {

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

constexpr float WIDTH = 984;
constexpr float ROW = 168;
// Where labels and dividers start: a 36 inset, the 96 wide disc, and 36 more before the text.
constexpr float TEXT_X = 168;
// At either end the knob, 88 wide, reaches 33 + 44 = 77 from the centre, just inside the track's
// half width of 78.
constexpr float KNOB_FROM = -33, KNOB_TO = 33;  // the knob's centre from the track's
constexpr float SWITCH_TIME = 0.16f;
// The game's version as the store lists it.
constexpr const char* VERSION = "1.0.0";

// The addresses come from the service settings (environment, data folder, shipped file)
// unless a caller set its own.
std::function<std::string()>& PrivacyAddress() {
  // The static holds the lookup, not its result, so ServiceSettings is asked at each press.
  // Returning a reference lets SetLinkAddresses replace the function in place.
  static std::function<std::string()> address = [] { return ServiceSettings::Get(ServiceSettings::PRIVACY_URL); };
  return address;
}
std::function<std::string()>& TermsAddress() {
  static std::function<std::string()> address = [] { return ServiceSettings::Get(ServiceSettings::TERMS_URL); };
  return address;
}

// A small heading above a card. The label is placed from the lower left corner, 18 up and 48 tall,
// so 30 of the 96 units stay free above it as space from the card before.
Node* Overline(Node* list, const char* name, std::string_view id, const std::string& english) {
  Node* n = Node::Create(name, list);
  n->rect.sizeDelta = {WIDTH, 96};
  // The list's layout controls child heights, so the height has to be stated here as well as in
  // sizeDelta.
  n->AddComponent<engine::LayoutElement>()->preferredHeight = 96;
  engine::Label* label = Text(Place(n, "Label", {0, 0}, {36, 18}, {WIDTH - 72, 48}, {0, 0}), "Label", id, english,
                              32, true, palette::INK_3);
  label->characterSpacing = 2;
  return n;
}

// An empty card whose height starts at 0 and follows its rows through the fitter. The background
// picture is its first child, so it lies behind the rows; RowFrame counts on that child being
// there.
Node* Card(Node* list, const char* name) {
  Node* card = Node::Create(name, list);
  card->rect.sizeDelta = {WIDTH, 0};
  Node* picture = Node::Create("Picture", card);
  picture->rect.Stretch();
  // Keeps the background out of the vertical layout. Otherwise it would be stacked as if it were a
  // row instead of filling the card.
  picture->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
  game_ui::ShapedPicture(picture, "Shape", game_ui::Sliced("panel-card", 112, 102, 112, 122), game_ui::RAISED);
  auto* layout = card->AddComponent<engine::VerticalLayout>();
  layout->controlChildWidth = true;
  layout->controlChildHeight = true;
  card->AddComponent<engine::ContentSizeFitter>();
  return card;
}

// The row's frame: height, hit area, the divider above (not on a card's
// first row), the icon disc and the label with an optional line below it.
Node* RowFrame(Node* card, const char* name, std::string_view icon, bool teal, std::string_view textId,
               const std::string& english, bool bold, std::string_view subId, const std::string& subEnglish) {
  Node* n = Node::Create(name, card);
  n->rect.sizeDelta = {WIDTH, ROW};
  n->AddComponent<engine::LayoutElement>()->preferredHeight = ROW;
  // A clear image that takes presses makes the whole row the hit area, not just its icon and text.
  AddImage(n, nullptr, Color::Clear(), true);
  // Cards start with their picture; a row after another gets a divider.
  if (card->children().size() > 2) {
    // The count includes the picture and this row, which is already a child: the first row sees 2
    // and gets no divider, the second sees 3 and gets one. Another child added to Card would shift
    // this.
    Node* divider = Place(n, "Divider", {0, 1}, {TEXT_X, 0}, {WIDTH - TEXT_X, 3}, {0, 0.5f});
    AddImage(divider, nullptr, palette::LINE);
  }
  Node* disc = Place(n, "Disc", {0, 0.5f}, {36 + 48, 0}, {96, 96});
  Rounded(disc, 24, teal ? palette::TEAL_WASH : palette::PAPER_2);
  AddIcon(disc, "Icon", icon, 64, teal ? palette::TEAL : palette::INK_2);
  // The English text decides whether there is a second line; a `subId` with empty English shows
  // none. With one, the label moves up by 22 to make room.
  const bool sub = !subEnglish.empty();
  engine::Label* label = Text(Place(n, "Label", {0, 0.5f}, {TEXT_X, sub ? 22.f : 0.f}, {560, 64}, {0, 0.5f}), "Label",
                              textId, english, 44, bold, palette::INK);
  label->wrap = false;
  // Long translations shrink from 44 down to 32 instead of wrapping. The label ends at 168 + 560 =
  // 728, short of the switch, whose left edge is at 984 - 36 - 156 = 792.
  label->bestFit = true;
  label->bestFitMinSize = 32;
  if (sub) {
    engine::Label* line = Text(Place(n, "Sub", {0, 0.5f}, {TEXT_X, -32}, {560, 60}, {0, 0.5f}), "Label", subId,
                               subEnglish, 36, false, palette::INK_2);
    line->wrap = false;
    line->bestFit = true;
    line->bestFitMinSize = 32;
  }
  return n;
}

// A switch row: the whole row toggles; the track and knob follow the value.
engine::Toggle* SwitchRow(Node* card, const char* name, std::string_view icon, std::string_view textId,
                          const std::string& english, std::string_view subId, const std::string& subEnglish,
                          SettingsToggle::Type type) {
  Node* n = RowFrame(card, name, icon, true, textId, english, true, subId, subEnglish);
  n->SetActive(false);  // wired completely before it wakes
  Node* sw = Place(n, "Switch", {1, 0.5f}, {-36 - 78, 0}, {156, 90});
  engine::Image* off = AddImage(Node::Create("Off", sw), game_ui::Sprite("toggle-track-off"));
  off->node()->rect.Stretch();
  // Lies over the "Off" track. The animator fades this image alone, and the other shows through as
  // it goes.
  engine::Image* on = AddImage(Node::Create("On", sw), game_ui::Sprite("toggle-track-on"));
  on->node()->rect.Stretch();
  // Starts at the "On" end, matching the opaque "On" track.
  Node* knob = Place(sw, "Knob", {0.5f, 0.5f}, {KNOB_TO, -2}, {88, 88});
  AddImage(knob, game_ui::Sprite("toggle-knob"));

  auto* toggle = n->AddComponent<engine::Toggle>();
  // The row has no press tint of its own; the track and knob show the change.
  toggle->transition = engine::Selectable::Transition::None;
  auto* animator = n->AddComponent<engine::Animator>();
  animator->AddState("Off", SWITCH_TIME)
      .Alpha(on, 0.f, engine::Ease::OutCubic)
      .Position(knob, {KNOB_FROM, -2}, engine::Ease::OutCubic);
  animator->AddState("On", SWITCH_TIME).Alpha(on, 1.f, engine::Ease::OutCubic).Position(knob, {KNOB_TO, -2}, engine::Ease::OutCubic);
  // Leaving from any state means one transition per direction is enough, and a flip in mid-slide
  // can turn back. The condition "On" is a bool parameter that merely shares its name with the
  // state.
  animator->AddTransition(engine::Animator::ANY_STATE, "On").WhenBool("On", true);
  animator->AddTransition(engine::Animator::ANY_STATE, "Off").WhenBool("On", false);
  auto* trigger = n->AddComponent<ToggleAnimationTrigger>();
  trigger->animator = animator;
  trigger->toggle = toggle;
  // The type picks which of the player's settings this toggle stands for.
  auto* setting = n->AddComponent<SettingsToggle>(type);
  setting->toggle = toggle;
  // Wakes the row only now, when the trigger and the setting both have their pointers.
  n->SetActive(true);
  return toggle;
}

}  // namespace

// `external` changes three things together: a plain disc instead of a teal one, a regular label
// instead of a bold one, and the end icon. These rows have no second line. The caller adds the
// press handler.
engine::Button* Row(Node* card, const char* name, std::string_view icon, std::string_view textId,
                    const std::string& english, bool external) {
  Node* n = RowFrame(card, name, icon, !external, textId, english, !external, {}, {});
  // The offset is from the row's centre: 492 - 36 - 32 = 424, so the 64 wide icon ends 36 short of
  // the right edge, the same inset as the disc on the left.
  AddIcon(n, "End", external ? "icon-external" : "icon-forward", 64, palette::INK_3, {WIDTH / 2 - 36 - 32, 0});
  auto* button = n->AddComponent<engine::Button>();
  button->transition = engine::Selectable::Transition::None;
  return button;
}

// Either argument may be an empty function; the press handlers in Build test for that before
// calling it. Both replace the defaults for the whole program, not for one list.
void SetLinkAddresses(std::function<std::string()> privacy, std::function<std::string()> terms) {
  PrivacyAddress() = std::move(privacy);
  TermsAddress() = std::move(terms);
}

// The pointers returned refer to nodes and components under `content`, so they are good only as
// long as that tree lives.
SettingsList Build(Node* content) {
  SettingsList out;
  Node* view = Node::Create("List", content);
  view->rect.Stretch();
  // A clear hit area over the whole view, so that a drag can also start where there is no row.
  AddImage(view, nullptr, Color::Clear(), true);
  view->AddComponent<engine::Mask>();
  auto* scroll = view->AddComponent<engine::ScrollView>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollView::MovementType::Elastic;
  // Anchored and pivoted at the top, so the list grows downwards as the fitter sets its height.
  Node* list = Place(view, "Content", {0.5f, 1}, {0, 0}, {WIDTH, 0}, {0.5f, 1});
  auto* layout = list->AddComponent<engine::VerticalLayout>();
  layout->controlChildWidth = true;
  layout->controlChildHeight = true;
  layout->spacing = 0;
  layout->padding.bottom = 48;
  list->AddComponent<engine::ContentSizeFitter>();
  scroll->content = list;

  Overline(list, "GameOverline", "settings-game", "GAME");
  Node* game = Card(list, "GameCard");
  SwitchRow(game, "Sound", "icon-sound", "sound", "Sound", {}, {}, SettingsToggle::Type::Sounds);
  SwitchRow(game, "Vibration", "icon-vibration", "haptic", "Vibration", {}, {}, SettingsToggle::Type::Haptics);
  SwitchRow(game, "Notifications", "icon-bell", "notif", "Notifications", "settings-notifications-sub",
            "Daily challenge reminder", SettingsToggle::Type::Notification);
  SwitchRow(game, "GameServices", "icon-star", "settings-game-services", "Game services",
            "settings-game-services-sub", "Achievements and sign-in", SettingsToggle::Type::SocialPlatforms);
  out.gameCard = game;

  // Takes 36 + 150 = 186 units in the list even while nothing is in it; the layout keeps the place
  // between the two cards.
  Node* slot = Node::Create("LanguageSlot", list);
  slot->rect.sizeDelta = {WIDTH, LANGUAGE_SLOT_GAP + LANGUAGE_ROW};
  slot->AddComponent<engine::LayoutElement>()->preferredHeight = LANGUAGE_SLOT_GAP + LANGUAGE_ROW;
  out.languageSlot = slot;

  // The next card has no overline to set it apart, so an empty node gives the space.
  Node* gap = Node::Create("Gap", list);
  gap->AddComponent<engine::LayoutElement>()->preferredHeight = 36;
  Node* play = Card(list, "PlayCard");
  out.achievementsButton = Row(play, "Achievements", "icon-trophy", "achievements", "Achievements", false);
  // No press handler is added here, unlike the other rows: the component on the same node is given
  // the button instead.
  out.achievementsButton->node()->AddComponent<AchievementsButton>()->button = out.achievementsButton;
  out.tutorialButton = Row(play, "HowToPlay", "icon-help", "how-to-play", "How to play", false);
  out.tutorialButton->onClick.Add([] {
    // The tutorial again from its start: the flag goes, so it runs as on the first start.
    OnboardingManager::ClearAlreadySaw();
    engine::SceneManager::Load(OnboardingManager::SCENE_NAME);
  });

  Overline(list, "AboutOverline", "settings-about", "ABOUT");
  Node* about = Card(list, "AboutCard");
  out.privacyButton = Row(about, "Privacy", "icon-privacy", "gdpr_policy", "Privacy policy", true);
  out.termsButton = Row(about, "Terms", "icon-terms", "gdpr_terms", "Terms of service", true);
  // The first call gets the stored function, the second runs it. The test matters because calling
  // an empty std::function throws.
  out.privacyButton->onClick.Add([] { ExternalLink::Open(PrivacyAddress() ? PrivacyAddress()() : "", "privacy policy"); });
  out.termsButton->onClick.Add([] { ExternalLink::Open(TermsAddress() ? TermsAddress()() : "", "terms of service"); });
  out.aboutCard = about;

  Node* footer = Node::Create("Footer", list);
  footer->rect.sizeDelta = {WIDTH, 300};
  footer->AddComponent<engine::LayoutElement>()->preferredHeight = 300;
  Node* logo = Place(footer, "Logo", {0.5f, 1}, {0, -140}, {96, 96});
  AddImage(logo, game_ui::Sprite("logo"));
  // The name is the brand, the same in every language.
  AddLabel(Place(footer, "Version", {0.5f, 1}, {0, -240}, {900, 56}), "Label",
           std::string("Nonogram \u00b7 ") + VERSION, 36, false, palette::INK_3);
  return out;
}

}  // namespace settings_screen
