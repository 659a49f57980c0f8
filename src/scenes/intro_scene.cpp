/*
 * Builds the opening scene: a paper background, the logo with its tagline, and a consent panel
 * that starts hidden. Build creates these under one canvas, then hands the logo's animator and the
 * consent manager to an Intro component on a node of its own, which runs the sequence from there.
 * FirstFrame describes a still picture of the same mark on the same paper colours, using the
 * constants the logo is laid out with, so the two have to be changed together. Register ties Build
 * to the scene's name.
 */
#include "scenes/intro_scene.h"

#include <string>

#include "economy/remote_config.h"
#include "galleries/achievements_interface.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "localization/translation_ids.h"
#include "scenes/board_art.h"
#include "scenes/game_ui_kit.h"
#include "services/consent_manager.h"
#include "services/consent_screen.h"
#include "services/intro.h"
#include "services/service_settings.h"

namespace intro_scene {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using game_ui::AddImage;
using game_ui::AddLabel;
using game_ui::Place;
namespace palette = game_ui::palette;

// The logo stands where the main menu's title stands, so the menu's opening
// reads as the same page coming to life.
constexpr float LOGO_Y = -345;
constexpr float TAGLINE_Y = -434;
// Behind the consent panel the logo stays at this share.
constexpr float LOGO_BEHIND_PANEL = 0.45f;
constexpr float LOGO_FADE = 0.25f;

// Shared by the title row and the first frame, so that the mark keeps its size from one to the
// other.
constexpr float MARK_SIZE = 116;
// The mark's centre from the top middle of the screen, as the title row lays
// it out beside the game's name (a test holds the two together).
constexpr Vector2 MARK_CENTRE{-296, LOGO_Y};

constexpr Vector2 CARD_SIZE{960, 1207};
// The card's centre sits 220 below the middle of the screen. At the reference height of 1920 it
// spans from about 576 to 1784 below the top, which clears the tagline, whose box ends at 434 + 32
// = 466.
constexpr float CARD_Y = -220;

engine::Animator* BuildLogo(Node* canvas) {
  Node* logo = Node::Create("Logo", canvas);
  logo->rect.Stretch();
  auto* group = logo->AddComponent<engine::FadeGroup>();
  // The logo is only looked at; it must not catch presses.
  group->blocksRaycasts = false;

  Node* row = Place(logo, "Title", {0.5f, 1}, {0, LOGO_Y}, {1000, 150});
  auto* layout = row->AddComponent<engine::HorizontalLayout>();
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  // MARK_CENTRE depends on this row. Being centred, it puts the mark at 58 - (116 + 36 + name
  // width) / 2, so -296 stands for a name 556 wide. Changing the spacing, the name or its font
  // size moves the mark and calls for a new MARK_CENTRE.
  layout->spacing = 36;
  layout->controlChildWidth = true;
  Node* mark = Node::Create("Mark", row);
  mark->rect.sizeDelta = {MARK_SIZE, MARK_SIZE};
  mark->AddComponent<engine::LayoutElement>()->preferredWidth = MARK_SIZE;
  AddImage(mark, game_ui::Sprite("logo"));
  // The game's name is its brand: the same in every language.
  engine::Label* name = AddLabel(row, "Name", "Nonogram", 104, true, palette::INK, engine::TextAnchor::MiddleLeft);
  // Undoes the stretch from AddLabel so that the row can place the name; the width of 10 is
  // replaced by the preferred one.
  name->node()->rect = engine::LayoutRect();
  name->node()->rect.sizeDelta = {10, 150};
  Node* tagline = Place(logo, "Subtitle", {0.5f, 1}, {0, TAGLINE_Y}, {980, 64});
  game_ui::Translate(AddLabel(tagline, "Label", "Paintings, one square at a time", 44, false, palette::INK_2),
                     "menu-subtitle");

  auto* animator = logo->AddComponent<engine::Animator>();
  // Two states switched by the bool "Visible", which the holder of the animator sets. False only
  // dims the logo to LOGO_BEHIND_PANEL; it never fades out completely.
  animator->AddState("Shown", LOGO_FADE).Alpha(group, 1.f);
  animator->AddState("Behind", LOGO_FADE).Alpha(group, LOGO_BEHIND_PANEL, engine::Ease::OutCubic);
  animator->AddTransition("Shown", "Behind").WhenBool("Visible", false);
  animator->AddTransition("Behind", "Shown").WhenBool("Visible", true);
  return animator;
}

engine::Button* LinkButton(Node* card, const char* name, float x, std::string_view id, const std::string& english) {
  engine::Button* link = game_ui::PillButton(card, name, {0.5f, 1}, {x, -1112}, {400, 110},
                                             game_ui::PillKind::Text, english);
  engine::Label* caption = game_ui::Translate(game_ui::Caption(link), id);
  // The link is 400 wide and its text varies with the language, so a long translation shrinks from
  // 44 down to 32 at the least.
  caption->bestFit = true;
  caption->bestFitMinSize = 32;
  return link;
}

ConsentManager* BuildConsentPanel(Node* canvas) {
  Node* panel = Node::Create("Consent", canvas);
  // Hidden while it is put together and wired; the scene opens with the logo alone.
  panel->SetActive(false);
  panel->rect.Stretch();
  auto* group = panel->AddComponent<engine::FadeGroup>();

  Node* card = Place(panel, "Card", {0.5f, 0.5f}, {0, CARD_Y}, CARD_SIZE);
  // The card takes its presses: nothing below it is there to be touched.
  AddImage(card, nullptr, Color::Clear(), true);
  // Same art, borders and insets as game_ui::PopupCard, built by hand because this card lies in
  // the scene's canvas without a popup root or dim.
  game_ui::ShapedPicture(card, "Panel", game_ui::Sliced("panel-popup", 260, 224, 260, 296), {113, 77, 113, 149});

  Node* disc = Place(card, "Icon", {0.5f, 1}, {0, -153}, {176, 176});
  AddImage(disc, game_ui::Sprite("shape-circle"), palette::TEAL_WASH);
  game_ui::AddIcon(disc, "Shield", "icon-privacy", 104, palette::TEAL);

  Node* title = Place(card, "Title", {0.5f, 1}, {0, -322}, {860, 90});
  game_ui::Translate(AddLabel(title, "Text", "Personalised adverts?", 64, true, palette::INK),
                     TranslationIds::GDPR_TITLE1);
  Node* body = Place(card, "Body", {0.5f, 1}, {0, -505}, {840, 250});
  engine::Label* bodyText = AddLabel(body, "Text",
                                     "Adverts keep the game free. May our partners use this device\u2019s data to show "
                                     "adverts that suit you? You can play either way.",
                                     44, false, palette::INK_2);
  // AddLabel turns wrapping off, and this text needs several lines in its width of 840.
  bodyText->wrap = true;
  bodyText->lineSpacing = 1.03f;
  game_ui::Translate(bodyText, TranslationIds::GDPR_TITLE2);

  // Rows are placed by their centres below the card's top edge. Accept covers 679 to 833 and
  // Decline 866 to 1020, which leaves 33 between them; a taller button needs the rows below moved.
  engine::Button* accept = game_ui::PillButton(card, "Accept", {0.5f, 1}, {0, -756}, {838, 154},
                                               game_ui::PillKind::Primary, "Accept");
  engine::Button* decline = game_ui::PillButton(card, "Decline", {0.5f, 1}, {0, -943}, {838, 154},
                                                game_ui::PillKind::Secondary, "Decline");
  game_ui::Translate(game_ui::Caption(accept), TranslationIds::GDPR_ACCEPT);
  game_ui::Translate(game_ui::Caption(decline), TranslationIds::GDPR_REJECT);
  engine::Button* terms = LinkButton(card, "Terms", -207, TranslationIds::GDPR_TERMS, "Terms of service");
  engine::Button* privacy = LinkButton(card, "Privacy", 233, TranslationIds::GDPR_POLICY, "Privacy policy");
  // Shares the links' height of -1112. The links cover -407 to -7 and 33 to 433 across, and the
  // line at 7 stands in the gap between them.
  Node* divider = Place(card, "Divider", {0.5f, 1}, {7, -1112}, {3, 50});
  AddImage(divider, nullptr, palette::LINE);

  auto* screen = card->AddComponent<ConsentScreen>();
  // Both addresses are read once, while the scene is built; a setting changed later does not reach
  // this screen.
  screen->TermsAndServiceLink = ServiceSettings::Get(ServiceSettings::TERMS_URL);
  screen->PrivacyPolicyLink = ServiceSettings::Get(ServiceSettings::PRIVACY_URL);
  // The handlers hold this reference instead of the bare pointer and test it on each press, so a
  // press after the screen is gone does nothing.
  engine::Ref<ConsentScreen> ref(screen);
  accept->onClick.Add([ref] {
    if (auto* s = ref.Get()) s->OnClick_Accept();
  });
  decline->onClick.Add([ref] {
    if (auto* s = ref.Get()) s->OnClick_Reject();
  });
  terms->onClick.Add([ref] {
    if (auto* s = ref.Get()) s->OnClick_TermsAndService();
  });
  privacy->onClick.Add([ref] {
    if (auto* s = ref.Get()) s->OnClick_PrivacyPolicy();
  });

  // The manager sits on the panel and the screen on the card inside it. It gets the panel's fade
  // group, which covers the card with everything on it.
  auto* manager = panel->AddComponent<ConsentManager>();
  manager->consentScreen = screen;
  manager->consentScreenGroup = group;
  return manager;
}

}  // namespace

