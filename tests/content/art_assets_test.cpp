// The shipped art and sound content: every file that a folder's README lists exists and
// decodes, every file in the folder is listed, and the data assets point at real files.
// A missing or broken asset fails here rather than on a player's phone.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;

// Lookups start at the source root that the build passes in NONOGRAM_SOURCE_DIR, so the checks
// read the assets in the source tree. Paths inside the data assets are joined to this same folder.
const fs::path ASSETS = fs::path(NONOGRAM_SOURCE_DIR) / "assets";

// File names in backticks on the table rows of a README.
std::vector<std::string> ListedFiles(const fs::path& readme) {
  // The whole backtick span must be a bare file name: a slash or a space in it prevents a match,
  // and the extensions are lower case. Capture 1 is the name without the backticks. A file type
  // missing from this list cannot count as listed, so EveryFileInTheFolderIsListed would report
  // such a file even when its README names it.
  static const std::regex NAME("`([A-Za-z0-9._-]+\\.(png|wav|ttf|json|txt))`");
  std::vector<std::string> names;
  std::istringstream lines(test_support::ReadFile(readme));
  for (std::string line; std::getline(lines, line);) {
    // Only a line that starts with a pipe counts, so a file mentioned in prose or in an indented
    // table is not taken as listed.
    if (line.empty() || line[0] != '|') continue;
    // One row may name several files, and all matches are kept in README order, repeats included.
    for (std::sregex_iterator it(line.begin(), line.end(), NAME), end; it != end; ++it) {
      names.push_back((*it)[1]);
    }
  }
  return names;
}

// The zero defaults mark a failed load, so a caller checks width > 0 instead of a separate flag.
struct Picture {
  int width = 0;
  int height = 0;
};

// Decodes a PNG the way the game does; an empty result means it did not decode.
Picture LoadPicture(const fs::path& path) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (surface == nullptr) return {};
  // The size is copied out before the surface is freed, because SDL owns that memory and the
  // fields are gone afterwards.
  Picture picture{surface->w, surface->h};
  SDL_FreeSurface(surface);
  return picture;
}

// bytes is the length of the decoded sample data, not a number of samples, and ok stays false
// unless SDL accepted the file.
struct Sound {
  bool ok = false;
  SDL_AudioSpec wavFormat{};
  Uint32 bytes = 0;
};

Sound LoadSound(const fs::path& path) {
  Sound sound;
  Uint8* buffer = nullptr;
  // SDL_LoadWAV returns null on failure. On success it allocates the buffer, which must go back
  // through SDL_FreeWAV; only the format and the length are kept.
  if (SDL_LoadWAV(path.c_str(), &sound.wavFormat, &buffer, &sound.bytes) != nullptr) {
    sound.ok = true;
    SDL_FreeWAV(buffer);
  }
  return sound;
}

bool FontOpens(const fs::path& path) {
  // TTF_Init and TTF_Quit are paired inside this call, so callers need no font setup. The font has
  // to be closed before TTF_Quit, and the early return skips TTF_Quit because nothing was started.
  if (TTF_Init() != 0) return false;
  TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
  const bool opened = font != nullptr;
  if (opened) TTF_CloseFont(font);
  TTF_Quit();
  return opened;
}

nlohmann::json ReadJson(const fs::path& path) {
  // Malformed text gives a discarded value instead of an exception. contains() is false on such a
  // value, so the tests below fail at their first ASSERT rather than by a throw.
  return nlohmann::json::parse(test_support::ReadFile(path), nullptr, /*allow_exceptions=*/false);
}

