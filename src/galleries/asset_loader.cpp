/*
 * Finds level pictures and gallery backgrounds through JSON descriptors and caches what it loads.
 * A level goes from its mode or difficulty and index to a path, then to the cache, and only on a
 * miss to LoadFromDisk. Gallery backgrounds work in two steps: the list of names is read once, and
 * each texture is loaded when first asked for. The caches are shared static state, and their
 * shared pointers keep assets alive until an unload call lets go of them.
 */
#include "galleries/asset_loader.h"

#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"

using engine::Log;
using engine::Resources;

std::string AssetLoader::GetLevelPath(GameMode mode, LevelDifficulty difficulty, int level) {
  // Outside the default mode the difficulty plays no part in the name.
  std::string path = mode != GameMode::Default ? LevelInfo::ModeName(mode) : LevelInfo::DifficultyName(difficulty);
  char number[16];
  // Levels count from 0 in code and from 1 in file names: index 11 gives "_lvl012". Three digits
  // are a minimum, so index 999 gives "_lvl1000".
  std::snprintf(number, sizeof number, "%03d", level + 1);
  return path + "_lvl" + number;
}

namespace {
// A data asset as JSON; null when it is missing or does not parse (logged).
nlohmann::json LoadJsonAsset(const std::string& name) {
  auto text = Resources::LoadText(name);
  if (!text) return nullptr;
  // The false turns exceptions off; bad text comes back as a discarded value, tested next.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Warning("Asset " + name + " is not a JSON object");
    return nullptr;
  }
  return json;
}
// A missing member and one that is not a string both read as empty, so callers need no type
// checks.
std::string Member(const nlohmann::json& json, const char* key) {
  auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::shared_ptr<LevelImagesReference> AssetLoader::LoadFromDisk(const std::string& path) {
  // Counts every attempt, failed ones included; cache hits never get here.
  ++levelLoads_;
  std::string name = std::string(LEVELS_FOLDER) + "/" + path;
  // Checked first so that the log tells a missing level from a malformed one.
  if (Resources::FindPath(name + ".json").empty()) {
    Log::Warning("No level asset " + name);
    return nullptr;
  }
  auto descriptor = LoadJsonAsset(name + ".json");
  if (descriptor.is_null() || Member(descriptor, "type") != "LevelImagesReference") {
    Log::Warning("Asset " + name + " is not a LevelImagesReference");
    return nullptr;
  }
  auto level = std::make_shared<LevelImagesReference>();
  level->name = std::filesystem::path(path).filename().string();
  level->lowRes = Resources::LoadTexture(Member(descriptor, "lowRes"));
  // Without its cells a level is of no use, so this picture alone can fail the load.
  if (!level->lowRes) return nullptr;  // undecodable; Resources logged it
  // Cells are read one pixel each; never blend them when drawn.
  level->lowRes->filterMode = engine::FilterMode::Point;
  // The cells are read at once; the others are decoded when first used (the
  // menu's frame shows the cells only). Who needs one at a chosen moment
  // (a level's win, a gallery's pacing) makes its pixels then.
  level->highRes = Resources::LoadTextureOnUse(Member(descriptor, "highRes"));
  level->icon = Resources::LoadTextureOnUse(Member(descriptor, "icon"));
  level->background = Resources::LoadTextureOnUse(Member(descriptor, "background"));
  return level;
}

std::shared_ptr<LevelImagesReference> AssetLoader::GetLevel(const LevelInfo& levelIndex) {
  return GetLevel(GetLevelPath(levelIndex.gameMode(), levelIndex.difficulty(), levelIndex.index()));
}

std::shared_ptr<LevelImagesReference> AssetLoader::GetLevel(const std::string& path) {
  // The entry may hold null from an earlier miss. That level is not tried again until UnloadLevel
  // or ResetForTests removes the entry.
  if (auto it = loadedLevels.find(path); it != loadedLevels.end()) return it->second;
  auto level = LoadFromDisk(path);
  loadedLevels[path] = level;  // misses are cached too
  return level;
}

void AssetLoader::UnloadLevel(const LevelInfo& info) {
  std::string path = GetLevelPath(info.gameMode(), info.difficulty(), info.index());
  // Dropped before the sweep, so the cache no longer holds the level's textures. A level someone
  // else still shares stays alive.
  loadedLevels.erase(path);
  Resources::UnloadUnusedAssets();
}

// The result is kept even when it is empty, so a missing descriptor is read and logged once, and
// callers never get null.
std::shared_ptr<ArtGalleryReference> AssetLoader::loadedGalleries() {
  if (loadedGalleries_) return loadedGalleries_;
  auto galleries = std::make_shared<ArtGalleryReference>();
  auto descriptor = LoadJsonAsset(std::string(GALLERIES_FOLDER) + "/" + ART_GALLERY_NAME + ".json");
  if (!descriptor.is_null() && descriptor.contains("sprite") && descriptor["sprite"].is_array()) {
    for (auto& entry : descriptor["sprite"]) {
      std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
      if (name.empty() || Resources::FindPath(name).empty()) {
        Log::Warning("Gallery background " + entry.dump() + " is missing; skipped");
        // A skipped entry leaves no gap: if the second of three is missing, the third gets index
        // 1.
        continue;
      }
      galleries->names.push_back(name);
    }
    // Keeps sprite parallel to names, one empty slot for each, filled by GetGalleryBackground.
    galleries->sprite.resize(galleries->names.size());
  }
  if (galleries->names.empty()) Log::Warning(std::string("No gallery backgrounds in ") + ART_GALLERY_NAME);
  loadedGalleries_ = galleries;
  return loadedGalleries_;
}

engine::TexturePtr AssetLoader::GetGalleryBackground(int index) {
  auto galleries = loadedGalleries();
  if (index < 0 || index >= static_cast<int>(galleries->names.size())) {
    Log::Error("Gallery background " + std::to_string(index) + " does not exist");
    return nullptr;
  }
  auto& texture = galleries->sprite[index];
  // A failed load leaves the slot empty, so unlike a level it is tried again on the next call.
  if (!texture) texture = Resources::LoadTexture(galleries->names[index]);  // logged when it fails
  return texture;
}

void AssetLoader::UnloadGalleryBackgrounds(std::vector<std::weak_ptr<engine::Texture>>& released) {
  if (!loadedGalleries_) return;
  for (auto& texture : loadedGalleries_->sprite) {
    // The weak pointer is taken before the reset and lets the caller see whether the texture is
    // really gone or still held elsewhere. The names stay, so a later request loads it again.
    if (texture) released.push_back(texture);
    texture.reset();
  }
}

// The first call may read the descriptor; no textures are loaded for the count.
int AssetLoader::GalleryBackgroundCount() { return static_cast<int>(loadedGalleries()->names.size()); }

int AssetLoader::LevelLoadCount() { return levelLoads_; }

void AssetLoader::ResetForTests() {
  loadedLevels.clear();
  loadedGalleries_.reset();
  levelLoads_ = 0;
}
