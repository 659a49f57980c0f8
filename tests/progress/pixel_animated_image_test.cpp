/*
 * Checks pictures that are composed from layers of pixels, the win reveal that runs on such a
 * picture, and the same flash-to-white fade on an ordinary image. A test writes colours into a
 * layer and marks the picture dirty; the next frame blends the layers bottom up into the final
 * pixels and the result texture. Timed effects are advanced by running frames of 1/60 s, so the
 * expected moments are counted in frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/level.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "progress/pixel_animated_image.h"
#include "progress/result_image.h"

using engine::Color;
using engine::FrameLoop;
using engine::Node;

namespace {

// Compares channel by channel, so a failure names the channel that is off.
void ExpectColor(Color expected, Color actual, float tolerance = 1e-4f) {
  EXPECT_NEAR(expected.r, actual.r, tolerance);
  EXPECT_NEAR(expected.g, actual.g, tolerance);
  EXPECT_NEAR(expected.b, actual.b, tolerance);
  EXPECT_NEAR(expected.a, actual.a, tolerance);
}

// A picture stores bytes: its pixels are the nearest byte to the colour.
void ExpectPixel(Color expected, Color actual) { ExpectColor(expected, actual, 0.5f / 255.f + 1e-6f); }

class PixelAnimatedImageTest : public ::testing::Test {
 protected:
  // The frame loop is shared by all tests, so it is reset before and after each one; otherwise
  // time and running routines could leak into the next.
  void SetUp() override { FrameLoop::InitForTests(); }
  void TearDown() override { FrameLoop::InitForTests(); }

  template <typename T>
  T* Make() {
    return Node::Create("Pixels")->AddComponent<T>();
  }
};

struct CompositeCase {
  Color below, above, expected;
};

TEST(PixelAnimatedImageCompositeTest, OverOperatorWithStraightAlpha) {
  // Colours are not multiplied by their alpha. In the last row 0.3 over nothing gives 0.3 * 0.5 /
  // 0.5 = 0.3 and is not darkened, while nothing over nothing has alpha 0 and must not end in a
  // division by it.
  const std::vector<CompositeCase> cases = {
      {{1, 0, 0, 1}, {1, 1, 1, 0.5f}, {1, 0.5f, 0.5f, 1}},  // half white over red
      {Color::Clear(), Color::Clear(), Color::Clear()},       // nothing over nothing
      {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}},             // opaque hides what is below
      {{0.2f, 0.4f, 0.6f, 0.8f}, {1, 1, 1, 0}, {0.2f, 0.4f, 0.6f, 0.8f}},  // transparent changes nothing
      {Color::Clear(), {0.3f, 0.6f, 0.9f, 0.5f}, {0.3f, 0.6f, 0.9f, 0.5f}},
  };
  for (const auto& c : cases) ExpectColor(c.expected, PixelAnimatedImage::CompositeColor(c.below, c.above));
}

// A layer's index names the pixel of the picture at the unravelled (x, y), with
// y = 0 the bottom row, on a picture that is wider than high.
TEST_F(PixelAnimatedImageTest, LayerIndicesAddressThePictureBottomRowFirst) {
  constexpr int W = 4, H = 3;
  auto* image = Make<PixelAnimatedImage>();
  image->SetImage(W, H);
  auto layer = image->CreatePixelLayer();
  ASSERT_EQ(layer->size(), static_cast<size_t>(W * H));
  for (int i = 0; i < W * H; ++i) {
    // UnravelIndex takes the height before the width. On this 4 by 3 picture index 6 is (2, 1),
    // and flattening gives 2 + 1 * 4 = 6 again.
    const engine::Vector2Int at = PixelAnimatedImage::UnravelIndex(i, H, W);
    EXPECT_EQ(PixelAnimatedImage::FlattenIndex(at.x, at.y, W), i);
    (*layer)[static_cast<size_t>(i)] = {at.x / 10.f, at.y / 10.f, 0.5f, 1};
  }
  // Writing into a layer goes unnoticed by the picture, so without this call the next frame would
  // not compose the new colours.
  image->SetDirty();
  FrameLoop::RunFrame();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
      ExpectPixel({x / 10.f, y / 10.f, 0.5f, 1}, image->resultTexture()->GetPixel(x, y));
    }
}

TEST_F(PixelAnimatedImageTest, WithoutLayersThePictureStaysTransparent) {
  auto* image = Make<PixelAnimatedImage>();
  image->SetImage(4, 3);
  ASSERT_TRUE(image->resultTexture());
  EXPECT_EQ(image->resultTexture()->filterMode, engine::FilterMode::Point);
  FrameLoop::RunFrame();
  EXPECT_EQ(image->finalPixels().size(), 12u);
  for (const Color& c : image->finalPixels()) ExpectColor(Color::Clear(), c);
  ExpectPixel(Color::Clear(), image->resultTexture()->GetPixel(3, 2));
}

TEST_F(PixelAnimatedImageTest, LayersComposeBottomUpIntoThePicture) {
  auto* image = Make<PixelAnimatedImage>();
  image->SetImage(3, 2);
  auto bottom = image->CreatePixelLayer();
  auto top = image->CreatePixelLayer();
  (*bottom)[PixelAnimatedImage::FlattenIndex(2, 1, 3)] = {1, 0, 0, 1};
  (*top)[PixelAnimatedImage::FlattenIndex(2, 1, 3)] = {1, 1, 1, 0.5f};
  (*top)[PixelAnimatedImage::FlattenIndex(0, 0, 3)] = {0, 1, 0, 1};
  image->SetDirty();
  FrameLoop::RunFrame();
  ExpectPixel({1, 0.5f, 0.5f, 1}, image->resultTexture()->GetPixel(2, 1));
  ExpectPixel({0, 1, 0, 1}, image->resultTexture()->GetPixel(0, 0));
  ExpectPixel(Color::Clear(), image->resultTexture()->GetPixel(1, 0));

  // No SetDirty follows: removing a layer marks the picture by itself, and the next frame shows
  // what lay below.
  image->DisposePixelLayer(top);
  FrameLoop::RunFrame();
  ExpectPixel({1, 0, 0, 1}, image->resultTexture()->GetPixel(2, 1));
  ExpectPixel(Color::Clear(), image->resultTexture()->GetPixel(0, 0));
}

TEST_F(PixelAnimatedImageTest, ComposesAtMostOncePerFrameWhateverWroteToIt) {
  auto* image = Make<PixelAnimatedImage>();
  image->SetImage(5, 5);
  auto a = image->CreatePixelLayer();
  auto b = image->CreatePixelLayer();
  // Uses up the composition that setting up the picture and its layers asked for, so the count
  // taken next is a steady starting point.
  FrameLoop::RunFrame();
  const int before = image->ComposeCount();
  for (int i = 0; i < 10; ++i) {
    (*a)[static_cast<size_t>(i)] = Color::White();
    image->SetDirty();
    (*b)[static_cast<size_t>(i)] = {0, 0, 0, 0.5f};
    image->SetDirty();
  }
  EXPECT_EQ(image->ComposeCount(), before) << "writes only mark the picture";
  FrameLoop::RunFrame();
  EXPECT_EQ(image->ComposeCount(), before + 1);
  FrameLoop::RunFrame();
  EXPECT_EQ(image->ComposeCount(), before + 1) << "an untouched picture is not composed again";
  EXPECT_FALSE(image->isDirty());
}

TEST_F(PixelAnimatedImageTest, ALayerOfAnotherSizeIsLeftOut) {
  auto* image = Make<PixelAnimatedImage>();
  image->SetImage(2, 2);
  auto old = image->CreatePixelLayer();
  std::fill(old->begin(), old->end(), Color::White());
  // The old layer keeps its 4 pixels while the picture now has 9, so blending it in would read
  // past its end.
  image->SetImage(3, 3);  // layers stay; this one no longer fits
  auto fresh = image->CreatePixelLayer();
  (*fresh)[0] = {0, 0, 1, 1};
  image->SetDirty();
  FrameLoop::RunFrame();
  ExpectColor({0, 0, 1, 1}, image->finalPixels()[0]);
  ExpectColor(Color::Clear(), image->finalPixels()[8]);
}

// --- the win reveal --------------------------------------------------------

Level GradientLevel(int w, int h) {
  // The list is filled row by row from y = 0, while Level::pixels is read as [x][y] further down.
  // Each colour holds its own coordinates, so swapped axes would show up.
  std::vector<Color> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back({x / 10.f, y / 10.f, 0.5f, 0});
  return Level(w, h, px);
}

TEST(ResultImageFadeTest, CellFlashesWhiteBeforeTakingItsColour) {
  const Color teal{0, 0.4f, 0.4f, 1};
  // The first half goes from clear to white and the second from white to the colour. At 0.25 all
  // channels are halfway, 0.5; at 0.75 green is (1 + 0.4) / 2 = 0.7.
  ExpectColor(Color::Clear(), ResultImage::GetPixelColor(teal, 0));
  ExpectColor({0.5f, 0.5f, 0.5f, 0.5f}, ResultImage::GetPixelColor(teal, 0.25f));
  ExpectColor(Color::White(), ResultImage::GetPixelColor(teal, 0.5f));
  ExpectColor({0.5f, 0.7f, 0.7f, 1}, ResultImage::GetPixelColor(teal, 0.75f));
  ExpectColor(teal, ResultImage::GetPixelColor(teal, 1));
}

TEST_F(PixelAnimatedImageTest, RevealSpreadsInRingsAndLastsItsTime) {
  auto* image = Make<ResultImage>();
  const Level level = GradientLevel(10, 10);
  FrameLoop::RunFrame();  // a frame's time, as when the last guess arrives
  engine::RoutineHandle reveal = image->ShowResult(level, {3, 4});
  ASSERT_TRUE(image->pixels());
  // Reads the reveal's own layer, stored row by row, and not the composed picture.
  auto at = [&](int x, int y) { return (*image->pixels())[static_cast<size_t>(x + y * 10)]; };
  EXPECT_GT(at(3, 4).a, 0.f) << "the centre starts at once";
  EXPECT_EQ(at(4, 5).a, 0.f);

  // Rings are squares around the centre (3, 4): the diagonal neighbour (4, 5) is in ring 1, which
  // starts at 0.075 s, while (5, 4), (1, 2) and (1, 6) are in ring 2. At 8/60 = 0.133 s only ring
  // 1 is under way.
  FrameLoop::RunFrames(7);  // 8/60 s: ring 1 has started, ring 2 not yet (0.15 s)
  EXPECT_GT(at(4, 5).a, 0.f);
  EXPECT_EQ(at(5, 4).a, 0.f);
  EXPECT_EQ(at(1, 2).a, 0.f);
  FrameLoop::RunFrames(3);  // 11/60 s
  EXPECT_GT(at(5, 4).a, 0.f);
  EXPECT_GT(at(1, 6).a, 0.f);

  // T = 0.075 * max(7, 3, 6, 4) + 0.5 = 1.025 s.
  FrameLoop::RunFrames(49);  // 60/60 s
  // The 7 in the formula is 10 - 3 and the 6 is 10 - 4, measured from the centre to the far edges.
  // One second is still short of 1.025 s, and 64/60 = 1.067 s is past it.
  EXPECT_TRUE(reveal.Running());
  FrameLoop::RunFrames(4);  // 64/60 s
  EXPECT_TRUE(reveal.Done());
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) ExpectColor(level.pixels[x][y], at(x, y));
  ExpectPixel(level.pixels[9][0], image->resultTexture()->GetPixel(9, 0));
  ExpectPixel(level.pixels[0][9], image->resultTexture()->GetPixel(0, 9));
}

TEST_F(PixelAnimatedImageTest, ClearImageEmptiesTheRevealAndDoesNothingBeforeOne) {
  auto* image = Make<ResultImage>();
  // No reveal has run, so there is no layer to empty, and the call must neither create one nor ask
  // for a composition.
  image->ClearImage();
  EXPECT_FALSE(image->pixels());
  EXPECT_FALSE(image->isDirty());

  const Level level = GradientLevel(4, 4);
  FrameLoop::RunFrame();
  image->ShowResult(level, {0, 0});
  // Longer than this reveal, which takes 0.075 * 4 + 0.5 = 0.8 s from the corner, so the layer is
  // fully coloured before it is cleared.
  FrameLoop::RunSeconds(2);
  image->ClearImage();
  FrameLoop::RunFrame();
  for (const Color& c : image->finalPixels()) ExpectColor(Color::Clear(), c);
  EXPECT_EQ(image->overridePixels().size(), 1u) << "the layer stays for the next reveal";
}

}  // namespace

// --- the same fade on an ordinary picture ---------------------------------

#include "engine/ui/image.h"
#include "progress/result_image_pixel_animation.h"

namespace {

TEST_F(PixelAnimatedImageTest, ShownPictureFlashesWhiteThenSettlesOnItsOpaqueColour) {
  Node* n = Node::Create("Shown");
  // Hidden before the fade is added, so that the fade starts with the SetActive(true) below and
  // not while the test is still setting up.
  n->SetActive(false);
  auto* picture = n->AddComponent<engine::Image>();
  picture->color = {0.2f, 0.4f, 0.6f, 0.3f};
  auto* fade = n->AddComponent<ResultImagePixelAnimation>();
  FrameLoop::RunFrame();
  n->SetActive(true);  // first step: 1/60 s of 0.4 s
  // Showing the node already takes the first step: 1/60 of 0.4 s is 1/24 of the way, an alpha of
  // about 0.08.
  EXPECT_LT(picture->color.a, 0.2f);
  FrameLoop::RunFrames(11);  // 0.2 s: white
  ExpectColor(Color::White(), picture->color, 1e-3f);
  // 25 steps make 0.417 s, just past the end. The picture settles at alpha 1 although its own
  // alpha was 0.3.
  FrameLoop::RunFrames(13);
  ExpectColor({0.2f, 0.4f, 0.6f, 1}, picture->color);

  // Hidden half-way, the picture keeps its own colour for the next show.
  n->SetActive(false);
  n->SetActive(true);
  // Six steps make 0.1 s, a quarter of the way, so the picture is hidden in the middle of its
  // flash. Hiding must put the settled colour back, or the next show would take the half-faded one
  // for the picture's own.
  FrameLoop::RunFrames(5);
  n->SetActive(false);
  ExpectColor({0.2f, 0.4f, 0.6f, 1}, picture->color);
  (void)fade;
}

}  // namespace
