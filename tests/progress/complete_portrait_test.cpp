// The painting of the completion screen: solved quadrants at once, the ring
// reveal of a new quadrant, and the noise-ordered emergence of the painting.
#include "progress/complete_portrait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/texture_image.h"

namespace {

using engine::Color;
using engine::FrameLoop;
using engine::Node;

// A picture whose every pixel has its own colour, with alpha 0 in places
// (solution squares), which the portrait must show opaque.
engine::TexturePtr Picture(int w, int h) {
  // Red follows x and green follows y, so a cell copied from the wrong place shows up: in an 8 by
  // 8 picture, pixel (3, 2) is (0.375, 0.25, 0.5). Alpha is 0 wherever x + y divides by 3, as at
  // (0, 0) and (1, 2).
  auto t = std::make_shared<engine::Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->SetPixel(x, y, {static_cast<float>(x) / w, static_cast<float>(y) / h, 0.5f, (x + y) % 3 == 0 ? 0.f : 1.f});
  return t;
}

// Fixture with a portrait node and a child image for the full painting, linked by hand through
// highResImage. The engine is set up afresh before and after each test, so the two raw pointers
// are good only within one test.
class CompletePortraitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    Node* n = Node::Create("Portrait");
    n->AddComponent<engine::TextureImage>();
    Node* high = Node::Create("HighRes", n);
    highRes = high->AddComponent<engine::TextureImage>();
    portrait = n->AddComponent<CompletePortrait>();
    portrait->highResImage = highRes;
  }
  void TearDown() override { FrameLoop::InitForTests(); }

  // Cells lie row by row from the bottom, so in a layer 4 wide (2, 1) is index 6. The layer is
  // fetched anew on each call because SetImage replaces it; there is no range check, and SetImage
  // or SetPortrait must have run before.
  Color Cell(int x, int y) const { return (*portrait->pixels())[static_cast<size_t>(x + y * portrait->Width())]; }

  engine::TextureImage* highRes = nullptr;
  CompletePortrait* portrait = nullptr;
};

