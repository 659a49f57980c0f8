/*
 * Checks how level pictures and gallery backgrounds are found, loaded, cached and dropped. Fixture
 * tests write a small asset tree into a temporary folder, point Resources at it and count loads
 * through LevelLoadCount. The path test needs no files, and the last two tests read the assets
 * that ship with the game. The loader's cache and counter are static, so tests that load anything
 * reset them before and after; without that, counts would depend on test order.
 */
#include "galleries/asset_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/resources.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Provides three level assets: 001 is good, 002 has the wrong type and 003 is not JSON. File
// numbers start at 1 and LevelInfo indexes at 0, so these are indexes 0, 1 and 2.
class AssetLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test_support::MakeTempDir(std::string("asset_loader_") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "Levels" / "Easy_lvl001");
    engine::Texture t(4, 4, engine::Color(1, 0, 0, 1));
    t.SetPixel(0, 0, engine::Color(0.2f, 0.4f, 0.6f, 0));  // a filled cell keeps its colour
    ASSERT_TRUE(engine::Resources::SavePng(t, (root / "Levels/Easy_lvl001/lowRes.png").string()));
    ASSERT_TRUE(engine::Resources::SavePng(t, (root / "Levels/Easy_lvl001/highRes.png").string()));
    WriteFile("Levels/Easy_lvl001.json",
              R"({"type":"LevelImagesReference","lowRes":"Levels/Easy_lvl001/lowRes","highRes":"Levels/Easy_lvl001/highRes"})");
    // The lowRes path points at a picture that exists, so only the type can make the loader refuse
    // this asset.
    WriteFile("Levels/Easy_lvl002.json", R"({"type":"Something else","lowRes":"Levels/Easy_lvl001/lowRes"})");
    WriteFile("Levels/Easy_lvl003.json", "{ not json");
    engine::Resources::SetRoot(root.string());
    // Reset follows SetRoot so that nothing cached from another root can answer a request in this
    // test.
    AssetLoader::ResetForTests();
  }
  void WriteFile(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader reads it.
    std::ofstream(root / name) << text;
  }
  void TearDown() override {
    engine::Resources::SetRoot("");
    AssetLoader::ResetForTests();
    fs::remove_all(root);
  }
  fs::path root;
};

TEST(AssetLoaderPath, FollowsTheNamingScheme) {
  struct Case {
    GameMode mode;
    LevelDifficulty difficulty;
    int index;
    const char* path;
  };
  // The number in the name is the index plus one, padded to three digits: 41 gives 042, and 999
  // gives 1000, which simply grows wider. Difficulty appears only for Default mode, so a Hard
  // daily challenge has no Hard in its path.
  for (Case c : {Case{GameMode::Default, LevelDifficulty::Easy, 0, "Easy_lvl001"},
                 Case{GameMode::Default, LevelDifficulty::Hard, 41, "Hard_lvl042"},
                 Case{GameMode::Default, LevelDifficulty::Medium, 9, "Medium_lvl010"},
                 Case{GameMode::DailyChallenge, LevelDifficulty::Hard, 4, "DailyChallenge_lvl005"},
                 Case{GameMode::Event, LevelDifficulty::Easy, 999, "Event_lvl1000"}}) {
    EXPECT_EQ(AssetLoader::GetLevelPath(c.mode, c.difficulty, c.index), c.path);
  }
}

TEST_F(AssetLoaderTest, LoadsALevelOnceAndKeepsTheColourOfFilledCells) {
  LevelInfo info(GameMode::Default, LevelDifficulty::Easy, 0);
  auto level = AssetLoader::GetLevel(info);
  ASSERT_TRUE(level);
  ASSERT_TRUE(level->lowRes);
  EXPECT_EQ(level->lowRes->filterMode, engine::FilterMode::Point);
  engine::Color c = level->lowRes->GetPixel(0, 0);
  EXPECT_EQ(c.a, 0);
  // The cell is fully transparent yet its blue must survive, which it would not if colours were
  // multiplied by alpha on the way. The tolerance allows for rounding to eight bits a channel.
  EXPECT_NEAR(c.b, 0.6f, 0.01f);
  // The same pointer comes back, so callers share one loaded level.
  EXPECT_EQ(AssetLoader::GetLevel(info), level);
  EXPECT_EQ(AssetLoader::LevelLoadCount(), 1);
}

TEST_F(AssetLoaderTest, AMissingLevelIsLoadedOnceAndGivesNothing) {
  engine::Log::Capture capture;
  LevelInfo info(GameMode::Default, LevelDifficulty::Hard, 7);
  EXPECT_FALSE(AssetLoader::GetLevel(info));
  // A failure is remembered too: the second request neither tries the load again nor logs a second
  // warning.
  EXPECT_FALSE(AssetLoader::GetLevel(info));
  EXPECT_EQ(AssetLoader::LevelLoadCount(), 1);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(AssetLoaderTest, AnAssetOfAnotherTypeOrBrokenJsonIsNoLevel) {
  engine::Log::Capture capture;
  EXPECT_FALSE(AssetLoader::GetLevel(LevelInfo(GameMode::Default, LevelDifficulty::Easy, 1)));
  EXPECT_FALSE(AssetLoader::GetLevel(LevelInfo(GameMode::Default, LevelDifficulty::Easy, 2)));
  EXPECT_TRUE(capture.Contains("is not a LevelImagesReference"));
}

TEST_F(AssetLoaderTest, UnloadDropsTheEntrySoTheNextRequestLoadsAgain) {
  LevelInfo info(GameMode::Default, LevelDifficulty::Easy, 0);
  AssetLoader::UnloadLevel(LevelInfo(GameMode::Default, LevelDifficulty::Medium, 3));  // never loaded: harmless
  ASSERT_TRUE(AssetLoader::GetLevel(info));
  AssetLoader::UnloadLevel(info);
  ASSERT_TRUE(AssetLoader::GetLevel(info));
  // Two loads: the first request and the one after the unload. Unloading the level that was never
  // loaded added none.
  EXPECT_EQ(AssetLoader::LevelLoadCount(), 2);
}

TEST(AssetLoaderShipped, EveryMainModeLevelIsPresent) {
  AssetLoader::ResetForTests();
  int present = 0;
  for (auto d : {LevelDifficulty::Easy, LevelDifficulty::Medium, LevelDifficulty::Hard})
    for (int i = 0; i < 42; ++i)
      if (AssetLoader::GetLevel(LevelInfo(GameMode::Default, d, i))) ++present;
  // Three difficulties with 42 levels each make 126.
  EXPECT_EQ(present, 126);
  AssetLoader::ResetForTests();
}

TEST(AssetLoaderShipped, GalleryBackgroundsLoad) {
  AssetLoader::ResetForTests();
  EXPECT_GE(AssetLoader::GalleryBackgroundCount(), 6);
  auto galleries = AssetLoader::loadedGalleries();
  EXPECT_FALSE(galleries->sprite[1]) << "decoded only when a room needs it";
  auto first = AssetLoader::GetGalleryBackground(1);
  ASSERT_TRUE(first);
  EXPECT_GT(first->width(), 0);
  EXPECT_EQ(AssetLoader::GetGalleryBackground(1), first) << "kept once loaded";
  // Valid indexes end at the count minus one, so the count itself gives nothing.
  EXPECT_FALSE(AssetLoader::GetGalleryBackground(AssetLoader::GalleryBackgroundCount()));
  AssetLoader::ResetForTests();
}

}  // namespace