// The parameter is the name of a folder directly under assets/, and both tests below run once for
// each name.
class ArtAssetsFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(ArtAssetsFolder, EveryListedFileExistsAndDecodes) {
  const fs::path folder = ASSETS / GetParam();
  ASSERT_TRUE(fs::exists(folder / "README.md")) << folder;
  const std::vector<std::string> listed = ListedFiles(folder / "README.md");
  // Without this check, a README whose table no longer matches the pattern would give an empty
  // loop and a passing test.
  ASSERT_FALSE(listed.empty()) << "no files listed in " << folder / "README.md";
  for (const std::string& name : listed) {
    const fs::path path = folder / name;
    // A missing file ends the test for this folder, while the decode checks below are EXPECTs, so
    // several broken files can show up in one run.
    ASSERT_TRUE(fs::is_regular_file(path)) << "listed but missing: " << path;
    const std::string ext = path.extension().string();
    if (ext == ".png") {
      const Picture picture = LoadPicture(path);
      EXPECT_GT(picture.width, 0) << "does not decode: " << path << " " << IMG_GetError();
      EXPECT_GT(picture.height, 0) << path;
    } else if (ext == ".wav") {
      const Sound sound = LoadSound(path);
      EXPECT_TRUE(sound.ok) << "does not decode: " << path << " " << SDL_GetError();
      EXPECT_GT(sound.bytes, 0u) << "empty sound: " << path;
    } else if (ext == ".ttf") {
      EXPECT_TRUE(FontOpens(path)) << "font does not open: " << path << " " << TTF_GetError();
    } else if (ext == ".json") {
      // Only the syntax is checked here; the ArtAssets tests look into the contents of particular
      // JSON files.
      EXPECT_FALSE(ReadJson(path).is_discarded()) << "not JSON: " << path;
    } else {
      // Given the extensions ListedFiles accepts, only .txt reaches this branch, and it merely has
      // to be non-empty.
      EXPECT_GT(fs::file_size(path), 0u) << path;
    }
  }
}

TEST_P(ArtAssetsFolder, EveryFileInTheFolderIsListed) {
  const fs::path folder = ASSETS / GetParam();
  const std::vector<std::string> listedNames = ListedFiles(folder / "README.md");
  const std::set<std::string> listed(listedNames.begin(), listedNames.end());
  // The iterator does not descend, but a subfolder is itself an entry. A name without one of the
  // accepted extensions can never be in the set, so it fails here.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "README.md") continue;
    EXPECT_TRUE(listed.count(name) == 1) << "not listed in its README: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Content, ArtAssetsFolder,
                         ::testing::Values("UI", "Galleries", "Trophies", "Sounds", "Fonts"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // The folder name becomes the suffix of the test name, so it must be
                           // unique and use only letters, digits and underscores, as GoogleTest
                           // requires.
                           return std::string(info.param);
                         });

// Each path inside a data asset is relative to assets/ and must be a picture that decodes.
void ExpectPicture(const nlohmann::json& path, Picture* size = nullptr) {
  // An ASSERT returns from this helper only, not from the calling test, and it leaves *size
  // untouched. It has to come before get<std::string>(), which throws on another JSON type.
  ASSERT_TRUE(path.is_string()) << path.dump();
  const Picture picture = LoadPicture(ASSETS / path.get<std::string>());
  EXPECT_GT(picture.width, 0) << "missing or broken: " << path.get<std::string>();
  if (size != nullptr) *size = picture;
}

TEST(ArtAssets, TrophiesCoverEveryMonthFromJanuary2020ThroughDecember2030) {
  const nlohmann::json asset = ReadJson(ASSETS / "Trophies" / "TrophyResoruces.json");
  ASSERT_TRUE(asset.contains("trophy") && asset["trophy"].is_array());
  const nlohmann::json& trophies = asset["trophy"];
  // 2020 through 2030 is 11 years, so at least 132 entries; more are allowed. This also makes
  // index 131 below valid.
  ASSERT_GE(trophies.size(), 11u * 12u);
  for (std::size_t month = 0; month < trophies.size(); ++month) {
    SCOPED_TRACE("month index " + std::to_string(month));
    // Indexing a const JSON object by an absent key is undefined, so both keys are confirmed
    // first.
    ASSERT_TRUE(trophies[month].contains("locked") && trophies[month].contains("unlocked"));
    ExpectPicture(trophies[month]["locked"]);
    ExpectPicture(trophies[month]["unlocked"]);
    // This compares the paths, not the pixels.
    EXPECT_NE(trophies[month]["locked"], trophies[month]["unlocked"]);
  }
  // Entry m belongs to month m counted from January 2020.
  EXPECT_EQ(trophies[0]["unlocked"], "Trophies/trophy-2020-01-unlocked.png");
  // December 2030 is 10 * 12 + 11 = 131 months after January 2020.
  EXPECT_EQ(trophies[131]["unlocked"], "Trophies/trophy-2030-12-unlocked.png");
}

