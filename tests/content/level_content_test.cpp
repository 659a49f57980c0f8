// Every shipped level picture, read as the game reads it, must be a fair
// puzzle: each section uniquely solvable by line logic alone and filled
// between 30 % and 70 %. Also checks that no step cleared the colour of
// transparent (solution) cells, and that the tutorial picture fits its stages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/level_reader.h"
#include "engine/resources.h"
#include "level_check.h"
#include "paper_cut.h"

namespace {

namespace fs = std::filesystem;

const std::string ASSETS_DIR = std::string(NONOGRAM_SOURCE_DIR) + "/assets";

// Points the engine's resource root at the shipped assets for the length of a test. The root is
// static state shared by the whole process, so TearDown resets it for whatever test runs next.
class LevelContentTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoot(ASSETS_DIR); }
  void TearDown() override { engine::Resources::SetRoot(""); }

  // Maps the file stem, such as Easy_lvl001, to its parsed descriptor. A file that fails to parse
  // is reported and left out, so a caller sees it as absent. EXPECT is used because ASSERT needs a
  // function returning void.
  static std::map<std::string, content::LevelDescriptor> Descriptors() {
    std::map<std::string, content::LevelDescriptor> out;
    for (const auto& e : fs::directory_iterator(ASSETS_DIR + "/Levels")) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      // The extra parentheses around the first iterator keep the compiler from reading this line
      // as a function declaration.
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string error;
      auto d = content::ParseLevelDescriptor(text, &error);
      EXPECT_TRUE(d) << e.path() << ": " << error;
      if (d) out[e.path().stem().string()] = *d;
    }
    return out;
  }

  static nlohmann::json Manifest() {
    std::ifstream in(std::string(NONOGRAM_SOURCE_DIR) + "/tools/content/manifest.json");
    // With exceptions off, a missing or malformed manifest comes back as a discarded value, which
    // the caller has to test for.
    return nlohmann::json::parse(in, nullptr, false);
  }
};

std::string LevelPath(const std::string& difficulty, int index) {
  char buffer[32];
  // The index counts from 0 but the names count from 1 with three digits: Easy and 0 give
  // Easy_lvl001, and 41 gives Easy_lvl042. snprintf cuts off a name that is too long instead of
  // overrunning the buffer.
  std::snprintf(buffer, sizeof buffer, "%s_lvl%03d", difficulty.c_str(), index + 1);
  return buffer;
}

TEST_F(LevelContentTest, EveryDifficultyShipsFortyTwoPaintingsOfItsSize) {
  const auto descriptors = Descriptors();
  for (const auto& [difficulty, size] : {std::pair{"Easy", 20}, std::pair{"Medium", 20}, std::pair{"Hard", 30}}) {
    for (int i = 0; i < 42; ++i) {
      const std::string name = LevelPath(difficulty, i);
      auto it = descriptors.find(name);
      // This must be fatal, since the iterator is dereferenced right after.
      ASSERT_NE(it, descriptors.end()) << name;
      const auto low = engine::Resources::LoadTexture(it->second.lowRes);
      ASSERT_TRUE(low) << name;
      // The low-resolution picture has one pixel per board cell, so its side is the board size,
      // while the finished painting is 512 pixels square at any difficulty.
      EXPECT_EQ(low->width(), size) << name;
      EXPECT_EQ(low->height(), size) << name;
      const auto high = engine::Resources::LoadTexture(it->second.highRes);
      ASSERT_TRUE(high) << name;
      EXPECT_EQ(high->width(), 512) << name;
      EXPECT_EQ(high->height(), 512) << name;
      EXPECT_TRUE(engine::Resources::LoadTexture(it->second.icon)) << name;
      EXPECT_TRUE(engine::Resources::LoadTexture(it->second.background)) << name;
    }
  }
  // Index 42 would be Easy_lvl043, one past the last painting. Extra paintings of the other
  // difficulties show up in the section total of the next test.
  EXPECT_EQ(descriptors.count(LevelPath("Easy", 42)), 0u);
}

