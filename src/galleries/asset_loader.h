#pragma once
// Built-in level pictures and gallery backgrounds, loaded by path and cached.
//
// On disk a level is a descriptor assets/Levels/<path>.json of type
// "LevelImagesReference" naming its four pictures (lowRes, highRes, icon,
// background); it counts as present when the descriptor has that type and
// its lowRes picture decodes. The gallery backgrounds asset is
// assets/Galleries/ArtGalleryReference.json, listing the room pictures.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/texture.h"
#include "galleries/level_images_reference.h"
#include "helpers/game_types.h"
#include "progress/level_info.h"

class AssetLoader {
 public:
  static constexpr const char* ART_GALLERY_NAME = "ArtGalleryReference";
  static constexpr const char* LEVELS_FOLDER = "Levels";
  static constexpr const char* GALLERIES_FOLDER = "Galleries";

  // A picture pair handed from the controller to the board.
  class LevelImage {
   public:
    engine::TexturePtr lowRes;
    engine::TexturePtr highRes;
    LevelImage& Set(engine::TexturePtr low, engine::TexturePtr high) {
      lowRes = std::move(low);
      highRes = std::move(high);
      return *this;
    }
  };

  // "Easy_lvl001": the mode's name unless Default, else the difficulty's;
  // "_lvl"; the index plus one, at least three digits.
  static std::string GetLevelPath(GameMode mode, LevelDifficulty difficulty, int level);
  // Cached, misses included. Null when the level has no pictures.
  static std::shared_ptr<LevelImagesReference> GetLevel(const LevelInfo& levelIndex);
  // The same by the asset's path below Levels/ ("Onboarding", the tutorial's).
  static std::shared_ptr<LevelImagesReference> GetLevel(const std::string& path);
  static void UnloadLevel(const LevelInfo& info);

  static std::shared_ptr<ArtGalleryReference> loadedGalleries();
  static engine::TexturePtr GetGalleryBackground(int index);
  static int GalleryBackgroundCount();
  // Lets go of every loaded room background (4.5 MB each): a closed gallery
  // holds none, and the next open decodes the room in sight again. Adds a
  // handle to each to `released`, to see when its last holder has gone.
  static void UnloadGalleryBackgrounds(std::vector<std::weak_ptr<engine::Texture>>& released);

  // Tests: how many times the disk was asked for a level; empties the caches.
  static int LevelLoadCount();
  static void ResetForTests();

 private:
  static std::shared_ptr<LevelImagesReference> LoadFromDisk(const std::string& path);
  static inline std::map<std::string, std::shared_ptr<LevelImagesReference>> loadedLevels;
  static inline std::shared_ptr<ArtGalleryReference> loadedGalleries_;
  static inline int levelLoads_ = 0;
};