// Coordinates are local to the quadrant, and the ring is the larger of the two distances from the
// centre corner. In the lower left (5, 7) is 10 - 5 = 5 and 10 - 7 = 3 away, so ring 5. On the
// right x counts from 0, so (9, 3) in the upper right is ring 9. All and None put every cell in
// ring 0.
TEST(CompletePortraitRules, RingsCountFromTheCornerAtThePaintingsCentre) {
  struct Case {
    int x, y;
    PortraitSection section;
    int ring;
  };
  // A 10 by 10 block: the corner cell at the centre is ring 1 (0 for the upper right).
  const Case cases[] = {
      {9, 9, PortraitSection::LowerLeft, 1},   {0, 0, PortraitSection::LowerLeft, 10},
      {9, 0, PortraitSection::LowerLeft, 10},  {5, 7, PortraitSection::LowerLeft, 5},
      {9, 0, PortraitSection::UpperLeft, 1},   {0, 9, PortraitSection::UpperLeft, 10},
      {0, 0, PortraitSection::UpperRight, 0},  {9, 3, PortraitSection::UpperRight, 9},
      {0, 9, PortraitSection::LowerRight, 1},  {9, 9, PortraitSection::LowerRight, 9},
      {4, 4, PortraitSection::All, 0},         {4, 4, PortraitSection::None, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompletePortrait::GetLayerIndex(c.x, c.y, 10, 10, c.section), c.ring)
        << c.x << "," << c.y << " section " << static_cast<int>(c.section);
}

TEST(CompletePortraitRules, ACellFadesInThroughWhite) {
  const Color red{0.8f, 0.1f, 0.1f, 1};
  struct Case {
    float t;
    Color expected;
  };
  // The first half goes from clear to white, all four channels together, so 0.25 gives 0.5 in
  // each. The second half goes from white to the colour: at 0.75 red is (1 + 0.8) / 2 = 0.9 and
  // green (1 + 0.1) / 2 = 0.55. Values outside 0 to 1 are clamped.
  const Case cases[] = {
      {0, Color::Clear()},  {0.25f, {0.5f, 0.5f, 0.5f, 0.5f}},          {0.5f, Color::White()},
      {0.75f, {0.9f, 0.55f, 0.55f, 1}}, {1, red}, {-1, Color::Clear()}, {2, red},
  };
  for (const Case& c : cases) {
    const Color got = CompletePortrait::GetPixelColor(red, c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.t;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.t;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.t;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.t;
  }
}

TEST(CompletePortraitRules, TheDefaultRingsOfATenByTenQuadrantTakeSevenEighthsOfASecond) {
  CompletePortrait portrait;
  // The arguments are the size of the whole painting, and the rings are those of half of it: 10
  // rings 0.0525 s apart, plus 0.35 s for the last to fade, make 0.875 s.
  EXPECT_NEAR(portrait.SectionAnimationTime(20, 20), 0.875f, 1e-6f);
  EXPECT_NEAR(portrait.SectionAnimationTime(30, 30), 0.35f * 0.15f * 15 + 0.35f, 1e-6f);
}

TEST_F(CompletePortraitTest, SolvedQuadrantsShowAtOnceOpaqueTheOthersTransparent) {
  const engine::TexturePtr picture = Picture(8, 8);
  portrait->SetImage(8, 8);
  portrait->SetCompletedSections(picture, PortraitSection::LowerLeft | PortraitSection::UpperRight);
  EXPECT_TRUE(portrait->isDirty());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Row 0 is at the bottom, so y < 4 is the lower half of the painting.
      const bool shown = (x < 4 && y < 4) || (x >= 4 && y >= 4);
      const Color c = Cell(x, y), source = picture->GetPixel(x, y);
      if (shown) {
        EXPECT_EQ(c, (Color{source.r, source.g, source.b, 1})) << x << "," << y;
      } else {
        EXPECT_EQ(c.a, 0) << x << "," << y;
      }
    }
  // The picture shown is the composed layer.
  FrameLoop::RunFrame();
  // Read only after a frame has run, since SetCompletedSections just marks the layer dirty and the
  // texture follows with the frame.
  EXPECT_EQ(portrait->resultTexture()->GetPixel(1, 1).a, 1);
  EXPECT_EQ(portrait->resultTexture()->GetPixel(6, 1).a, 0);
}

TEST_F(CompletePortraitTest, NoSolvedQuadrantsLeaveTheLayerAlone) {
  portrait->SetImage(8, 8);
  portrait->SetCompletedSections(Picture(8, 8), PortraitSection::None);
  for (const Color& c : *portrait->pixels()) EXPECT_EQ(c, Color::Clear());
}

TEST_F(CompletePortraitTest, SetPixelsCopiesABlockRowByRowFromTheBottom) {
  portrait->SetImage(4, 3);
  std::vector<Color> block;
  // Reds of 0, 0.25, 0.5 and 0.75 tell the four cells apart; alpha 1 tells the first from an empty
  // cell.
  for (int i = 0; i < 4; ++i) block.push_back({static_cast<float>(i) / 4, 0, 0, 1});
  portrait->SetPixels(1, 1, 2, 2, block);
  EXPECT_EQ(Cell(1, 1), block[0]);
  EXPECT_EQ(Cell(2, 1), block[1]);
  EXPECT_EQ(Cell(1, 2), block[2]);
  EXPECT_EQ(Cell(2, 2), block[3]);
  EXPECT_EQ(Cell(0, 1).a, 0);
  // A block hanging over the edge is cut, not wrapped onto the next row.
  portrait->SetPixels(3, 0, 2, 1, {Color::White(), Color::White()});
  EXPECT_EQ(Cell(3, 0), Color::White());
  // In a layer 4 wide, (0, 1) is the index right after (3, 0), which is where the second white
  // pixel would land if it wrapped.
  EXPECT_EQ(Cell(0, 1).a, 0);
}

TEST_F(CompletePortraitTest, SetImageReplacesTheOwnLayer) {
  portrait->SetImage(8, 8);
  const auto first = portrait->pixels();
  portrait->SetImage(6, 6);
  EXPECT_NE(portrait->pixels(), first);
  // The own layer is exchanged, not stacked on top of the former one.
  EXPECT_EQ(portrait->overridePixels().size(), 1u);
  EXPECT_EQ(portrait->pixels()->size(), 36u);
}

TEST_F(CompletePortraitTest, NoNewSectionStartsNoReveal) {
  portrait->SetImage(8, 8);
  // Done at once: with nothing to reveal, the routine must not sit through the 1.5 s wait either.
  EXPECT_TRUE(portrait->AddNewCompletedSection(Picture(8, 8), PortraitSection::None).Done());
}

// The upper-right quadrant of a 20 by 20 painting, at the default timings:
// nothing for 1.5 s, then ring k takes [0.0525 k, 0.0525 k + 0.35] seconds.
TEST_F(CompletePortraitTest, ANewQuadrantRingsOutFromTheCentre) {
  const engine::TexturePtr picture = Picture(20, 20);
  portrait->SetImage(20, 20);
  engine::RoutineHandle reveal = portrait->AddNewCompletedSection(picture, PortraitSection::UpperRight);
  ASSERT_FALSE(reveal.Done());
  // Stops shortly before the 1.5 s wait is over, when no cell may have begun to show.
  FrameLoop::RunSeconds(1.45f);
  for (const Color& c : *portrait->pixels()) EXPECT_EQ(c.a, 0);

  // While the centre cell (ring 0) fades in, its alpha tells the reveal's
  // elapsed time; the next rings follow 0.0525 s apart.
  const float delay = 0.35f * 0.15f;
  int framesChecked = 0, frames = 0;
  while (!reveal.Done()) {
    FrameLoop::RunFrame();
    if (Cell(10, 10).a > 0) ++frames;
    const float inner = Cell(10, 10).a;
    // Alpha tells the time only while it rises; at 0 the fade has not begun and at 1 it is past
    // its white midpoint.
    if (inner <= 0 || inner >= 1) continue;
    // Alpha is 2t in the first half of the fade and t is elapsed / 0.35, hence this inverse: alpha
    // 0.4 means 0.07 s. Ring 1 is then at t = (0.07 - 0.0525) / 0.35 = 0.05, and ring 2 has not
    // started.
    const float elapsed = inner * 0.5f * 0.35f;
    for (int k = 1; k <= 3; ++k) {
      const float t = std::clamp((elapsed - delay * static_cast<float>(k)) / 0.35f, 0.f, 1.f);
      // t stays below 0.5 in this window, where the colour runs from clear to white, so the
      // picture's own alpha, 0 at (12, 12), plays no part.
      EXPECT_NEAR(Cell(10 + k, 10 + k).a, CompletePortrait::GetPixelColor(picture->GetPixel(10 + k, 10 + k), t).a,
                  1e-4f)
          << "ring " << k << " at " << elapsed;
    }
    // Ring 9 starts at 0.4725 s, long after the centre cell reached full alpha at 0.175 s.
    EXPECT_EQ(Cell(19, 19).a, 0);
    ++framesChecked;
  }
  // The centre's alpha rises for 0.175 s, about 10 frames at 60 per second; this makes sure the
  // checks above really ran.
  EXPECT_GE(framesChecked, 8);
  EXPECT_NEAR(frames, 0.875f * 60, 2);
  // The end: the quadrant in its colours, opaque; the rest untouched.
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) {
      const Color s = picture->GetPixel(x, y);
      EXPECT_EQ(Cell(x, y), (Color{s.r, s.g, s.b, 1}));
    }
  EXPECT_EQ(Cell(3, 3).a, 0);
}

