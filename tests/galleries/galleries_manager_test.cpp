// The galleries' data: the first free room, the stored texts, backgrounds in
// turn, paintings filling rooms in order, buying a room, paintings waiting for
// a room, storage that does not decode, and unloading when the view closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/prefs.h"
#include "engine/key_value_store.h"
#include "galleries/gallery_keys.h"
#include "gallery_fixture.h"
#include "../economy/counting_store.h"

namespace gallery_test {
namespace {

// Ends each room's list in the stored paintings text, the last one included, so one room already
// has one SEP. JSON allows this control character inside strings only when escaped, so it cannot
// be confused with the lists' own text.
const std::string SEP(1, '\x1f');

using GalleriesManagerTest = GalleryTest;

// With an empty store the manager creates the first room and writes both keys at once. The waiting
// list is different: it has no key at all while nothing waits.
TEST_F(GalleriesManagerTest, TheFirstStartOwnsOneFreeRoomWithBackgroundZero) {
  GalleriesManager* manager = MakeManager();
  EXPECT_EQ(GalleriesManager::Instance(), manager);
  EXPECT_EQ(manager->acquiredGalleries, (std::vector<int32_t>{0}));
  ASSERT_EQ(manager->savedGalleriesPaintings.size(), 1u);
  EXPECT_TRUE(manager->savedGalleriesPaintings[0].empty());
  EXPECT_EQ(Stored("earned-galleries"), R"({"list":[0]})");
  EXPECT_EQ(Stored("saved-galleries-paintings"), R"({"list":[]})" + SEP);
  EXPECT_FALSE(KeyValueStore::Current().HasKey(GalleriesManagerKeys::LEVELS_TO_BE_ADDED));
  EXPECT_EQ(GalleriesManagerKeys::LEVELS_TO_BE_ADDED, "gallery-waiting-paintings");
}

TEST_F(GalleriesManagerTest, BackgroundsComeInTurn) {
  GalleriesManager* manager = MakeManager();
  for (int i = 0; i < 4; ++i) manager->AddGallery();
  // The fixture supplies three backgrounds, so the fourth room starts again at 0 and the fifth
  // gets 1.
  EXPECT_EQ(manager->acquiredGalleries, (std::vector<int32_t>{0, 1, 2, 0, 1}));
  EXPECT_EQ(Stored("earned-galleries"), R"({"list":[0,1,2,0,1]})");
  EXPECT_EQ(manager->savedGalleriesPaintings.size(), 5u);
}

TEST_F(GalleriesManagerTest, PaintingsAreStoredInTheNestedListFormatAndReadBack) {
  GalleriesManager* manager = MakeManager();
  ASSERT_TRUE(manager->SavePainting(Painting(7, LevelDifficulty::Hard)));
  manager->AddGallery();
  // The difficulty is stored as a number, 3 for Hard here and 1 for Easy in later tests, so
  // renumbering the enum would change the meaning of saved data. The second room is stored as an
  // empty list, which keeps list positions and room positions in step.
  EXPECT_EQ(Stored("saved-galleries-paintings"),
            R"({"list":[{"_gameMode":0,"_difficulty":3,"_index":7}]})" + SEP + R"({"list":[]})" + SEP);

  // The first manager must be gone before the next is made, since a second one alive at the same
  // time removes itself.
  DropManager(manager);
  EXPECT_EQ(GalleriesManager::Instance(), nullptr);
  GalleriesManager* again = MakeManager();
  EXPECT_EQ(again->acquiredGalleries, (std::vector<int32_t>{0, 1}));
  ASSERT_EQ(again->savedGalleriesPaintings.size(), 2u);
  EXPECT_EQ(again->savedGalleriesPaintings[0], (std::vector<LevelInfo>{Painting(7, LevelDifficulty::Hard)}));
  EXPECT_TRUE(again->savedGalleriesPaintings[1].empty());
}

TEST_F(GalleriesManagerTest, PaintingsFillRoomsInOrderFourEach) {
  GalleriesManager* manager = MakeManager();
  // No painting is refused and uses up no frame: the four calls that follow still all succeed.
  EXPECT_FALSE(manager->SavePainting(std::nullopt));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(manager->SavePainting(Painting(i)));
  // Four paintings fill the only room, and -1 stands for no free frame in any room.
  EXPECT_EQ(manager->GetFirstRoomWithEmptySlot(), -1);
  EXPECT_FALSE(manager->SavePainting(Painting(4))) << "no free frame";
  manager->AddGallery();
  EXPECT_EQ(manager->GetFirstRoomWithEmptySlot(), 1);
  ASSERT_TRUE(manager->SavePainting(Painting(4)));
  EXPECT_EQ(manager->savedGalleriesPaintings[1], (std::vector<LevelInfo>{Painting(4)})) << "the fifth goes to room 2";
  for (int i = 5; i < 8; ++i) ASSERT_TRUE(manager->SavePainting(Painting(i)));
  EXPECT_FALSE(manager->SavePainting(Painting(8)));
  EXPECT_EQ(manager->savedGalleriesPaintings[0].size(), 4u);
  EXPECT_EQ(manager->savedGalleriesPaintings[1].size(), 4u);
}

TEST_F(GalleriesManagerTest, ARoomCostsItsPriceAndTooFewCoinsChangeNothing) {
  GalleriesManager* manager = MakeManager();
  struct Case {
    int coins;
    bool bought;
    int coinsAfter;
    // The cases build on one another, because the manager is kept and only the coins are set anew.
    // The price is 200: 199 is refused, 200 leaves 0 and makes two rooms, 450 leaves 250 and makes
    // three.
    size_t rooms;
  } cases[] = {{199, false, 199, 1}, {0, false, 0, 1}, {200, true, 0, 2}, {450, true, 250, 3}};
  for (Case c : cases) {
    SCOPED_TRACE(c.coins);
    GameSettings::SetCoins(c.coins);
    std::string storedRooms = Stored("earned-galleries");
    // A new capture for each case, so that only this purchase's sound is counted.
    Log::Capture capture;
    EXPECT_EQ(manager->PurchaseGallery(), c.bought);
    EXPECT_EQ(GameSettings::Coins(), c.coinsAfter);
    EXPECT_EQ(manager->acquiredGalleries.size(), c.rooms);
    EXPECT_EQ(Played(capture, "unlock-gallery"), c.bought ? 1u : 0u);
    if (!c.bought) {
      EXPECT_EQ(Stored("earned-galleries"), storedRooms);
    }
  }
}

// The price and the room are one transaction of the store.
TEST_F(GalleriesManagerTest, ABoughtRoomAndItsPriceCommitTogether) {
  GalleriesManager* manager = MakeManager();
  GameSettings::SetCoins(500);
  // The counting store goes in after the coins are set, so that this preparing write is not
  // counted.
  CountingStore& store = CountingStore::InstallOverCurrent();
  ASSERT_TRUE(manager->PurchaseGallery());
  EXPECT_EQ(store.UnbatchedWrites(), 0);
  EXPECT_EQ(store.Commits(), 1);
  // Coins, rooms and walls are each written once inside the single commit, so a stored state with
  // the price paid but no room cannot arise between them.
  for (const char* key : {"game-settings", "earned-galleries", "saved-galleries-paintings"})
    EXPECT_EQ(store.Writes(key), 1) << key;
}

TEST_F(GalleriesManagerTest, APaintingWithoutAFrameWaitsEvenAfterClosingAndHangsInTheNextRoom) {
  GalleriesManager* manager = MakeManager();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(manager->SavePainting(Painting(i)));
  // All four frames are taken, so the painting joins the waiting list, which is stored at once and
  // not only on closing.
  manager->ShowGallery(Painting(9));
  EXPECT_EQ(manager->levelToBeAdded(), Painting(9));
  EXPECT_EQ(Stored("gallery-waiting-paintings"), R"({"list":[{"_gameMode":0,"_difficulty":1,"_index":9}]})");
  manager->CloseGallery();
  EXPECT_EQ(manager->levelToBeAdded(), Painting(9)) << "the painting the player earned is kept";

  // Next run: still waiting; a second one queues behind it.
  DropManager(manager);
  manager = MakeManager();
  EXPECT_EQ(manager->levelToBeAdded(), Painting(9));
  manager->ShowGallery(Painting(10));
  EXPECT_EQ(manager->levelsToBeAdded, (std::vector<LevelInfo>{Painting(9), Painting(10)}));
  manager->CloseGallery();

  // A room earned while the view is closed receives both, oldest first.
  manager->AddGallery();
  EXPECT_EQ(manager->savedGalleriesPaintings[1], (std::vector<LevelInfo>{Painting(9), Painting(10)}));
  EXPECT_TRUE(manager->levelsToBeAdded.empty());
  // Once the queue is empty its key is deleted, which brings the store back to the state of a
  // first start.
  EXPECT_FALSE(KeyValueStore::Current().HasKey("gallery-waiting-paintings"));
}

TEST_F(GalleriesManagerTest, StorageThatDoesNotDecodeIsKeptAsideAndNoPaintingIsDropped) {
  // The vectors rooms and hung run in parallel: rooms[i] is the background of room i and hung[i]
  // the number of paintings on its walls.
  struct Case {
    const char* what;
    const char* earned;
    std::string paintings;
    std::vector<int32_t> rooms;
    std::vector<size_t> hung;
  };
  const std::string room = R"({"list":[{"_gameMode":0,"_difficulty":1,"_index":2}]})" + SEP;
  // The longer of the two stored lists decides how many rooms there are. Missing walls become
  // empty rooms; missing rooms are added with the backgrounds that follow the last one, so a
  // stored 1 with three walls gives 1, 2, 0.
  const Case cases[] = {
      {"rooms text damaged: walls keep their paintings", "{oops", room + room, {0, 1}, {1, 1}},
      {"walls text damaged: the rooms stay, empty", R"({"list":[0,1]})", "not json" + SEP, {0, 1}, {0, 0}},
      {"fewer walls than rooms", R"({"list":[2,0]})", room, {2, 0}, {1, 0}},
      {"fewer rooms than walls", R"({"list":[1]})", room + room + room, {1, 2, 0}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also removes a .damaged copy left by the case before, which could otherwise satisfy the
    // check below.
    KeyValueStore::Current().DeleteAll();
    KeyValueStore::Current().SetString("earned-galleries", c.earned);
    KeyValueStore::Current().SetString("saved-galleries-paintings", c.paintings);
    Log::Capture capture;
    GalleriesManager* manager = MakeManager();
    EXPECT_EQ(manager->acquiredGalleries, c.rooms);
    ASSERT_EQ(manager->savedGalleriesPaintings.size(), c.hung.size());
    for (size_t i = 0; i < c.hung.size(); ++i) EXPECT_EQ(manager->savedGalleriesPaintings[i].size(), c.hung[i]);
    EXPECT_GE(capture.Count(LogLevel::Warning), 1u);
    if (c.paintings.starts_with("not json")) {
      EXPECT_EQ(KeyValueStore::Current().GetString("saved-galleries-paintings.damaged"), c.paintings);
    }
    DropManager(manager);
  }
}

TEST_F(GalleriesManagerTest, ASecondManagerRemovesItself) {
  GalleriesManager* first = MakeManager();
  Log::Capture capture;
  GalleriesManager* second = MakeManager();
  // The Ref turns false once the node is destroyed, whereas the plain pointer second must not be
  // used after the next frame.
  Ref<Node> secondNode = second->node();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Multiple galleriesManager instances"));
  FrameLoop::RunFrame();
  EXPECT_FALSE(secondNode);
  EXPECT_EQ(GalleriesManager::Instance(), first);
  EXPECT_EQ(first->acquiredGalleries.size(), 1u) << "the newcomer added no room";
}

TEST_F(GalleriesManagerTest, ClosingUnloadsEachDistinctPaintingOnce) {
  GalleriesManager* manager = MakeManager();
  manager->SavePainting(Painting(1));
  manager->SavePainting(Painting(1));  // the same painting, finished twice
  manager->SavePainting(Painting(2, LevelDifficulty::Hard));
  manager->ShowGallery();
  FrameLoop::RunFrame();
  // Three paintings hang but two are equal, so the pictures are loaded twice in all.
  EXPECT_EQ(AssetLoader::LevelLoadCount(), 2) << "one load per distinct painting";
  // A weak pointer lets the test watch the texture without keeping it alive. The level is already
  // loaded, so this call does not raise the load count.
  std::weak_ptr<Texture> picture = AssetLoader::GetLevel(Painting(1))->highRes;
  std::weak_ptr<Texture> background = AssetLoader::GetGalleryBackground(0);  // the room in sight's
  ASSERT_FALSE(background.expired());
  manager->CloseGallery();
  EXPECT_FALSE(manager->IsGalleryOpen());
  // The textures are not required to be gone right after CloseGallery, only once a few frames have
  // passed.
  FrameLoop::RunFrames(3);
  EXPECT_TRUE(picture.expired()) << "the pictures are freed once the frame that showed them is gone";
  EXPECT_TRUE(background.expired()) << "and so is the room's background";
  manager->ShowGallery();
  // Two loads from the first opening and two from this one, as closing dropped both levels.
  EXPECT_EQ(AssetLoader::LevelLoadCount(), 4) << "reopening loads them again";
  manager->CloseGallery();
  manager->CloseGallery();  // closed already: nothing
}

TEST_F(GalleriesManagerTest, WithoutAnyBackgroundARoomIsStillARoom) {
  // SetUp reads this field when it writes the asset folder, so the fixture is taken down and set
  // up again to get an empty background list.
  backgrounds = 0;
  TearDown();
  SetUp();
  Log::Capture capture;
  GalleriesManager* manager = MakeManager();
  manager->AddGallery();
  // With no background to take turns with, each room stores 0.
  EXPECT_EQ(manager->acquiredGalleries, (std::vector<int32_t>{0, 0}));
  GameSettings::SetCoins(500);
  EXPECT_TRUE(manager->PurchaseGallery()) << "the coins buy a room that exists";
  EXPECT_EQ(manager->acquiredGalleries.size(), 3u);
  manager->ShowGallery(Painting(3));
  EXPECT_EQ(manager->savedGalleriesPaintings[0], (std::vector<LevelInfo>{Painting(3)}));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "No gallery backgrounds"));
}

}  // namespace
}  // namespace gallery_test
