// The software renderer's scaler against the plain per-pixel formula it
// replaces: the same words for every pixel (screenshots stay byte for byte),
// whole or in parts, up and down, mirrored, tinted, point and bilinear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/pixel_scaler.h"

using namespace engine;
using pixel_scaler::Job;

namespace {

// Clamps to 0..1 before rounding to the nearest byte, so 0.999 becomes 254.745 + 0.5 and lands on
// 255. The expected words depend on this rounding, since they are compared bit for bit.
uint8_t To8(float f) {
  f = f < 0.f ? 0.f : (f > 1.f ? 1.f : f);
  return static_cast<uint8_t>(f * 255.f + 0.5f);
}

// One pixel of the copy, computed on its own from the definition.
uint32_t Reference(const Job& k, int x, int y) {
  // Source rows are counted from the top, but the pixels are stored bottom row first: in a picture
  // 10 high, top 0 reads stored row 9.
  auto texel = [&](int tx, int top) {
    return k.pixels[static_cast<size_t>(k.textureHeight - 1 - top) * k.textureWidth + tx].ToColor();
  };
  // The tint is packed as alpha, red, green, blue from the high byte down, the same layout as the
  // result word.
  const float tr = static_cast<float>((k.tint >> 16) & 0xFF) / 255.f, tg = static_cast<float>((k.tint >> 8) & 0xFF) / 255.f;
  const float tb = static_cast<float>(k.tint & 0xFF) / 255.f, ta = static_cast<float>(k.tint >> 24) / 255.f;
  const float scaleX = static_cast<float>(k.sw) / static_cast<float>(k.w);
  const float scaleY = static_cast<float>(k.sh) / static_cast<float>(k.h);
  // Mirroring turns the destination index round before it is mapped to the source, so a mirrored
  // copy samples the same positions in reverse order.
  const int sy = k.flipY ? k.h - 1 - y : y, sx = k.flipX ? k.w - 1 - x : x;
  // The half puts the sample at the pixel's centre. With 10 texels over 750 pixels, pixel 0
  // samples at 0.0067 and pixel 749 at 9.993, which floor to texels 0 and 9.
  const float v = static_cast<float>(k.sy) + (static_cast<float>(sy) + 0.5f) * scaleY;
  const float u = static_cast<float>(k.sx) + (static_cast<float>(sx) + 0.5f) * scaleX;
  Color c;
  if (!k.bilinear) {
    c = texel(std::clamp(static_cast<int>(std::floor(u)), k.sx, k.sx + k.sw - 1),
              std::clamp(static_cast<int>(std::floor(v)), k.sy, k.sy + k.sh - 1));
  } else {
    // Texel centres lie at halves, so shifting by 0.5 makes the whole part the first tap and the
    // fraction the second tap's weight. At one to one the fraction is 0 and each pixel takes a
    // single texel.
    float fx = u - 0.5f, fy = v - 0.5f;
    int ix0 = static_cast<int>(std::floor(fx)), iy0 = static_cast<int>(std::floor(fy));
    float ax = fx - static_cast<float>(ix0), ay = fy - static_cast<float>(iy0);
    // The second taps come from the first ones before those are clamped. For u = 0.3 with sx = 0,
    // ix0 is -1 and ix1 is 0; clamping ix0 first would make ix1 1 and blend in texel 1 with weight
    // 0.8 at the very edge.
    int ix1 = std::clamp(ix0 + 1, k.sx, k.sx + k.sw - 1), iy1 = std::clamp(iy0 + 1, k.sy, k.sy + k.sh - 1);
    ix0 = std::clamp(ix0, k.sx, k.sx + k.sw - 1);
    iy0 = std::clamp(iy0, k.sy, k.sy + k.sh - 1);
    // Both taps on one texel: all of the weight on it.
    if (ix0 == ix1) ax = 0;
    if (iy0 == iy1) ay = 0;
    const Color c00 = texel(ix0, iy0), c10 = texel(ix1, iy0), c01 = texel(ix0, iy1), c11 = texel(ix1, iy1);
    float w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
    // Each colour is weighted by its alpha as well, so a clear texel adds none of its hidden
    // colour. Halfway between opaque red and clear green the result is pure red at alpha 0.5.
    float a00 = w00 * c00.a, a10 = w10 * c10.a, a01 = w01 * c01.a, a11 = w11 * c11.a;
    float alpha = a00 + a10 + a01 + a11;
    // Dividing by the summed alpha gives straight colour again. Where all four taps are clear that
    // sum is 0, so the pixel becomes clear black instead.
    c = alpha > 0 ? Color((c00.r * a00 + c10.r * a10 + c01.r * a01 + c11.r * a11) / alpha,
                          (c00.g * a00 + c10.g * a10 + c01.g * a01 + c11.g * a11) / alpha,
                          (c00.b * a00 + c10.b * a10 + c01.b * a01 + c11.b * a11) / alpha, alpha)
                  : Color(0, 0, 0, 0);
  }
  // The tint is applied after filtering and just before the rounding. Colour is not multiplied by
  // alpha, so a pixel with zero alpha can still carry colour bits, and those have to match too.
  return (uint32_t{To8(c.a * ta)} << 24) | (uint32_t{To8(c.r * tr)} << 16) | (uint32_t{To8(c.g * tg)} << 8) |
         To8(c.b * tb);
}

// One copy to check: a texW by texH picture, the source rectangle inside it counted from the top
// left, and the w by h size it is scaled to.
struct Case {
  const char* what;
  int texW, texH, sx, sy, sw, sh, w, h;
  uint32_t tint;
  bool bilinear, flipX, flipY;
  bool flat = false;  // blocks of one colour (panels, flat art) instead of noise
};

// The position in this table gives each case its test name, and the last test counts the entries
// that are the same in every column, so adding such an entry changes that count.
const Case CASES[] = {
    {"point upscale of a small board picture", 10, 10, 0, 0, 10, 10, 750, 750, 0xFFFFFFFFu, false, false, false, false},
    {"point downscale, mirrored both ways", 64, 48, 3, 5, 50, 40, 17, 13, 0xFFFFFFFFu, false, true, true, false},
    {"point, tinted", 9, 7, 1, 1, 7, 5, 33, 29, 0xC0FF8040u, false, false, false, false},
    {"bilinear gradient strip to a screen", 1, 64, 0, 0, 1, 64, 108, 192, 0xFFFFFFFFu, true, false, false, false},
    {"bilinear strip of a wider picture, tinted, mirrored", 9, 40, 4, 2, 1, 33, 77, 301, 0xC0E0A070u, true, true, false, false},
    {"point strip, mirrored", 3, 20, 1, 0, 1, 20, 45, 61, 0xFFFFFFFFu, false, true, true, false},
    {"bilinear nine-slice middle, tinted", 12, 12, 4, 4, 4, 4, 91, 37, 0xFFE9E2D6u, true, false, false, false},
    {"bilinear downscale", 80, 60, 0, 0, 80, 60, 23, 41, 0xFFFFFFFFu, true, false, false, false},
    {"bilinear, mirrored, uneven", 30, 20, 2, 3, 25, 15, 61, 47, 0x80FFFFFFu, true, true, false, false},
    {"bilinear one to one, flipped vertically", 16, 16, 0, 0, 16, 16, 16, 16, 0xFF102030u, true, false, true, false},
    {"bilinear flat blocks, stretched and tinted", 24, 24, 2, 2, 20, 20, 301, 173, 0xFFE9E2D6u, true, false, false, true},
    {"bilinear flat blocks, faint tint, mirrored", 24, 16, 0, 0, 24, 16, 97, 211, 0x7F3F1FFEu, true, true, true, true},
    // Source rectangles inside one block: a single colour, stretched.
    {"bilinear one-colour source, clear", 24, 24, 0, 0, 4, 3, 130, 90, 0xFFE9E2D6u, true, false, false, true},
    {"bilinear one-colour source, translucent", 24, 24, 5, 0, 5, 3, 77, 55, 0xFFE9E2D6u, true, true, false, true},
    {"bilinear one-colour source, opaque", 24, 24, 0, 3, 5, 3, 201, 64, 0xFFFFFFFFu, true, false, false, true},
    {"point one-colour source, tinted, mirrored", 24, 24, 0, 0, 4, 3, 61, 40, 0xC0E0A070u, false, true, true, true},
};

// The case's picture (noise with plenty of clear and opaque texels, or flat
// blocks) and its job.
Job JobFor(const Case& c, std::vector<Color32>& pixels) {
  // The fixed seed gives a case the same noise on every run, so a failing pixel can be reproduced.
  std::mt19937 random(7);
  pixels.assign(static_cast<size_t>(c.texW) * c.texH, Color32{});
  const Color32 palette[3] = {{200, 190, 180, 255}, {17, 99, 201, 0}, {250, 12, 77, 130}};
  for (size_t i = 0; i < pixels.size(); ++i) {
    Color32& p = pixels[i];
    if (c.flat) {
      const int x = static_cast<int>(i) % c.texW, y = static_cast<int>(i) / c.texW;
      // Blocks are 5 wide and 3 high and cycle through the palette. The source at (0, 0) in a
      // picture 24 high lies in stored rows 21 to 23, so 0 + 7 picks entry 1, the clear one.
      p = palette[(x / 5 + y / 3) % 3];
      continue;
    }
    const uint32_t bits = random();
    // Plenty of clear and opaque texels: the edges where bleeding would show.
    const int kind = static_cast<int>(bits % 4);
    p = Color32{static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24),
                static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : (bits >> 4) & 0xFF)};
  }
  Job job;
  // The job only points into the caller's vector, so that vector must outlive the job and must not
  // be resized while it is in use.
  job.pixels = pixels.data();
  job.textureWidth = c.texW;
  job.textureHeight = c.texH;
  job.sx = c.sx;
  job.sy = c.sy;
  job.sw = c.sw;
  job.sh = c.sh;
  job.w = c.w;
  job.h = c.h;
  job.tint = c.tint;
  job.bilinear = c.bilinear;
  job.flipX = c.flipX;
  job.flipY = c.flipY;
  return job;
}

class PixelScalerTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(PixelScalerTest, EveryWordMatchesTheFormulaWholeAndInParts) {
  const Case& c = GetParam();
  std::vector<Color32> pixels;
  const Job job = JobFor(c, pixels);
  std::vector<uint32_t> whole(static_cast<size_t>(c.w) * c.h);
  // Starting with only the alpha bits set keeps the colour bits at 0, so this ends as 0xFF000000
  // exactly when every pixel is opaque.
  uint32_t expectedAnd = 0xFF000000u;
  const uint32_t allAnd = pixel_scaler::ScaleInto(job, 0, 0, c.w, c.h, whole.data());
  int wrong = 0;
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      const uint32_t want = Reference(job, x, y);
      expectedAnd &= want;
      // All mismatches are counted but only the first three are printed, so a broken case doesn't
      // flood the log.
      if (whole[static_cast<size_t>(y) * c.w + x] != want && ++wrong <= 3)
        ADD_FAILURE() << c.what << ": pixel " << x << "," << y << std::hex << " is " << whole[y * c.w + x]
                      << ", wanted " << want;
    }
  }
  EXPECT_EQ(wrong, 0) << c.what;
  EXPECT_EQ(allAnd, expectedAnd) << c.what;

  // A clipped part: the same words as that part of the whole copy.
  const int x0 = c.w / 3, y0 = c.h / 4, pw = std::max(1, c.w / 2), ph = std::max(1, c.h / 2);
  // The part is packed with its own width as the row length, while the whole copy uses c.w. A
  // third plus a half stays inside the copy: for w = 108 it covers columns 36 to 89.
  std::vector<uint32_t> part(static_cast<size_t>(pw) * ph);
  pixel_scaler::ScaleInto(job, x0, y0, pw, ph, part.data());
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x)
      ASSERT_EQ(part[static_cast<size_t>(y) * pw + x], whole[static_cast<size_t>(y + y0) * c.w + x + x0])
          << c.what << ": part pixel " << x << "," << y;
}

