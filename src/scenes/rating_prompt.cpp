/*
 * Builds the popup as a tree of nodes and wires its two buttons to a RatingScreen component on the
 * popup's root. The root stays inactive while it is filled, and wakes once the component has its
 * fade group and the buttons have their handlers. Last, the screen is given the end-of-game event
 * and the main panel's enable event, which drive its counting and its moment to show.
 */
#include "scenes/rating_prompt.h"

#include "core/level_manager.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "localization/translation_ids.h"
#include "scenes/game_ui_kit.h"
#include "services/rating_screen.h"
#include "ui/canvas_transition_animator.h"

namespace rating_prompt {

namespace {

using engine::Color;
using engine::Node;
using game_ui::AddImage;
using game_ui::AddLabel;
using game_ui::Place;
namespace palette = game_ui::palette;

constexpr Color WOOD = Color::Hex(0xB8925F);
constexpr Color WOOD_EDGE = Color::Hex(0x9C7748);

// Centred squares stacked back to front, each leaving a border of the one behind: 244 in 252
// leaves a 4 unit edge, 204 in 244 leaves 20 units of wood, and 150 in 204 leaves 27 units of mat.
void FramedPicture(Node* card) {
  Node* frame = Place(card, "Picture", {0.5f, 1}, {0, -200}, {252, 252});
  AddImage(frame, nullptr, WOOD_EDGE);
  Node* wood = Place(frame, "Wood", {0.5f, 0.5f}, {0, 0}, {244, 244});
  AddImage(wood, nullptr, WOOD);
  Node* mat = Place(frame, "Mat", {0.5f, 0.5f}, {0, 0}, {204, 204});
  AddImage(mat, nullptr, palette::SURFACE);
  Node* painting = Place(frame, "Painting", {0.5f, 0.5f}, {0, 0}, {150, 150});
  AddImage(painting, game_ui::Sprite("logo"));
}

}  // namespace

RatingScreen* Mount(Node* canvas, CanvasTransitionAnimator* mainPanel) {
  Node* root = Node::Create("RatingScreen", canvas);
  root->SetActive(false);
  root->AddComponent<engine::Canvas>()->sortOrder = game_ui::POPUP_SORT_ORDER;
  root->rect.Stretch();
  auto* group = root->AddComponent<engine::FadeGroup>();
  Node* dim = Node::Create("Dim", root);
  dim->rect.Stretch();
  // The dim layer takes presses itself, so they don't reach the menu under the popup.
  AddImage(dim, nullptr, palette::DIM.WithAlpha(0.6f), true);

  Node* card = game_ui::PopupCard(root, {960, 1145}, {0, 30}, /*takesPresses=*/true);
  FramedPicture(card);
  Node* title = Place(card, "Title", {0.5f, 1}, {0, -394}, {860, 90});
  game_ui::Translate(AddLabel(title, "Text", "Enjoying the paintings?", 64, true, palette::INK), TranslationIds::RATE_TITLE);
  Node* body = Place(card, "Body", {0.5f, 1}, {0, -518}, {820, 130});
  engine::Label* bodyText = AddLabel(body, "Text",
                                     "A rating helps other puzzle lovers find the game. It only takes a moment.", 44,
                                     false, palette::INK_2);
  bodyText->wrap = true;
  bodyText->lineSpacing = 1.03f;
  game_ui::Translate(bodyText, TranslationIds::RATE_BODY);

  // Five stars: decoration, they take no presses.
  Node* stars = Place(card, "Stars", {0.5f, 1}, {0, -680}, {620, 112});
  for (int i = 0; i < 5; ++i) {
    // Offsets run from -248 to 248 in steps of 124, which leaves 12 units between stars 112 wide.
    Node* star = Place(stars, "Star", {0.5f, 0.5f}, {(i - 2) * 124.0f, 0}, {112, 112});
    AddImage(star, game_ui::Sprite("star-gold"));
  }

  engine::Button* rate = game_ui::PillButton(card, "RateButton", {0.5f, 1}, {0, -860}, {838, 154},
                                             game_ui::PillKind::Primary, "Rate now", "icon-star-filled");
  engine::Button* later =
      game_ui::PillButton(card, "LaterButton", {0.5f, 1}, {0, -1030}, {400, 110}, game_ui::PillKind::Text, "Later");
  game_ui::Translate(game_ui::Caption(rate), TranslationIds::RATE_YES);
  game_ui::Translate(game_ui::Caption(later), TranslationIds::RATE_MAYBE);

  auto* screen = root->AddComponent<RatingScreen>();
  screen->group = group;
  // The handlers hold a Ref and test it at each press, so a press after the screen is gone does
  // nothing.
  engine::Ref<RatingScreen> ref(screen);
  rate->onClick.Add([ref] {
    if (auto* s = ref.Get()) s->OnClicked_RateUs();
  });
  later->onClick.Add([ref] {
    if (auto* s = ref.Get()) s->OnClicked_Exit();
  });
  root->SetActive(true);
  // `mainPanel` is dereferenced here, so it must not be null.
  screen->CountPlays(LevelManager::onEndGame, mainPanel->onEnable);
  return screen;
}

}  // namespace rating_prompt