TEST_F(CompletePortraitTest, TheWholePaintingAsANewSectionIsTheLowerLeftBlockInOneRing) {
  const engine::TexturePtr picture = Picture(20, 20);
  portrait->SetImage(20, 20);
  engine::RoutineHandle reveal = portrait->AddNewCompletedSection(picture, PortraitSection::All);
  // About 0.1 s into the fade, where alpha is near 2 * 0.1 / 0.35 = 0.57: partly shown, so a
  // difference between rings would be visible.
  FrameLoop::RunSeconds(1.6f);
  const float a = Cell(0, 0).a;
  EXPECT_GT(a, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Cell(x, y).a, a);
  EXPECT_EQ(Cell(15, 15).a, 0);
  while (!reveal.Done()) FrameLoop::RunFrame();
  EXPECT_EQ(Cell(9, 9).a, 1);
}

TEST_F(CompletePortraitTest, SetPortraitStartsFromScratch) {
  const engine::TexturePtr picture = Picture(20, 20);
  // Made visible first, so that the alpha of 0 below is SetPortrait's doing.
  highRes->color = Color::White();
  engine::RoutineHandle reveal = portrait->SetPortrait(picture, PortraitSection::LowerLeft, PortraitSection::UpperLeft);
  EXPECT_EQ(highRes->color.a, 0);
  EXPECT_EQ(portrait->Width(), 20);
  // No frame has run yet: the solved quadrant is there as soon as SetPortrait returns, while the
  // new one waits for its reveal.
  EXPECT_EQ(Cell(2, 2).a, 1);
  EXPECT_EQ(Cell(2, 15).a, 0);
  while (!reveal.Done()) FrameLoop::RunFrame();
  EXPECT_EQ(Cell(2, 15).a, 1);
  EXPECT_EQ(Cell(15, 15).a, 0);
}

