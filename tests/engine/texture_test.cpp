/*
 * Pins down how a texture stores pixels: four bytes each, colour not multiplied by alpha, rows
 * counted from the bottom while raw byte buffers start at the top. Colours go in as floats or
 * bytes and are compared on the way out. The last test covers pixels supplied by a callback, which
 * runs at the first read and separately for a copy.
 */
#include "engine/texture.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Texture;

TEST(TextureTest, HoldsFourBytesAPixel) {
  Texture t(300, 200);
  EXPECT_EQ(t.MemoryBytes(), 300u * 200u * 4u);
  EXPECT_EQ(t.Pixels32().size(), 300u * 200u);
}

// Straight alpha in bytes: what goes in as bytes comes out as the same bytes,
// whatever the alpha, through every way in and out of a picture.
TEST(TextureTest, ByteColoursSurviveEveryPathExactlyEvenWhenClear) {
  // Clear and nearly clear colours are the hard ones: multiplied by alpha, {12, 200, 99, 0} would
  // become all zeros and {250, 128, 7, 1} would keep at most 1 per channel.
  const std::vector<Color32> cases = {
      {0, 0, 0, 0}, {255, 255, 255, 255}, {12, 200, 99, 0}, {1, 2, 3, 0}, {250, 128, 7, 1}, {17, 34, 51, 254}};
  for (const Color32& c : cases) {
    Texture t(2, 1);
    t.SetPixel(0, 0, c.ToColor());
    EXPECT_EQ(t.GetPixel32(0, 0), c);
    EXPECT_EQ(Color32::From(t.GetPixel(0, 0)), c);
    EXPECT_EQ(t.GetPixels()[0], c.ToColor());
    t.SetPixels(1, 0, 1, 1, {c.ToColor()});
    EXPECT_EQ(t.GetPixel32(1, 0), c);
    const std::vector<uint8_t> bytes = t.ToRgba8TopDown();
    EXPECT_EQ(bytes[4], c.r);
    EXPECT_EQ(bytes[5], c.g);
    EXPECT_EQ(bytes[6], c.b);
    EXPECT_EQ(bytes[7], c.a);
    EXPECT_EQ(Texture::FromRgba8TopDown(2, 1, bytes.data())->GetPixel32(1, 0), c);
  }
}

TEST(TextureTest, FloatColoursRoundToTheNearestByteAndClamp) {
  struct Case {
    Color in;
    Color32 stored;
  };
  // A stored byte is the channel times 255, rounded: 0.5 gives 127.5 and so 128, 0.0019 gives 0.48
  // and so 0, 0.002 gives 0.51 and so 1.
  const std::vector<Case> cases = {
      {{0.5f, 0.25f, 0.75f, 1.f}, {128, 64, 191, 255}},
      {{-1.f, 2.f, 1.f / 510.f, 0.001f}, {0, 255, 1, 0}},
      {{0.999f, 0.0019f, 0.002f, 0.5f}, {255, 0, 1, 128}},
  };
  for (const Case& c : cases) {
    Texture t(1, 1);
    t.SetPixel(0, 0, c.in);
    EXPECT_EQ(t.GetPixel32(0, 0), c.stored);
  }
  EXPECT_EQ(Color32::From(Color(0.f / 0.f, 0, 0, 1)).r, 0) << "not a number reads as 0";
}

TEST(TextureTest, BottomRowFirstAgainstTopDownBytes) {
  // Top row red, bottom row blue, as PNG bytes (top row first).
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 0};
  auto t = Texture::FromRgba8TopDown(1, 2, rgba);
  EXPECT_EQ(t->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(t->GetPixel32(0, 0), (Color32{0, 0, 255, 0}));
  EXPECT_EQ(t->GetPixel32(0, 2), Color32{}) << "outside reads clear";
}

}  // namespace

TEST(TextureTest, PixelsMadeOnFirstUseComeFromTheSourceOnceOrClearWithALogLine) {
  int calls = 0;
  const Color32 teal{20, 200, 180, 0};
  auto made = Texture::OnFirstUse(3, 2, [&] {
    ++calls;
    return std::vector<Color32>(6, teal);
  });
  Texture copy = *made;  // a copy shares the source, not the pixels yet
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(made->GetPixel32(2, 1), teal);
  EXPECT_EQ(made->GetPixels().size(), 6u);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(copy.GetPixel32(0, 0), teal);
  EXPECT_EQ(calls, 2);

  engine::Log::Capture capture;
  // Three colours cannot fill 2 x 2, so four clear pixels stand in. Two reads follow but one error
  // is expected: the failure is settled at the first.
  auto failed = Texture::OnFirstUse(2, 2, [] { return std::vector<Color32>(3); });  // wrong count
  EXPECT_EQ(failed->GetPixel32(1, 1), Color32{});
  EXPECT_EQ(failed->Pixels32().size(), 4u);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}