TEST_F(LevelContentTest, EveryShippedSectionIsAFairPuzzle) {
  int sections = 0;
  for (const auto& [name, d] : Descriptors()) {
    // The tutorial picture is 5 cells wide and does not split into equal halves, so
    // TutorialPictureFitsItsStages checks it as a whole.
    if (name == "Onboarding") continue;
    const auto low = engine::Resources::LoadTexture(d.lowRes);
    ASSERT_TRUE(low) << name;
    for (const auto& c : content::CheckPainting(*low)) {
      ++sections;
      // A section is half the painting wide: 10 cells for a 20-cell picture and 15 for a 30-cell
      // one.
      EXPECT_EQ(c.width, low->width() / 2);
      EXPECT_TRUE(c.unique) << name << " " << content::SectionName(c.section) << " is not uniquely line-solvable";
      EXPECT_FALSE(c.contradiction) << name;
      EXPECT_GE(c.fill, content::MIN_FILL) << name << " " << content::SectionName(c.section);
      EXPECT_LE(c.fill, content::MAX_FILL) << name << " " << content::SectionName(c.section);
    }
    // Only alpha 0 (fill) and fully opaque (cross) cells: nothing in between
    // that a resampler or editor could have left.
    for (const auto& p : low->GetPixels()) ASSERT_TRUE(p.a == 0.f || p.a == 1.f) << name;
  }
  // Three difficulties of 42 paintings make 126, with four sections each: 504. The total also
  // fails if a descriptor was dropped while parsing or if a painting yielded no sections.
  EXPECT_EQ(sections, 126 * 4);
}

TEST_F(LevelContentTest, MediumSectionsNeedMoreDeductionThanEasyOnes) {
  std::map<std::string, std::pair<double, int>> depth;  // difficulty -> (sum, count)
  for (const auto& [name, d] : Descriptors()) {
    if (name == "Onboarding") continue;
    // The text before the underscore is the difficulty: Medium_lvl007 goes under Medium.
    const std::string difficulty = name.substr(0, name.find('_'));
    for (const auto& c : content::CheckPainting(*engine::Resources::LoadTexture(d.lowRes))) {
      depth[difficulty].first += c.depth;
      depth[difficulty].second += 1;
    }
  }
  const double easy = depth["Easy"].first / depth["Easy"].second;
  const double medium = depth["Medium"].first / depth["Medium"].second;
  // The averages must differ by more than a whole step: if Easy averages 3.0, Medium has to exceed
  // 4.0. Both use 20-cell pictures, so board size does not account for the gap.
  EXPECT_GT(medium, easy + 1.0);
}

TEST_F(LevelContentTest, ColoursOfSolutionSquaresSurviveAsGenerated) {
  // The generator recorded a hash of every picture's RGB, transparent cells
  // included; a loader or optimiser that premultiplied or cleared them changes it.
  const auto manifest = Manifest();
  ASSERT_FALSE(manifest.is_discarded());
  // A copy, because the manifest is const and the tutorial entry is appended so that it goes
  // through the same loop.
  auto levels = manifest["levels"];
  levels.push_back(manifest["tutorial"]);
  std::set<std::string> names;
  for (const auto& level : levels) {
    const std::string name = level["name"];
    names.insert(name);
    const auto low = engine::Resources::LoadTexture("Levels/" + name + "/lowRes");
    ASSERT_TRUE(low) << name;
    EXPECT_EQ(content::ColourHash(*low), level["colourHash"].get<std::string>()) << name;
    // This does not depend on the recorded hash. If the colours had been cleared before the hash
    // was taken, the hashes would still agree, but no transparent cell would have a non-zero
    // channel.
    bool colouredSolutionSquare = false;
    for (const auto& p : low->GetPixels())
      colouredSolutionSquare = colouredSolutionSquare || (p.a == 0.f && (p.r > 0.f || p.g > 0.f || p.b > 0.f));
    EXPECT_TRUE(colouredSolutionSquare) << name;
  }
  // 3 * 42 paintings and the tutorial make 127. Names are collected in a set, so a repeated entry
  // lowers the count.
  EXPECT_EQ(names.size(), 127u);
}

