// The gallery view: the full panel on the last room, a painting that waits
// for a new room, the hanging animation, reopening without animation, the
// buttons, and the room's own checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery_fixture.h"

namespace gallery_test {
namespace {

// Opens a gallery through its manager and checks the live view: the current room, what hangs in
// each frame, which pictures are held and what the buttons change. A test usually stores
// paintings, calls ShowGallery and then runs frames, because scrolling, picture loading and the
// hanging animation advance frame by frame, while coins and stored rooms change at once. Dropping
// the manager and making another stands for a restart.
class GalleryViewTest : public GalleryTest {
 protected:
  // Looked up again on each call, so it follows a manager that was dropped and remade. The gallery
  // must be open, since the helpers below dereference the result.
  Gallery* View() const { return GalleriesManager::Instance()->galleryInstance.Get(); }
  ScrollRectSnap* Snap() const { return View()->scrollRectSnap.Get(); }
  bool FullPanelShown() const { return View()->galleryIsFullAnimator->GetBool("Visible"); }
  // Both indexes count from 0: Frame(2, 0) is the first frame of the third room.
  GalleryPaintingFrame* Frame(size_t room, size_t slot) const {
    return View()->rooms[room]->paintingFrames[slot].Get();
  }
  // Adds a room before each batch of four except the first, because a new manager already has one
  // room. Indexes wrap at 12, so six rooms take 24 paintings and rooms 0 and 3 both show Easy 0-3.
  // It returns void because ASSERT_TRUE needs that.
  void Fill(GalleriesManager* manager, int rooms) {
    int next = 0;
    for (int r = 0; r < rooms; ++r) {
      if (r > 0) manager->AddGallery();
      for (int i = 0; i < 4; ++i) ASSERT_TRUE(manager->SavePainting(Painting(next++ % 12)));
    }
  }
};

TEST_F(GalleryViewTest, WithEveryRoomFullThePaintingWaitsOnTheLastRoomUntilARoomIsBought) {
  GalleriesManager* manager = MakeManager();
  // Two rooms take Easy 0-7, so no frame is free and Painting(11) hangs nowhere yet.
  Fill(manager, 2);
  manager->ShowGallery(Painting(11));
  Settle();
  EXPECT_EQ(Snap()->currentElement(), 1) << "the last room";
  EXPECT_TRUE(FullPanelShown());
  EXPECT_EQ(manager->levelToBeAdded(), Painting(11));

  // Any other room hides the panel, full or not.
  Snap()->GoToElement(0);
  // The panel follows the current room, so the page turn has to finish before the panel is read.
  Settle();
  EXPECT_FALSE(FullPanelShown());
  Snap()->GoToElement(1);
  Settle();
  EXPECT_TRUE(FullPanelShown());

  // Five coins above the price: a balance of exactly 5 afterwards shows one charge, not none or
  // two.
  GameSettings::SetCoins(GameSettings::GalleryPrice() + 5);
  Log::Capture capture;
  // The purchase completes inside Press: the balance, the new room and the stored painting are all
  // checked before another frame runs. Only the scroll and the hanging need Settle.
  View()->purchaseNewGalleryButton->Press();
  EXPECT_EQ(GameSettings::Coins(), 5);
  ASSERT_EQ(View()->rooms.size(), 3u);
  EXPECT_EQ(manager->savedGalleriesPaintings[2], (std::vector<LevelInfo>{Painting(11)}));
  EXPECT_FALSE(manager->levelToBeAdded());
  EXPECT_TRUE(Frame(2, 0)->IsAnimating()) << "the waiting painting hangs with its animation";
  Settle();
  EXPECT_EQ(Snap()->currentElement(), 2);
  // The new room holds one painting and has three free frames, so the panel has no reason to show.
  EXPECT_FALSE(FullPanelShown());
  EXPECT_FALSE(Frame(2, 0)->IsEmpty());
  EXPECT_TRUE(Frame(2, 1)->IsEmpty());
  EXPECT_EQ(Played(capture, "unlock-gallery"), 1u);
  EXPECT_EQ(Played(capture, "add-painting"), 1u);
  EXPECT_EQ(Played(capture, "add-painting-hit"), 1u);
}

TEST_F(GalleryViewTest, TooFewCoinsForARoomOnlySaysHowManyAreMissing) {
  GalleriesManager* manager = MakeManager();
  manager->ShowGallery();
  std::vector<int> missing;
  View()->onNotEnoughCoins.Add([&missing](int needed) { missing.push_back(needed); });
  GameSettings::SetCoins(50);
  View()->purchaseNewGalleryButton->Press();
  // Comparing the whole list also proves that the event fired once, with the missing amount and
  // not the price.
  EXPECT_EQ(missing, (std::vector<int>{GameSettings::GalleryPrice() - 50}));
  EXPECT_EQ(GameSettings::Coins(), 50);
  EXPECT_EQ(View()->rooms.size(), 1u);
}

TEST_F(GalleryViewTest, AWatchedAdvertAddsARoomAndBackCloses) {
  Application::SetDevelopmentBuild(true);  // adverts count as watched at once
  GalleriesManager* manager = MakeManager();
  manager->ShowGallery();
  FrameLoop::RunFrame();
  // Without coins the room cannot have been bought, so it must come from the advert.
  GameSettings::SetCoins(0);
  View()->seeAdsButton->Press();
  EXPECT_EQ(manager->acquiredGalleries.size(), 2u);
  EXPECT_EQ(View()->rooms.size(), 2u);
  EXPECT_EQ(GameSettings::Coins(), 0) << "an earned room costs nothing";
  Settle();
  EXPECT_EQ(Snap()->currentElement(), 1) << "the view shows the new room";

  // Held as a Ref because closing destroys the view: the manager reports it closed at once, and
  // after the next frame the Ref tests false where a raw pointer would dangle.
  Ref<Gallery> view = View();
  view->backButton->Press();
  EXPECT_FALSE(manager->IsGalleryOpen());
  FrameLoop::RunFrame();
  EXPECT_FALSE(view);
}

TEST_F(GalleryViewTest, ReopeningShowsEveryStoredPaintingWithoutAnimation) {
  GalleriesManager* manager = MakeManager();
  Fill(manager, 1);
  manager->AddGallery();
  manager->SavePainting(Painting(6, LevelDifficulty::Hard));
  // The rooms below are shown by a second manager, so they must come back from what the first one
  // saved.
  DropManager(manager);

  manager = MakeManager();
  manager->ShowGallery();
  Settle(0.2f);  // the second room's picture follows a frame later
  ASSERT_EQ(View()->rooms.size(), 2u);
  for (size_t slot = 0; slot < 4; ++slot) {
    EXPECT_FALSE(Frame(0, slot)->IsAnimating());
    EXPECT_FALSE(Frame(0, slot)->IsEmpty());
    EXPECT_TRUE(Frame(0, slot)->image->texture);
  }
  EXPECT_EQ(View()->rooms[0]->paintingSlotsFilled, 4);
  EXPECT_TRUE(View()->rooms[0]->isFull());
  EXPECT_EQ(View()->rooms[1]->paintingSlotsFilled, 1);
  EXPECT_EQ(View()->rooms[1]->paintingSlotsEmpty(), 3);
  EXPECT_FALSE(Frame(1, 0)->IsEmpty());
  EXPECT_TRUE(Frame(1, 1)->IsEmpty());
  // An empty frame hides its image node as well as swapping the frame sprite.
  EXPECT_FALSE(Frame(1, 1)->image->node()->activeSelf());
  EXPECT_EQ(Frame(1, 1)->frame->sprite, Frame(1, 1)->emptyFrameSprite);
  EXPECT_EQ(Frame(1, 0)->frame->sprite, Frame(1, 0)->frameSprite);
  // Four paintings in the first room and one in the second: one load each.
  EXPECT_EQ(AssetLoader::LevelLoadCount(), 5);
}

TEST_F(GalleryViewTest, OnlyTheRoomsNearTheOneInSightHoldTheirPictures) {
  GalleriesManager* manager = MakeManager();
  Fill(manager, 6);  // 24 paintings, Easy 0-11 twice over
  DropManager(manager);
  // Restarts the load count, so the 4 below belongs to ShowGallery alone.
  AssetLoader::ResetForTests();
  manager = MakeManager();
  manager->ShowGallery();
  EXPECT_EQ(AssetLoader::LevelLoadCount(), 4) << "the room in sight only, for the first frame";
  // 24 stored paintings less the 4 loaded at once.
  EXPECT_EQ(manager->PendingPictureCount(), 20u);
  for (size_t slot = 0; slot < 4; ++slot) {
    EXPECT_FALSE(Frame(0, slot)->IsPending());
    EXPECT_TRUE(Frame(5, slot)->IsPending());
    EXPECT_FALSE(Frame(5, slot)->IsEmpty()) << "a pending painting still counts as hung";
  }
  EXPECT_TRUE(View()->rooms[5]->isFull());
  // A room counts as loaded when all four frames have stopped pending and also hold a texture.
  auto loaded = [this](size_t room) {
    for (size_t slot = 0; slot < 4; ++slot)
      if (Frame(room, slot)->IsPending() || !Frame(room, slot)->image->texture) return false;
    return true;
  };
  FrameLoop::RunFrames(10);
  EXPECT_TRUE(loaded(1)) << "the neighbour follows";
  EXPECT_FALSE(loaded(2)) << "further rooms wait";

  // A jump to the far end: that room comes in whole on the next frame, its
  // neighbour after it, and the rooms left behind let theirs go.
  std::weak_ptr<Texture> firstRoomPicture = Frame(0, 0)->image->texture;
  Snap()->GoToElement(5);
  FrameLoop::RunFrames(2);
  EXPECT_TRUE(loaded(5));
  FrameLoop::RunFrames(10);
  EXPECT_TRUE(loaded(4));
  EXPECT_FALSE(loaded(3));
  EXPECT_TRUE(Frame(0, 0)->IsPending());
  EXPECT_TRUE(Frame(1, 0)->IsPending());
  // The weak_ptr does not keep the picture alive, so it expires once every owner has let go. Room
  // 3 repeats Easy 0-3, but it is two pages from room 5 and has not been loaded.
  EXPECT_TRUE(firstRoomPicture.expired()) << "room 0 shows Easy 0-3, which nothing near shows";

  // Back at the start, the pictures come again.
  Snap()->GoToElement(0);
  FrameLoop::RunFrames(12);
  EXPECT_TRUE(loaded(0));
  EXPECT_TRUE(loaded(1));

  // Closing with pictures still pending stops the loading.
  manager->CloseGallery();
  FrameLoop::RunFrames(3);
  AssetLoader::ResetForTests();
  manager->ShowGallery();
  manager->CloseGallery();
  FrameLoop::RunFrames(10);
  // The 4 are the room in sight, loaded inside ShowGallery. Ten more frames add none of the other
  // 20, because closing dropped them.
  EXPECT_EQ(AssetLoader::LevelLoadCount(), 4);
}

TEST_F(GalleryViewTest, OnlyTheRoomInSightDecodesItsBackgroundBeforeTheFirstFrame) {
  GalleriesManager* manager = MakeManager();
  Fill(manager, 6);
  manager->ShowGallery();
  // A null sprite means that the room's background has not been decoded yet.
  auto hasBackground = [this](size_t room) { return View()->rooms[room]->background->sprite != nullptr; };
  EXPECT_TRUE(hasBackground(0));
  for (size_t room = 1; room < 6; ++room) EXPECT_FALSE(hasBackground(room)) << room;
  FrameLoop::RunFrame();
  EXPECT_FALSE(hasBackground(1)) << "the first frame is drawn before any other picture is decoded";
  FrameLoop::RunFrames(10);
  EXPECT_TRUE(hasBackground(1)) << "the neighbour follows";
  EXPECT_FALSE(hasBackground(3)) << "further rooms wait";

  // A jump to the far end brings that room in whole, background and paintings.
  Snap()->GoToElement(5);
  FrameLoop::RunFrames(2);
  EXPECT_TRUE(hasBackground(5));
  for (size_t slot = 0; slot < 4; ++slot) EXPECT_FALSE(Frame(5, slot)->IsPending()) << slot;
  FrameLoop::RunFrames(10);
  EXPECT_TRUE(hasBackground(4));
}

TEST_F(GalleryViewTest, ANewPaintingDropsFromTheMiddleOfTheScreenIntoItsFrame) {
  GalleriesManager* manager = MakeManager();
  // Takes the first frame, so the painting saved later lands in slot 1.
  manager->SavePainting(Painting(0));
  manager->ShowGallery();
  FrameLoop::RunFrame();
  Log::Capture capture;
  // Saving while the gallery is open hangs the painting in the view straight away, with its
  // animation.
  ASSERT_TRUE(manager->SavePainting(Painting(1)));
  GalleryPaintingFrame* frame = Frame(0, 1);
  Node* n = frame->node();
  // Read during the pause, before the fall moves the node. It serves as the target of the fall and
  // as the position to which the node must return exactly.
  const Vector2 place = n->rect.anchoredPosition;
  ASSERT_TRUE(frame->IsAnimating());
  EXPECT_TRUE(frame->IsEmpty()) << "nothing shows during the pause";

  int frames = 0;
  // The limit of 60 frames, one second, makes a painting that never appears fail the checks below
  // instead of looping forever.
  while (frame->IsEmpty() && frames < 60) {
    FrameLoop::RunFrame();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.f, GalleryPaintingFrame::UNLOCK_DELAY, 2 / 60.f) << "after the pause";
  ASSERT_FALSE(frame->IsEmpty());
  EXPECT_EQ(frame->image->texture, AssetLoader::GetLevel(Painting(1))->highRes) << "hung at its high resolution";
  // The first frame of the fall: nearer the middle of the screen than its place, and larger.
  Vector2 screenCentre{540, 960};
  // The place is relative to the parent, so the parent's transform turns it into world coordinates
  // before the distances are compared.
  EXPECT_LT(Vector2::Distance(n->WorldPosition(), screenCentre), Vector2::Distance(n->WorldPosition(), n->parent()->WorldTransform().Apply(place)));
  EXPECT_GT(n->rect.scale.x, 1.5f);
  EXPECT_EQ(Played(capture, "add-painting"), 0u);

  Settle(0.5f);
  EXPECT_FALSE(frame->IsAnimating());
  EXPECT_EQ(n->rect.anchoredPosition, place);
  EXPECT_EQ(n->rect.scale, (Vector2{1, 1}));
  EXPECT_EQ(Played(capture, "add-painting"), 1u);
  EXPECT_EQ(Played(capture, "add-painting-hit"), 1u);
  EXPECT_EQ(ParticleToTexture::index, 1) << "one burst";
  Settle(1);
  EXPECT_FALSE(frame->LastBurst()) << "the burst cleans up after itself";
}

TEST_F(GalleryViewTest, ARoomRefusesMorePaintingsThanFrames) {
  GalleriesManager* manager = MakeManager();
  manager->ShowGallery();
  GalleryRoom* room = View()->rooms[0].Get();
  auto picture = std::make_shared<Texture>(2, 2, Color::White());
  Log::Capture capture;
  EXPECT_FALSE(room->Set(nullptr, std::vector<TexturePtr>(5, picture)));
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "The amount of paintings you're trying to set is higher than the painting slots in this gallery room"));
  ASSERT_TRUE(room->AddPaintings({{picture, false}, {picture, false}, {picture, false}}));
  // One frame is left for two paintings. The call is refused whole: the count stays at 3 and does
  // not rise to 4.
  EXPECT_FALSE(room->AddPaintings({{picture, false}, {picture, false}}));
  EXPECT_TRUE(capture.Contains(
      LogLevel::Error,
      "The amount of paintings you're trying to set is higher than the empty paintings slots left in this gallery room"));
  EXPECT_EQ(room->paintingSlotsFilled, 3);
  // Set replaces where AddPaintings adds: the count goes from 3 to 1, and slot 1 is emptied again.
  EXPECT_TRUE(room->Set(nullptr, {picture}));
  EXPECT_EQ(room->paintingSlotsFilled, 1);
  EXPECT_TRUE(room->paintingFrames[0]->IsAnimating()) << "Set marks its paintings new";
  EXPECT_TRUE(room->paintingFrames[1]->IsEmpty());

