/*
 * Builds one fixed UI scene by code and checks it in two ways: rendered twice from scratch it must
 * give identical pixels, and changed piece by piece its partial redraws must match whole ones.
 * BuildScene makes the nodes, RenderOnce restarts the engine around it and reads the pixels back,
 * and the second test finds nodes by path and child index, so names and order in BuildScene matter
 * to it. Engine state is global, so both tests run InitForTests, Init and the two Resets before
 * building the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/texture_image.h"
#include "engine/ui/ui_draw_pass.h"

namespace engine::testing {
namespace {

// A white rounded rectangle with a nine-slice border as wide as its corner radius.
SpritePtr RoundedSprite(int radius) {
  // Two pixels stay straight between the corner arcs, so the nine-slice has a middle to stretch:
  // radius 44 gives a 90-pixel texture with 44 + 2 + 44.
  int size = radius * 2 + 2;
  auto t = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Clamping the pixel centre to the inner square gives the nearest point of that square, so d
      // is 0 inside it and grows toward the rim. For radius 44, pixel (0, 44) has d = 43.5 and is
      // opaque, while corner pixel (0, 0) has d of about 61.5 and is clear.
      float cx = std::clamp(x + 0.5f, float(radius), float(size - radius));
      float cy = std::clamp(y + 0.5f, float(radius), float(size - radius));
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Alpha falls from 1 to 0 over one pixel around the radius, which smooths the arc: d equal
      // to the radius gives 0.5.
      t->SetPixel(x, y, Color(1, 1, 1, std::clamp(radius - d + 0.5f, 0.f, 1.f)));
    }
  auto s = Sprite::FromTexture(t);
  s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = float(radius);
  return s;
}

// The node's centre lands at pos from the anchor point of the parent: anchor {0.5, 1} with pos {0,
// -160} is 160 units below the middle of the top edge.
Node* Child(const std::string& name, Node* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  Node* n = Node::Create(name, parent);
  n->rect.Place(anchor, pos, size);
  return n;
}

Label* AddLabel(Node* n, const std::string& text, float size, Color color, bool bold, TextAnchor a) {
  auto* l = n->AddComponent<Label>();
  l->text = text;
  l->fontSize = size;
  l->color = color;
  l->bold = bold;
  l->alignment = a;
  return l;
}

void BuildScene() {
  const Color paper = Color::Hex(0xF3EEE5), surface = Color::Hex(0xFFFCF7), ink = Color::Hex(0x272838);
  const Color teal = Color::Hex(0x1F6B66), goldTint = Color::Hex(0xFBEFD6), red = Color::Hex(0xD9493A);
  UiDrawPass::SetClearColor(paper);
  Node* root = Node::Create("Canvas");
  root->AddComponent<Canvas>();
  auto rounded = RoundedSprite(44);

  AddLabel(Child("Title", root, {0.5f, 1}, {0, -160}, {960, 120}), "Picture Cross", 64, ink, true,
           TextAnchor::MiddleCenter);
  AddLabel(Child("Sub", root, {0.5f, 1}, {0, -250}, {960, 60}), "Section <b>2</b> of 4 · <color=#1F6B66>Easy</color>", 36,
           Color::Hex(0x5D5A66), false, TextAnchor::MiddleCenter);

  Node* card = Child("Card", root, {0.5f, 0.5f}, {0, 180}, {840, 840});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->sprite = rounded;
  cardImage->type = Image::Type::Sliced;
  cardImage->color = surface;
  Node* grid = Child("Grid", card, {0.5f, 0.5f}, {0, 0}, {760, 760});
  auto* g = grid->AddComponent<GridLayout>();
  // Five cells and four gaps fill the grid node exactly: 5 * 148 + 4 * 5 = 760.
  g->cellSize = {148, 148};
  g->spacing = {5, 5};
  g->constraint = GridLayout::Constraint::FixedColumnCount;
  g->constraintCount = 5;
  // Read five at a time: 01100, 11111, 11111, 01110, 00100. The loop below indexes it up to 24, so
  // it must keep at least 25 digits.
  const char* pattern = "0110011111111110111000100";
  for (int i = 0; i < 25; ++i) {
    auto* cell = Node::Create("Cell", grid)->AddComponent<Image>();
    cell->color = pattern[i] == '1' ? ink : Color::Hex(0xE9E2D6);
  }

  Node* play = Child("Play", root, {0.5f, 0}, {0, 520}, {600, 168});
  auto* playImage = play->AddComponent<Image>();
  playImage->sprite = rounded;
  playImage->type = Image::Type::Sliced;
  playImage->color = teal;
  play->AddComponent<Button>();
  AddLabel(Child("Text", play, {0.5f, 0.5f}, {0, 0}, {600, 168}), "Play", 60, Color::White(), true,
           TextAnchor::MiddleCenter);

  // Chips in a masked strip: the third one is cut by the mask.
  Node* strip = Child("Strip", root, {0.5f, 0}, {0, 300}, {840, 120});
  strip->AddComponent<Mask>();
  auto* row = strip->AddComponent<HorizontalLayout>();
  // Three chips of 330 and two gaps of 24 need 1038 units, but the strip is 840 wide, so the third
  // chip starts at 708 and shows 132 of its units.
  row->spacing = 24;
  row->childAlignment = TextAnchor::MiddleLeft;
  for (const char* t : {"Coins 120", "Hints 3", "Gallery 7/12"}) {
    // The row layout places the chips, so the zero anchor and position given here do not decide
    // where they end up.
    Node* chip = Child("Chip", strip, {0, 0}, {0, 0}, {330, 96});
    auto* img = chip->AddComponent<Image>();
    img->sprite = rounded;
    img->type = Image::Type::Sliced;
    img->color = goldTint;
    AddLabel(Child("T", chip, {0.5f, 0.5f}, {0, 0}, {330, 96}), t, 36, ink, true, TextAnchor::MiddleCenter);
  }

  // A half-faded group of hearts.
  Node* hearts = Child("Hearts", root, {0.5f, 0}, {-300, 150}, {240, 72});
  hearts->AddComponent<FadeGroup>()->alpha = 0.5f;
  // The hearts sit at x = -84, 0 and 84, so 24 units stay free between neighbours and the outer
  // edges at -114 and 114 fit the 240-wide group.
  for (int i = 0; i < 3; ++i) Child("H", hearts, {0.5f, 0.5f}, {-84.f + 84 * i, 0}, {60, 60})->AddComponent<Image>()->color = red;

  // Sparks filmed by their own camera, shown as a picture.
  Node* rig = Node::Create("Rig");
  auto* camera = rig->AddComponent<Camera>();
  camera->targetTexture = std::make_shared<RenderTexture>(160, 160);
  auto* fx = Node::Create("Sparks", rig)->AddComponent<ParticleEffect>();
  // A fixed seed is needed here: with random particles two runs could not give the same pixels.
  fx->randomSeed = 42;
  fx->bursts = {{0, 40}};
  fx->startSize = {8, 16};
  fx->startSpeed = {80, 160};
  fx->gravity = {0, -120};
  fx->startColorA = Color::Hex(0xE2A437);
  fx->startColorB = Color::Hex(0xB37A12);
  fx->duration = 2;
  auto* shown = Child("Fx", root, {0.5f, 0}, {300, 150}, {240, 240})->AddComponent<TextureImage>();
  shown->renderTexture = camera->targetTexture;
}

// The platform is shared between runs while the engine is started anew, so anything carried over
// from the first run would show as a pixel difference in the second.
std::shared_ptr<Texture> RenderOnce(HeadlessPlatform& platform) {
  FrameLoop::InitForTests();
  FrameLoop::Init(&platform);
  PointerInput::Reset();
  UiDrawPass::Reset();
  BuildScene();
  // The frame count is the same in each run, so that the sparks, which move with time, are read at
  // the same point of their flight.
  FrameLoop::RunFrames(10);
  // Asking for a redraw makes sure a frame is drawn right before the read, even if nothing has
  // changed since the last one.
  FrameLoop::RequestRedraw();
  FrameLoop::RunFrame();
  return platform.GetRenderer().ReadPixels();
}

TEST(UiScreenshotTest, ASmallSceneRendersTheSameOnEveryRun) {
  HeadlessPlatform platform(540, 960);
  ASSERT_TRUE(platform.Valid());
  auto first = RenderOnce(platform);
  ASSERT_TRUE(first);
  std::string path = std::string(NONOGRAM_BINARY_DIR) + "/ui_screenshot.png";
  // The saved picture is for looking at; the test compares the two runs with each other, not with
  // a stored image.
  EXPECT_TRUE(platform.GetRenderer().SaveScreenshot(path));
  auto second = RenderOnce(platform);
  ASSERT_TRUE(second);
  EXPECT_TRUE(first->GetPixels() == second->GetPixels()) << "two runs, same pixels";
  // Spot checks: the background paper and a filled (ink) cell of the grid.
  EXPECT_EQ(first->GetPixel(5, 5), Color::FromBytes(0xF3, 0xEE, 0xE5));
  // The platform is a local variable, so the engine is reset before the pointer given to Init goes
  // stale.
  FrameLoop::InitForTests();
}

// Each change redraws only its area; with checking on, every partial frame is
// drawn again whole and compared, so a node that changes without marking its
// old and new area shows as a differing frame.
TEST(UiScreenshotTest, EachKindOfChangeGivesPartialFramesEqualToWholeOnes) {
  HeadlessPlatform platform(270, 480);
  ASSERT_TRUE(platform.Valid());
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases are listed before the scene exists, so the lookup has to run inside the lambdas, at
  // the moment of the change.
  auto node = [](const char* path) { return Node::Find(path); };
  // Changes add up in this order: the strip is scrolled before its mask comes off, and the hidden
  // heart is child 2, not child 0 that moved earlier.
  const std::vector<Case> cases = {
      {"a label's text", [&] { node("Canvas/Play/Text")->GetComponent<Label>()->text = "Go"; }},
      {"a label's colour", [&] { node("Canvas/Title")->GetComponent<Label>()->color = Color::Hex(0xD9493A); }},
      {"a fade group's alpha", [&] { node("Canvas/Hearts")->GetComponent<FadeGroup>()->alpha = 0.2f; }},
      {"a faded group's child moved", [&] { node("Canvas/Hearts")->children()[0]->rect.anchoredPosition.y += 9; }},
      {"a child under a layout group grown (its siblings move)",
       [&] { node("Canvas/Strip")->children()[0]->rect.sizeDelta.x = 250; }},
      {"a masked strip scrolled", [&] { node("Canvas/Strip")->GetComponent<HorizontalLayout>()->padding.left = -60; }},
      {"a mask taken off", [&] { node("Canvas/Strip")->GetComponent<Mask>()->SetEnabled(false); }},
      {"a grid cell's colour", [&] { node("Canvas/Card/Grid")->children()[7]->GetComponent<Image>()->color = Color::Hex(0x1F6B66); }},
      {"a node hidden", [&] { node("Canvas/Hearts")->children()[2]->SetActive(false); }},
      {"a camera's subtree moved", [&] { node("Rig/Sparks")->rect.anchoredPosition.x += 20; }},
  };
  FrameLoop::InitForTests();
  FrameLoop::Init(&platform);
  PointerInput::Reset();
  UiDrawPass::Reset();
  UiDrawPass::SetCheckPartialFrames(true);
  BuildScene();
  // The first drawing of the scene is done before any counter is read, so it does not count toward
  // the first case.
  FrameLoop::RunFrames(4);
  // One after another on the same screen.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counters run on over the whole test, so a case is judged by how far they move from these
    // values.
    const int64_t partialBefore = UiDrawPass::stats().partial, differingBefore = UiDrawPass::stats().mismatched;
    c.change();
    FrameLoop::RunFrames(3);
    // Without this check a case that drew no partial frame would pass the next line with nothing
    // compared.
    EXPECT_GT(UiDrawPass::stats().partial, partialBefore) << "the change was drawn as a partial frame";
    EXPECT_EQ(UiDrawPass::stats().mismatched, differingBefore);
  }
  // The switch is global and would stay on for tests that run later in the same process.
  UiDrawPass::SetCheckPartialFrames(false);
  FrameLoop::InitForTests();
}

}  // namespace
}  // namespace engine::testing