TEST_P(PixelScalerTest, AnUntintedCopyTintedGivesTheScaledWordsForAnyTint) {
  const Case& c = GetParam();
  std::vector<Color32> pixels;
  Job job = JobFor(c, pixels);
  std::vector<float> lanes;
  // Four floats per pixel are made once, while the job still has the case's tint, and then serve
  // every tint below, so none of that tint may end up in them.
  pixel_scaler::UntintedInto(job, lanes);
  ASSERT_EQ(lanes.size(), static_cast<size_t>(c.w) * c.h * 4) << c.what;
  // The case's own tint, white, a fill colour easing in, faint and clear.
  for (const uint32_t tint : {c.tint, 0xFFFFFFFFu, 0xFF23484Eu, 0xFF968E81u, 0x40FF00FFu, 0x00FFFFFFu}) {
    job.tint = tint;
    std::vector<uint32_t> want(static_cast<size_t>(c.w) * c.h), got(want.size());
    const uint32_t wantAnd = pixel_scaler::ScaleInto(job, 0, 0, c.w, c.h, want.data());
    const uint32_t gotAnd = pixel_scaler::TintInto(lanes, c.w, tint, 0, 0, c.w, c.h, got.data());
    // Only the alpha byte of the two results is compared here; the colour bits are left open.
    EXPECT_EQ(gotAnd >> 24, wantAnd >> 24) << c.what << std::hex << ", tint " << tint;
    size_t wrong = 0;
    for (size_t i = 0; i < want.size(); ++i)
      if (got[i] != want[i] && ++wrong <= 3)
        ADD_FAILURE() << c.what << std::hex << ", tint " << tint << ": pixel " << std::dec << i % c.w << ","
                      << i / c.w << std::hex << " is " << got[i] << ", wanted " << want[i];
    EXPECT_EQ(wrong, 0u) << c.what;
    // A part: the same words as that part of the whole.
    const int x0 = c.w / 3, y0 = c.h / 4, pw = std::max(1, c.w / 2), ph = std::max(1, c.h / 2);
    std::vector<uint32_t> part(static_cast<size_t>(pw) * ph);
    // The second argument is the row length of the whole untinted copy, not of the part. The
    // result is checked against ScaleInto's words, not against the earlier TintInto output.
    pixel_scaler::TintInto(lanes, c.w, tint, x0, y0, pw, ph, part.data());
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x)
        ASSERT_EQ(part[static_cast<size_t>(y) * pw + x], want[static_cast<size_t>(y + y0) * c.w + x + x0])
            << c.what << ": part pixel " << x << "," << y;
  }
}