  // One painting is still counted here, so frames minus paintings would give -1; the free count
  // has to stay at 0.
  room->paintingFrames.clear();
  EXPECT_EQ(room->paintingSlotsEmpty(), 0);
  EXPECT_TRUE(room->isFull()) << "a room without frames has no free one";
}

TEST_F(GalleryViewTest, EachRoomIsOneScreenWide) {
  for (Vector2Int screen : {Vector2Int{1080, 1920}, Vector2Int{1440, 1920}, Vector2Int{720, 1280}}) {
    // The canvas must take the new size before the gallery is built on it. 1440x1920 is the one
    // screen here with different proportions.
    platform.size = screen;
    canvas->Refresh();
    GalleriesManager* manager = MakeManager();
    manager->ShowGallery();
    manager->AddGallery();
    Settle();
    Node* room = View()->rooms.back()->node();
    EXPECT_NEAR(room->WorldRect().width, static_cast<float>(screen.x), 0.5f) << screen.x;
    // The added room is the current one, so its middle lies at half the screen width: 540, 720 and
    // 360.
    EXPECT_NEAR(room->WorldPosition().x, static_cast<float>(screen.x) / 2, 0.5f) << "centred when current";
    manager->CloseGallery();
    DropManager(manager);
    FrameLoop::RunFrame();
  }
}

}  // namespace
}  // namespace gallery_test
