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

}  // namespace
