#include "scenes/board_art.h"

#include <gtest/gtest.h>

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

}  // namespace