// A pixel shows once p + n >= 1, p the share of the emergence gone by: a
// pixel whose noise is 0.3 shows from 70 % on, and all show at the end.
TEST_F(CompletePortraitTest, ThePaintingEmergesInTheOrderOfTheNoise) {
  const int w = 24, h = 24;
  auto painting = std::make_shared<engine::Texture>(w, h, Color{0.2f, 0.4f, 0.6f, 1});
  portrait->noiseScale = 0.37f;  // smooth enough to give a spread of values on a small picture
  // The expected noise, sampled at the pixel's column and row times noiseScale, row by row like
  // the texture.
  std::vector<float> noise(static_cast<size_t>(w * h));
  for (int i = 0; i < w * h; ++i)
    noise[static_cast<size_t>(i)] = engine::PerlinNoise(0.37f * static_cast<float>(i % w), 0.37f * static_cast<float>(i / w));

  // The routine takes a first step at once, with this frame's time.
  float elapsed = engine::Time::deltaTime();
  engine::RoutineHandle emergence = portrait->StartRoutine(portrait->DespixelateAnimation(painting));
  ASSERT_TRUE(highRes->texture);
  EXPECT_EQ(highRes->color, Color::White());
  const engine::TexturePtr shown = highRes->texture;
  // The routine works on a copy, so the painting passed in keeps its own alpha.
  EXPECT_NE(shown, painting);
  for (int i = 0; i < w * h; ++i)
    EXPECT_EQ(shown->GetPixel(i % w, i / w).a, elapsed / 3.5f + noise[static_cast<size_t>(i)] >= 1 ? 1.f : 0.f);

  int frames = 0;
  int partlyShown = 0;
  while (!emergence.Done()) {
    FrameLoop::RunFrame();
    // The frame that ends the routine is not counted or compared; the final state is checked after
    // the loop.
    if (emergence.Done()) break;
    elapsed += engine::Time::deltaTime();
    // Time is added up frame by frame from the first step on, so that p follows the routine's own
    // progress closely enough for the exact comparison below.
    const float p = std::min(1.f, elapsed / 3.5f);
    int opaque = 0;
    for (int i = 0; i < w * h; ++i) {
      const Color c = shown->GetPixel(i % w, i / w);
      EXPECT_EQ(c.a, p + noise[static_cast<size_t>(i)] >= 1 ? 1.f : 0.f) << "pixel " << i << " at p " << p;
      EXPECT_EQ(c.r, 0.2f);
      opaque += c.a == 1;
    }
    // Counts frames that show some pixels but not all; without it, a painting that appears in one
    // go could not be told from one that emerges.
    if (opaque > 0 && opaque < w * h) ++partlyShown;
    ++frames;
  }
  EXPECT_NEAR(frames, 3.5f * 60, 2);
  EXPECT_GT(partlyShown, 20);
  for (const Color& c : shown->GetPixels()) EXPECT_EQ(c.a, 1);
}

TEST_F(CompletePortraitTest, ClearHidesThePainting) {
  highRes->color = Color::White();
  portrait->Clear();
  EXPECT_EQ(highRes->color.a, 0);
}

}  // namespace