// Names are built from the index because googletest allows only letters, digits and underscores
// there, and the descriptions have spaces and commas.
INSTANTIATE_TEST_SUITE_P(Cases, PixelScalerTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

// Bilinear weights may sum to slightly less than 1, and the rounding must still bring alpha to
// 255. The tint is left at Job's default, so this holds only if that default has full alpha.
TEST(PixelScalerTest, AnOpaqueCopyReportsAllOpaque) {
  std::vector<Color32> pixels(4, Color32{10, 20, 30, 255});
  Job job;
  job.pixels = pixels.data();
  job.textureWidth = job.textureHeight = 2;
  job.sw = job.sh = 2;
  job.w = job.h = 9;
  job.bilinear = true;
  std::vector<uint32_t> out(81);
  EXPECT_EQ(pixel_scaler::ScaleInto(job, 0, 0, 9, 9, out.data()) >> 24, 0xFFu);
}

TEST(PixelScalerTest, ACopySaidToBeTheSameInEveryColumnIs) {
  int strips = 0;
  for (const Case& c : CASES) {
    std::vector<Color32> pixels;
    const Job job = JobFor(c, pixels);
    // Only cases reported as uniform are compared; the count at the end catches a uniform case
    // that goes unreported.
    if (!pixel_scaler::SameInEveryColumn(job)) continue;
    ++strips;
    std::vector<uint32_t> whole(static_cast<size_t>(c.w) * c.h), column(static_cast<size_t>(c.h));
    pixel_scaler::ScaleInto(job, 0, 0, c.w, c.h, whole.data());
    // Asks for a part one pixel wide, while the job keeps its full width, so the column is sampled
    // exactly as column 0 of the whole copy.
    pixel_scaler::ScaleInto(job, 0, 0, 1, c.h, column.data());
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        ASSERT_EQ(whole[static_cast<size_t>(y) * c.w + x], column[static_cast<size_t>(y)]) << c.what << ": " << x << "," << y;
  }
  // The strips have a source one texel wide, so there is nothing to vary across; the other four
  // sources each lie within a single 5 by 3 block.
  EXPECT_EQ(strips, 7) << "the three strips and the four one-colour sources";
}