TEST(ArtAssets, GalleryBackgroundsAreAtLeastSixRoomsOfOneSize) {
  const nlohmann::json asset = ReadJson(ASSETS / "Galleries" / "ArtGalleryReference.json");
  ASSERT_TRUE(asset.contains("sprite") && asset["sprite"].is_array());
  const nlohmann::json& rooms = asset["sprite"];
  ASSERT_GE(rooms.size(), 6u);
  Picture first;
  ExpectPicture(rooms[0], &first);
  for (const auto& room : rooms) {
    Picture picture;
    ExpectPicture(room, &picture);
    EXPECT_EQ(picture.width, first.width) << room;
    EXPECT_EQ(picture.height, first.height) << room;
  }
  // A repeated path collapses in the set: six rooms with one used twice would give 5 against 6.
  const std::set<std::string> distinct(rooms.begin(), rooms.end());
  EXPECT_EQ(distinct.size(), rooms.size());
}

TEST(ArtAssets, EverySoundIdHasItsClipInTheSoundList) {
  const std::vector<std::string> ids = {
      "fill-square", "cross-squares", "line-completed", "using-hint", "wrong-square",
      "start-game", "restart", "revive", "level-failed", "hint-button",
      "switch-square-cross-button", "level-complete-board-filling", "level-complete-good-job",
      "level-complete-cheers", "level-complete-completed-section",
      "level-complete-completed-painting", "level-complete-completed-cheers", "level-complete",
      "level-complete-daily-challenge", "complete-challenge-month", "unlock-trophy",
      "add-painting", "add-painting-hit", "unlock-gallery", "coins-earned", "not-enough-coins",
      "menu-button", "toggle-on", "toggle-off"};
  const nlohmann::json asset = ReadJson(ASSETS / "Sounds" / "SFXList.json");
  ASSERT_TRUE(asset.contains("sfxList") && asset["sfxList"].is_array());
  std::set<std::string> names;
  for (const auto& entry : asset["sfxList"]) {
    const std::string name = entry.value("name", "");
    // insert() reports false for a name already present, so two entries cannot share a sound id.
    EXPECT_TRUE(names.insert(name).second) << "twice in the list: " << name;
    const Sound sound = LoadSound(ASSETS / entry.value("clip", ""));
    EXPECT_TRUE(sound.ok) << "no clip for " << name;
    // Short effects: mono 16-bit, and none longer than a few seconds.
    EXPECT_EQ(sound.wavFormat.channels, 1) << name;
    EXPECT_EQ(sound.wavFormat.format, AUDIO_S16LSB) << name;
    // Mono 16-bit sound takes 2 bytes per sample, so the limit is 4 seconds: at 44100 Hz, fewer
    // than 352800 bytes.
    EXPECT_LT(sound.bytes, static_cast<Uint32>(sound.wavFormat.freq) * 2u * 4u) << name;
  }
  // The check runs one way: names in the list beyond these ids are allowed.
  for (const std::string& id : ids) EXPECT_EQ(names.count(id), 1u) << "no sound for " << id;
}

TEST(ArtAssets, NineSliceBordersFitInsideTheirPictures) {
  // README rows: | `file` | W x H | l,t,r,b | notes |
  static const std::regex ROW(R"(^\| `([^`]+\.png)` \| (\d+) x (\d+) \| (\d+),(\d+),(\d+),(\d+) \|)");
  std::istringstream lines(test_support::ReadFile(ASSETS / "UI" / "README.md"));
  int sliced = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    // Rows without a size and four borders are skipped here.
    if (!std::regex_search(line, m, ROW)) continue;
    ++sliced;
    const Picture picture = LoadPicture(ASSETS / "UI" / m[1].str());
    EXPECT_EQ(picture.width, std::stoi(m[2])) << m[1];
    EXPECT_EQ(picture.height, std::stoi(m[3])) << m[1];
    // Groups 4 to 7 are left, top, right and bottom. The strict comparison leaves at least one
    // pixel to stretch: borders of 40 and 40 fit a width of 100, but 50 and 50 do not.
    EXPECT_LT(std::stoi(m[4]) + std::stoi(m[6]), picture.width) << m[1];
    EXPECT_LT(std::stoi(m[5]) + std::stoi(m[7]), picture.height) << m[1];
  }
  // This guards against a changed table layout, which would match no row and let the loop pass
  // unnoticed.
  EXPECT_GE(sliced, 10) << "panels and buttons come as nine-slice pictures";
}

}  // namespace
