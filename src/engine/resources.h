#pragma once
// Built-in assets loaded by name from the assets folder. A name is a path
// below the assets root without its extension, with '/' between folders:
// "Levels/Easy_lvl001" finds assets/Levels/Easy_lvl001.png. A name that
// already ends in its extension is found as it stands.
//
// The root is, in order: the folder given to SetRoot, the NONOGRAM_ASSETS
// environment variable, the assets folder of the source tree.
//
// A missing or undecodable asset gives an empty result and one log line.
// Textures and audio clips are cached by name: the same name gives the same
// object while anybody holds it, so copy a texture before changing pixels.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/texture.h"

namespace engine {

class AudioClip;

// The content of a text or data file (JSON, TSV, plain text). Parsing stays
// with the caller.
struct TextAsset {
  std::string name;  // last part of the asset name, as "TranslationFile"
  std::string text;  // the file's bytes, without a leading UTF-8 byte order mark
};

class Resources {
 public:
  // Largest accepted picture side; anything bigger is refused, not decoded.
  static constexpr int MAX_TEXTURE_SIZE = 8192;

  // Empty: back to the environment variable or the built-in folder.
  // Changing the root empties the cache.
  static void SetRoot(const std::string& path);
  static std::string Root();

  // The file a name refers to: the name as it stands, then the name plus
  // ".png", ".json", ".tsv", ".txt", ".wav" in that order. Empty when none
  // exists or the name leaves the assets folder.
  static std::string FindPath(std::string_view name);

  // PNG picture, pixel (0, 0) bottom left, straight alpha (the colour of a
  // transparent pixel is kept). Cached.
  static TexturePtr LoadTexture(std::string_view name);
  // The same picture (and the same cached object), but only its header and
  // chunks are checked now: the pixels are decoded when first used and may be
  // given back (Texture::ReleasePixels), so pictures a screen builds and never
  // shows cost no memory. A file damaged past those checks is shown clear,
  // with a log line, when first used. For art whose decoding may fall on the
  // frame that first shows it; code that paces its decoding uses LoadTexture.
  static TexturePtr LoadTextureOnUse(std::string_view name);
  // Text or data file (".json", ".tsv", ".txt"). Not cached.
  static std::optional<std::string> LoadText(std::string_view name);
  // WAV sound. Cached.
  static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view name);

  // Load<Texture>, Load<TextAsset>, Load<AudioClip>: the calls above in the
  // shape generic code wants.
  template <typename T>
  static std::shared_ptr<T> Load(std::string_view name);

  // Drops cached assets that nobody else holds any more.
  static void UnloadUnusedAssets();
  // Forgets every cached asset (holders keep theirs).
  static void ClearCache();
  struct CacheFigures {
    size_t textures = 0;
    size_t pixelBytes = 0;  // pixels the cached pictures hold now
  };
  static CacheFigures TextureCacheFigures();
  // Cached sounds not played for `unusedSeconds` by the caller's clock
  // (`now`; call it regularly) give the device their buffers back, read from
  // their files again at the next play. 0 seconds: every sound not playing.
  static void ReleaseIdleSounds(double now, double unusedSeconds);
  struct SoundFigures {
    size_t buffers = 0;
    size_t bufferBytes = 0;  // samples the device holds for cached sounds
  };
  static SoundFigures SoundCacheFigures();

  // Files outside the assets folder (downloads, screenshots, tools).
  static TexturePtr LoadPngFile(const std::string& path);
  // `name` goes to the texture and to log lines.
  static TexturePtr DecodePng(const void* data, size_t size, std::string_view name);
  // The same check now, but the pixels are made when first used (and may be
  // given back with Texture::ReleasePixels): for packs of many pictures of
  // which a screen shows a few.
  static TexturePtr DecodePngOnUse(std::string bytes, std::string_view name);
  // Writes RGBA8 PNG, the colour of transparent pixels kept; makes missing
  // folders. False (and a log line) on failure; an existing file at `path`
  // is only replaced once the new one is complete.
  static bool SavePng(const Texture& texture, const std::string& path);
};

template <>
std::shared_ptr<Texture> Resources::Load<Texture>(std::string_view name);
template <>
std::shared_ptr<TextAsset> Resources::Load<TextAsset>(std::string_view name);
template <>
std::shared_ptr<AudioClip> Resources::Load<AudioClip>(std::string_view name);

}  // namespace engine