TEST_F(LevelContentTest, PngWriterAndLoaderKeepTheColourOfTransparentPixels) {
  // Four of the six pixels have alpha 0 but a non-zero colour. Premultiplying on the way out or in
  // would turn them black and fail the exact comparison below.
  engine::Texture t(3, 2);
  t.SetPixel(0, 0, engine::Color::FromBytes(200, 30, 40, 0));
  t.SetPixel(1, 0, engine::Color::FromBytes(10, 220, 90, 0));
  t.SetPixel(2, 0, engine::Color::FromBytes(250, 250, 250, 255));
  t.SetPixel(0, 1, engine::Color::FromBytes(1, 2, 3, 0));
  t.SetPixel(1, 1, engine::Color::FromBytes(77, 66, 55, 255));
  t.SetPixel(2, 1, engine::Color::FromBytes(255, 255, 255, 0));
  const std::string path = std::string(NONOGRAM_BINARY_DIR) + "/level_content_roundtrip.png";
  ASSERT_TRUE(engine::Resources::SavePng(t, path));
  const auto back = engine::Resources::LoadPngFile(path);
  ASSERT_TRUE(back);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back->GetPixel(x, y), t.GetPixel(x, y)) << x << "," << y;
  // And the level read from it keeps those colours on its solution squares.
  const Level level = LevelReader::GetLevelFromTexture2D(*back);
  // Alpha 0 marks a solution square, so the cell is not empty. The reader keeps its RGB but makes
  // it opaque, hence alpha 255 in the next check.
  EXPECT_FALSE(level.emptyCells[0][0]);
  EXPECT_EQ(level.pixels[0][0], engine::Color::FromBytes(200, 30, 40, 255));
  fs::remove(path);
}

TEST_F(LevelContentTest, GeneratorPicturesKeepCellColoursUnderTheMask) {
  content::CellPicture cells;
  cells.size = 2;
  cells.palette = {engine::Color::Hex(0xDD2E44), engine::Color::Hex(0x3B88C3)};
  // Both grids are indexed [x][y], so an inner list is a column of the picture: label[0][1] is
  // palette entry 1 and ends up at pixel (0, 1).
  cells.label = {{0, 1}, {content::CellPicture::BACKGROUND, 0}};
  // True means an empty cell, written opaque; false means a solution square, written with alpha 0
  // over its palette colour. The background cell at (1, 0) takes the paper colour.
  const SquareGrid mask = {{false, true}, {true, false}};
  const auto paper = engine::Color::Hex(0xF7F3EC);
  const engine::Texture t = content::LowResPicture(cells, mask, paper);
  EXPECT_EQ(t.GetPixel(0, 0), engine::Color::Hex(0xDD2E44, 0));
  EXPECT_EQ(t.GetPixel(0, 1), engine::Color::Hex(0x3B88C3, 1));
  EXPECT_EQ(t.GetPixel(1, 0), paper.WithAlpha(1));
  EXPECT_EQ(t.GetPixel(1, 1), engine::Color::Hex(0xDD2E44, 0));
}

TEST_F(LevelContentTest, TutorialPictureFitsItsStages) {
  const auto descriptors = Descriptors();
  ASSERT_EQ(descriptors.count("Onboarding"), 1u);
  const auto low = engine::Resources::LoadTexture(descriptors.at("Onboarding").lowRes);
  ASSERT_TRUE(low);
  // The size is fatal because the stage lists below index the level up to [4][4].
  ASSERT_EQ(low->width(), 5);
  ASSERT_EQ(low->height(), 5);
  const auto whole = content::CheckWhole(*low);
  EXPECT_TRUE(whole.unique);

  // Stages 1-4 and 8 are played in fill mode, stage 6 in cross mode, so their
  // cells are solution squares and empty cells; together they cover the grid.
  const std::vector<std::vector<std::pair<int, int>>> fill = {
      {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}},
      {{0, 3}, {1, 3}, {2, 3}, {3, 3}},
      {{0, 2}, {1, 2}, {3, 2}, {4, 2}},
      {{0, 1}, {2, 1}, {3, 1}, {4, 1}},
      {{2, 0}}};
  const std::vector<std::pair<int, int>> cross = {{4, 3}, {2, 2}, {1, 1}, {0, 0}, {1, 0}, {3, 0}, {4, 0}};
  const Level level = LevelReader::GetLevelFromTexture2D(*low);
  std::set<std::pair<int, int>> covered;
  for (const auto& stage : fill)
    for (auto [x, y] : stage) {
      EXPECT_FALSE(level.emptyCells[x][y]) << x << "," << y;
      covered.insert({x, y});
    }
  for (auto [x, y] : cross) {
    EXPECT_TRUE(level.emptyCells[x][y]) << x << "," << y;
    covered.insert({x, y});
  }
  // The lists hold 5 + 4 + 4 + 4 + 1 = 18 fill cells and 7 cross cells. Exactly 25 distinct cells
  // therefore means that no cell is listed twice and none of the grid is left out.
  EXPECT_EQ(covered.size(), 25u);
}

}  // namespace
