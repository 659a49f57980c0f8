// Looks at a popup over the game screen as the player would see it: the
// board below dimmed, the card on top, after the opening motion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/game_manager.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_draw_pass.h"
#include "scenes/board_templates.h"
#include "ui/close_button_popup_screen.h"
#include "ui/popup_transition.h"

using engine::Color;
using engine::Node;
using engine::Vector2;

namespace {

// The test tells dim and card apart by colour: DIM is both painted by the template and used to
// work out the expected pixel, so the two can't drift apart.
constexpr Color INK = Color::Hex(0x272838);
constexpr Color INK_2 = Color::Hex(0x5D5A66);
constexpr Color TEAL = Color::Hex(0x1F6B66);
// Compared with but never painted here: the card's picture has to bring this colour itself.
constexpr Color SURFACE = Color::Hex(0xFFFCF7);
constexpr Color RED_TINT = Color::Hex(0xF9DDD8);
constexpr Color DIM = Color::Hex(0x181620);

// A nine-sliced picture of UI/: the picture is larger than the visible shape
// by its shadow inset, so it is placed that much outside the node's rect.
engine::Image* Sliced(Node* shape, const char* picture, float l, float t, float r, float b, float il, float it,
                      float ir, float ib) {
  Node* n = Node::Create("Picture", shape);
  // Stretch gets its insets as left, bottom, right, top, while the borders and insets of this
  // function come as left, top, right, bottom. Negative insets push the edges outwards.
  n->rect.Stretch(-il, -ib, -ir, -it);
  auto sprite = engine::Sprite::FromTexture(engine::Resources::LoadTexture(picture));
  // The borders are measured on the whole picture, shadow included: of the popup panel's 260 px at
  // the left, 113 lie outside the visible card and 147 inside it.
  sprite->borderLeft = l;
  sprite->borderTop = t;
  sprite->borderRight = r;
  sprite->borderBottom = b;
  auto* image = n->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->type = engine::Image::Type::Sliced;
  // The picture spills over its shape by the shadow, so it must not take pointer hits; the owner
  // of the shape has its own hit area.
  image->raycastTarget = false;
  return image;
}

engine::Label* Text(Node* parent, const std::string& text, float size, bool bold, Color color, Vector2 at,
                    Vector2 box) {
  Node* n = Node::Create("Label", parent);
  // Anchor and pivot are both the top centre, so a negative y moves down from the parent's top
  // edge: the title at -300 with a height of 84 fills 300 to 384 below it.
  n->rect.Place({0.5f, 1}, at, box, {0.5f, 1});
  auto* label = n->AddComponent<engine::Label>();
  label->text = text;
  label->fontSize = size;
  label->bold = bold;
  label->color = color;
  label->alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

engine::Button* PillButton(Node* card, const char* name, bool primary, float top, const std::string& text) {
  Node* n = Node::Create(name, card);
  n->rect.Place({0.5f, 1}, {0, top}, {840, 152}, {0.5f, 1});
  if (primary)
    Sliced(n, "UI/button-primary", 145, 100, 145, 128, 38, 24, 38, 52);
  else
    Sliced(n, "UI/button-secondary", 140, 101, 140, 121, 35, 25, 35, 45);
  auto* hit = n->AddComponent<engine::Image>();
  // With alpha 0 this image paints nothing; it gives the button a hit area of exactly 840 × 152,
  // without the shadow around the picture.
  hit->color = Color{1, 1, 1, 0};
  Text(n, text, 44, true, primary ? Color::White() : INK, {0, 0}, {800, 152});
  return n->AddComponent<engine::Button>();
}

// What a popup template of the game looks like: its own canvas on top, the
// dim, and a card with a title, a line of text and three choices.
engine::Template<CloseButtonPopupScreen> ExamplePopup() {
  return engine::Template<CloseButtonPopupScreen>([](Node* parent) {
    Node* root = Node::Create("ExamplePopup", parent);
    // The tree is put together switched off and switched on at the very end, so that closeButton
    // is already set when the components come alive.
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortOrder = 10;

    Node* dimNode = Node::Create("Dim", root);
    dimNode->rect.Stretch();
    auto* dim = dimNode->AddComponent<engine::Image>();
    dim->color = DIM.WithAlpha(0.6f);

    // Created after the dim, so it lies over it; in the other order the card would be dimmed too
    // and the surface check in the test would fail.
    Node* card = Node::Create("Card", root);
    card->rect.Place({0.5f, 0.5f}, {0, 0}, {960, 1124});
    auto* cardGroup = card->AddComponent<engine::FadeGroup>();
    Sliced(card, "UI/panel-popup", 260, 224, 260, 296, 113, 77, 113, 149);

    Node* disc = Node::Create("Disc", card);
    disc->rect.Place({0.5f, 1}, {0, -72}, {200, 200}, {0.5f, 1});
    auto* discImage = disc->AddComponent<engine::Image>();
    discImage->sprite = engine::Sprite::FromTexture(engine::Resources::LoadTexture("UI/shape-circle"));
    discImage->color = RED_TINT;
    Node* heart = Node::Create("Heart", disc);
    heart->rect.Place({0.5f, 0.5f}, {0, 0}, {120, 120});
    heart->AddComponent<engine::Image>()->sprite =
        engine::Sprite::FromTexture(engine::Resources::LoadTexture("UI/heart-broken"));

    Text(card, "Out of lives", 64, true, INK, {0, -300}, {860, 84});
    Text(card, "Watch a short video to get one heart back and keep your progress.", 44, false, INK_2,
         {0, -396}, {820, 130});
    // Tops and heights have to fit together by hand: the first button ends at 560 + 152 = 712, the
    // second runs from 736 to 888, and the menu from 924 to 1056 of the card's 1124.
    PillButton(card, "Primary", true, -560, "Watch a video to continue");
    PillButton(card, "Secondary", false, -736, "Restart");
    Node* menu = Node::Create("Menu", card);
    menu->rect.Place({0.5f, 1}, {0, -924}, {400, 132}, {0.5f, 1});
    auto* menuHit = menu->AddComponent<engine::Image>();
    menuHit->color = Color{1, 1, 1, 0};
    Text(menu, "Menu", 44, true, TEAL, {0, 0}, {400, 132});
    auto* menuButton = menu->AddComponent<engine::Button>();

    root->AddComponent<PopupTransition>(dim, card, cardGroup);
    auto* popup = root->AddComponent<CloseButtonPopupScreen>();
    // The plain text button, not one of the two pills, is what closes this popup.
    popup->closeButton = menuButton;
    root->SetActive(true);
    return popup;
  });
}

Color Pixel(const engine::Texture& shot, Vector2 screenPoint) {
  // Fractions are cut off, not rounded, and y counts upwards: the point at 1880 is above the card.
  return shot.GetPixel(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
}

TEST(PopupScreenshot, APopupOverTheDimmedGameScreen) {
  engine::FrameLoop::InitForTests();
  engine::PointerInput::Reset();
  engine::UiDrawPass::Reset();
  engine::HeadlessPlatform platform;
  // Leaves the frame loop before the platform goes, however the test ends.
  struct LoopReset {
    // Locals are destroyed in reverse order, so this guard has to stay declared after the
    // platform. It also runs when an ASSERT leaves the test early, and it puts the game state back
    // for the next test.
    ~LoopReset() {
      engine::FrameLoop::InitForTests();
      GameManager::SetGameState(GameState::NoGame);
    }
  } reset;
  ASSERT_TRUE(platform.Valid());
  engine::FrameLoop::Init(&platform);
  GameManager::SetGameState(GameState::Playing);

  board_templates::BuildBoardScreen();
  // The board has to be drawn once before its pixels can be read; this picture is the reference
  // for both later comparisons.
  engine::FrameLoop::RunFrame();
  auto before = platform.GetRenderer().ReadPixels();
  ASSERT_TRUE(before);

  auto* popup = PopupScreen::Instantiate(ExamplePopup());
  ASSERT_NE(popup, nullptr);
  // No frame has run since the popup was created: the pause comes with the creation itself.
  EXPECT_EQ(GameManager::GameState(), GameState::Paused);
  const char* dir = std::getenv("NONOGRAM_SCREENSHOT_DIR");
  // An unset and an empty variable are treated alike: both lead to the test_output folder of the
  // build.
  const std::filesystem::path folder =
      dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(NONOGRAM_BINARY_DIR) / "test_output";
  std::filesystem::create_directories(folder);
  engine::FrameLoop::RunSeconds(0.08f);  // a third of the way in
  EXPECT_TRUE(platform.GetRenderer().SaveScreenshot((folder / "popup_opening.png").string()));
  // With the first 0.08 s this makes 0.4 s. As 0.08 s is a third of the motion, it is over after
  // about 0.24 s and the picture shows the popup at rest.
  engine::FrameLoop::RunSeconds(0.32f);
  auto shot = platform.GetRenderer().ReadPixels();
  ASSERT_TRUE(shot);
  const std::filesystem::path path = folder / "popup_over_dimmed_screen.png";
  EXPECT_TRUE(platform.GetRenderer().SaveScreenshot(path.string()));
  std::cout << "screenshot: " << path.string() << "\n";

  // Above the card the game shows through, dimmed by #181620 at 60 %.
  const Vector2 corner{40, 1880};
  const Color under = Pixel(*before, corner), dimmed = Pixel(*shot, corner);
  // 40 % of the board's colour and 60 % of DIM: a red of 1.0 would become 0.4 + 0.6 × 24/255,
  // about 0.46. The tolerance of 0.02 is about five steps of an 8-bit channel.
  const Color expected = Color::Lerp(under, DIM, 0.6f);
  EXPECT_NEAR(dimmed.r, expected.r, 0.02f);
  EXPECT_NEAR(dimmed.g, expected.g, 0.02f);
  EXPECT_NEAR(dimmed.b, expected.b, 0.02f);
  // The card itself is surface, undimmed.
  const Color card = Pixel(*shot, {160, 1150});
  EXPECT_NEAR(card.r, SURFACE.r, 0.02f);
  EXPECT_NEAR(card.g, SURFACE.g, 0.02f);
  EXPECT_NEAR(card.b, SURFACE.b, 0.02f);

  // The text button closes it: the game plays again, the popup goes after its motion.
  engine::Ref<Node> node = popup->node();
  // The reference to the node was taken before this press because the popup pointer can't be used
  // once the node is gone. The state changes within the press, while the node lives on until the
  // closing motion ends.
  popup->closeButton->Press();
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  engine::FrameLoop::RunSeconds(0.3f);
  EXPECT_FALSE(node);
  // One more frame draws the screen without the popup before it is read.
  engine::FrameLoop::RunFrame();
  auto after = platform.GetRenderer().ReadPixels();
  // Compared exactly, without a tolerance: a rest of the dim, however faint, would show.
  EXPECT_EQ(Pixel(*after, corner), under);
}

}  // namespace
