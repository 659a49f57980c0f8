#include "scenes/board_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A grid picture drawn when first shown is the very picture drawn at once,
// and costs nothing until then.
TEST(BoardArtTest, AGridPictureDrawnOnUseMatchesTheOneDrawnAtOnce) {
  for (int cells : {5, 10, 15}) {
    SCOPED_TRACE(cells);
    engine::SpritePtr now = board_art::GridPicture(cells, 120);
    engine::SpritePtr later = board_art::GridPictureOnUse(cells, 120);
    EXPECT_TRUE(later->texture->PixelsPending());
    EXPECT_EQ(later->texture->width(), now->texture->width());
    EXPECT_EQ(later->rect.width, now->rect.width);
    EXPECT_EQ(later->texture->name, now->texture->name);
    EXPECT_EQ(later->texture->filterMode, now->texture->filterMode);
    EXPECT_EQ(later->texture->Pixels32(), now->texture->Pixels32());
  }
}

// The focus wash's masks and the clue bands are made when first drawn: a
// menu builds a board it does not show. Made, they are rounded as before.
TEST(BoardArtTest, MasksAndClueBandsAreMadeWhenFirstDrawn) {
  engine::TexturePtr mask = board_art::RoundedMask(60, 40, 8);
  engine::SpritePtr band = board_art::ClueBand(10, true, 30, 60, 6);
  for (const engine::Texture* t : {mask.get(), band->texture.get()}) {
    SCOPED_TRACE(t->name);
    EXPECT_TRUE(t->PixelsPending());
    EXPECT_EQ(t->MemoryBytes(), 0u);
    EXPECT_EQ(t->filterMode, engine::FilterMode::Bilinear);
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.f);  // a rounded corner
    EXPECT_EQ(t->GetPixel(t->width() / 2, t->height() / 2).a, 1.f);
    EXPECT_EQ(static_cast<int>(t->Pixels32().size()), t->width() * t->height());
    EXPECT_TRUE(t->ReleasePixels());  // and they may be given back again
  }
  EXPECT_EQ(mask->GetPixel(30, 20), engine::Color::White());
  // Blocks of five lines alternate from the top: the top line and the sixth differ.
  EXPECT_NE(band->texture->GetPixel(15, 57), band->texture->GetPixel(15, 27));
}

// The masks skip the distance where a pixel is surely covered: every pixel is
// still the one the rounded box's coverage gives.
TEST(BoardArtTest, ARoundedMaskIsItsRoundedBoxPixelForPixel) {
  struct Case {
    int width, height;
    float radius;
  };
  for (const Case& c : {Case{750, 750, 28}, Case{120, 40, 12.5f}, Case{61, 37, 9.5f}, Case{9, 30, 6}, Case{4, 4, 10}, Case{1, 1, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const engine::TexturePtr mask = board_art::RoundedMask(c.width, c.height, c.radius);
    ASSERT_EQ(mask->width(), c.width);
    ASSERT_EQ(mask->height(), c.height);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const float qx = std::fabs(px - w / 2) - (w / 2 - c.radius), qy = std::fabs(py - h / 2) - (h / 2 - c.radius);
        const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - c.radius;
        const engine::Color32 want = engine::Color32::From(engine::Color{1, 1, 1, std::clamp(0.5f - d, 0.f, 1.f)});
        if (!(mask->GetPixel32(x, y) == want)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