void Build() {
  // The tuning values follow every configuration load, from the first one.
  RemoteConfig::Init();

  Node* canvasNode = Node::Create("Canvas");
  canvasNode->AddComponent<engine::Canvas>();
  Node* paper = Node::Create("Paper", canvasNode);
  paper->rect.Stretch();
  AddImage(paper, board_art::PaperBackground());

  // Created after the paper and before the consent panel, in the order in which they lie over one
  // another.
  engine::Animator* logo = BuildLogo(canvasNode);
  ConsentManager* consent = BuildConsentPanel(canvasNode);

  Node* introNode = Node::Create("Intro");
  auto* intro = introNode->AddComponent<Intro>();
  intro->logoAnimator = logo;
  intro->consentManager = consent;
  // Intro gets sign-in as a function and so need not know the achievements service; its finish
  // callback is passed straight on.
  intro->signIn = [](std::function<void(bool)> onFinish) { AchievementsInterface::Init(std::move(onFinish)); };
}

// Must match what Build shows: "UI/logo" is the path game_ui::Sprite("logo") resolves to, and the
// size is the mark's.
engine::SdlPlatform::FirstFrame FirstFrame() {
  engine::SdlPlatform::FirstFrame frame;
  frame.bottom = board_palette::PAPER_BOTTOM;
  frame.top = board_palette::PAPER_TOP;
  frame.picture = engine::Resources::LoadTexture("UI/logo");  // the intro's own, from the cache
  frame.reference = {engine::REFERENCE_WIDTH, engine::REFERENCE_HEIGHT};
  // The centre is measured from the top middle. On a screen 1080 wide the mark's centre is 540 -
  // 296 = 244 from the left and 345 below the top.
  frame.anchor = {0.5f, 1};
  frame.centre = MARK_CENTRE;
  frame.size = {MARK_SIZE, MARK_SIZE};
  return frame;
}

// Build is handed over uncalled, so this has to run before the scene is asked for by name.
void Register() { engine::SceneManager::Register(SCENE_NAME, Build); }

}  // namespace intro_scene
