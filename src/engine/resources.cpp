#include "engine/resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <system_error>

#include "engine/audio_clip.h"
#include "engine/crc32.h"
#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct ResourceState {
  std::string root;  // set by SetRoot; empty: environment or built-in
  std::map<std::string, TexturePtr, std::less<>> textures;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  // For each cached sound: its use count when last seen, and since when it stood.
  struct SoundUse {
    uint64_t uses = 0;
    double since = 0;
  };
  std::map<const AudioClip*, SoundUse> soundUses;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

constexpr const char* ALL_EXTENSIONS[] = {".png", ".json", ".tsv", ".txt", ".wav"};
constexpr const char* TEXTURE_EXTENSIONS[] = {".png"};
constexpr const char* TEXT_EXTENSIONS[] = {".json", ".tsv", ".txt"};
constexpr const char* AUDIO_EXTENSIONS[] = {".wav"};


// Names come from code and from data files; none may reach outside the
// assets folder.
bool IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  for (const auto& part : fs::path(name)) {
    if (part == "..") return false;
  }
  return true;
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

template <size_t N>
std::string Find(std::string_view name, const char* const (&extensions)[N]) {
  if (!IsSafeName(name)) return {};
  fs::path base = fs::path(Resources::Root()) / fs::path(name);
  if (IsFile(base)) {
    // Only when it already carries one of this kind's extensions.
    std::string ext = base.extension().string();
    for (const char* e : extensions)
      if (ext == e) return base.string();
  }
  for (const char* e : extensions) {
    fs::path candidate = base;
    candidate += e;
    if (IsFile(candidate)) return candidate.string();
  }
  return {};
}

std::string LastPart(std::string_view name) {
  std::string stem = fs::path(name).filename().string();
  for (const char* e : ALL_EXTENSIONS) {
    size_t n = std::strlen(e);
    if (stem.size() > n && stem.compare(stem.size() - n, n, e) == 0) return stem.substr(0, stem.size() - n);
  }
  return stem;
}

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void MissingLine(std::string_view kind, std::string_view name) {
  if (!IsSafeName(name))
    Log::Error("Resource name " + Log::Quoted(name) + " is not a path inside the assets folder");
  else
    Log::Warning("Resource " + Log::Quoted(name) + " (" + std::string(kind) + ") not found under " +
                 Log::Quoted(Resources::Root()));
}

std::vector<Color32> DecodeBottomUp(const void* data, size_t size, std::string_view name, int& width, int& height);
bool CheckPngLayout(const void* data, size_t size, std::string_view name, int& width, int& height);

uint32_t ReadBigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Every chunk after the signature, up to and including IEND, lies inside the
// data. The image library's reader ignores a short read and goes on parsing
// the bytes it read last, so a chunk that runs past the end can spin it
// forever on the same chunk header.
bool ChunksInside(const unsigned char* bytes, size_t size) {
  size_t at = 8;
  while (size - at >= 12) {
    const uint32_t length = ReadBigEndian32(bytes + at);
    if (length > 0x7FFFFFFFu || length > size - at - 12) return false;
    if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
    at += 12 + length;
  }
  return false;
}

// The checksums of the chunks the decoder refuses to do without (an upper-case
// first letter: header, palette, data, end); their damage would only show when
// the picture is first decoded. Call after ChunksInside.
bool CriticalChunksIntact(const unsigned char* bytes, size_t size) {
  for (size_t at = 8; size - at >= 12;) {
    const uint32_t length = ReadBigEndian32(bytes + at);
    const unsigned char* type = bytes + at + 4;
    if ((type[0] & 0x20) == 0 && Crc32(type, length + 4) != ReadBigEndian32(type + 4 + length)) return false;
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    at += 12 + length;
  }
  return false;
}

}  // namespace

void Resources::SetRoot(const std::string& path) {
  State().root = path;
  ClearCache();
}

std::string Resources::Root() {
  const auto& set = State().root;
  if (!set.empty()) return set;
  if (const char* env = std::getenv("NONOGRAM_ASSETS"); env && *env) return env;
  return NONOGRAM_ASSETS_DIR;
}

std::string Resources::FindPath(std::string_view name) { return Find(name, ALL_EXTENSIONS); }

namespace {

// A shipped picture's file, read whole; false (logged) when it is missing or unreadable.
bool ReadShippedPicture(std::string_view name, std::string& path, std::string& bytes) {
  path = Find(name, TEXTURE_EXTENSIONS);
  if (path.empty()) {
    MissingLine("picture", name);
    return false;
  }
  if (!ReadAll(path, bytes)) {
    Log::Error("Cannot read picture " + Log::Quoted(path));
    return false;
  }
  return true;
}

// Shipped files stay as they are while the game runs, so their pixels can be
// read again whenever a renderer has let them go (none if the file changed size).
Texture::PixelSource ShippedPixels(const std::string& path, int width, int height) {
  return [path, width, height] {
    std::string again;
    int readW = 0, readH = 0;
    std::vector<Color32> pixels;
    if (ReadAll(path, again)) pixels = DecodeBottomUp(again.data(), again.size(), path, readW, readH);
    if (readW != width || readH != height) pixels.clear();
    return pixels;
  };
}

}  // namespace

TexturePtr Resources::LoadTexture(std::string_view name) {
  auto& cache = State().textures;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string path, bytes;
  if (!ReadShippedPicture(name, path, bytes)) return nullptr;
  auto texture = DecodePng(bytes.data(), bytes.size(), name);
  if (!texture) return nullptr;
  texture->name = LastPart(name);
  // A renderer that has the picture on the GPU may drop these pixels.
  texture->SetPixelSource(ShippedPixels(path, texture->width(), texture->height()));
  cache.emplace(std::string(name), texture);
  return texture;
}

TexturePtr Resources::LoadTextureOnUse(std::string_view name) {
  auto& cache = State().textures;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string path, bytes;
  if (!ReadShippedPicture(name, path, bytes)) return nullptr;
  int width = 0, height = 0;
  if (!CheckPngLayout(bytes.data(), bytes.size(), name, width, height)) return nullptr;
  if (!CriticalChunksIntact(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
    Log::Error("Picture " + Log::Quoted(name) + " is damaged: a chunk's checksum does not match");
    return nullptr;
  }
  auto texture = Texture::OnFirstUse(width, height, ShippedPixels(path, width, height));
  texture->name = LastPart(name);
  cache.emplace(std::string(name), texture);
  return texture;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  std::string path = Find(name, TEXT_EXTENSIONS);
  if (path.empty()) {
    MissingLine("text", name);
    return std::nullopt;
  }
  std::string text;
  if (!ReadAll(path, text)) {
    Log::Error("Cannot read text asset " + Log::Quoted(path));
    return std::nullopt;
  }
  // Spreadsheet exports often start with a byte order mark; it would end up
  // in the first header cell.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view name) {
  auto& cache = State().clips;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string path = Find(name, AUDIO_EXTENSIONS);
  if (path.empty()) {
    MissingLine("sound", name);
    return nullptr;
  }
  auto clip = AudioClip::LoadWavFile(path);
  if (!clip) return nullptr;
  clip->name = LastPart(name);
  // Checked whole now; the samples are read again when a device wants them
  // (shipped files stay as they are while the game runs), so forty sounds
  // cost no memory until one plays.
  clip->SetSampleSource([path] {
    auto again = AudioClip::LoadWavFile(path);
    return again ? again->data() : std::vector<int16_t>();
  });
  clip->ReleaseSamples();
  cache.emplace(std::string(name), clip);
  return clip;
}

template <>
std::shared_ptr<Texture> Resources::Load<Texture>(std::string_view name) {
  return LoadTexture(name);
}

template <>
std::shared_ptr<TextAsset> Resources::Load<TextAsset>(std::string_view name) {
  auto text = LoadText(name);
  if (!text) return nullptr;
  return std::make_shared<TextAsset>(TextAsset{LastPart(name), std::move(*text)});
}

template <>
std::shared_ptr<AudioClip> Resources::Load<AudioClip>(std::string_view name) {
  return LoadAudioClip(name);
}

void Resources::UnloadUnusedAssets() {
  auto& s = State();
  std::erase_if(s.textures, [](const auto& entry) { return entry.second.use_count() == 1; });
  std::erase_if(s.clips, [](const auto& entry) { return entry.second.use_count() == 1; });
}

Resources::CacheFigures Resources::TextureCacheFigures() {
  CacheFigures figures;
  for (const auto& [name, texture] : State().textures) {
    ++figures.textures;
    figures.pixelBytes += texture->MemoryBytes();
  }
  return figures;
}

void Resources::ReleaseIdleSounds(double now, double unusedSeconds) {
  auto& s = State();
  // Made afresh from the cache each time, so clips that left it are forgotten.
  std::map<const AudioClip*, ResourceState::SoundUse> uses;
  for (const auto& [name, clip] : s.clips) {
    auto before = s.soundUses.find(clip.get());
    ResourceState::SoundUse use = before != s.soundUses.end() ? before->second : ResourceState::SoundUse{clip->Uses(), now};
    if (use.uses != clip->Uses() || now < use.since) use = {clip->Uses(), now};
    if (clip->BufferBytes() > 0 && (unusedSeconds <= 0 || now - use.since >= unusedSeconds)) clip->ReleaseBuffer();
    uses.emplace(clip.get(), use);
  }
  s.soundUses.swap(uses);
}

Resources::SoundFigures Resources::SoundCacheFigures() {
  SoundFigures figures;
  for (const auto& [name, clip] : State().clips) {
    if (const size_t bytes = clip->BufferBytes()) {
      ++figures.buffers;
      figures.bufferBytes += bytes;
    }
  }
  return figures;
}

void Resources::ClearCache() {
  State().textures.clear();
  State().clips.clear();
}

TexturePtr Resources::LoadPngFile(const std::string& path) {
  std::string bytes;
  if (!ReadAll(path, bytes)) {
    Log::Warning("Picture file " + Log::Quoted(path) + " not found");
    return nullptr;
  }
  auto texture = DecodePng(bytes.data(), bytes.size(), path);
  if (texture) texture->name = fs::path(path).stem().string();
  return texture;
}

namespace {

// The picture's pixels bottom row first, or empty (logged) when the file is
// not a PNG of a supported size or does not decode.
// The header and the chunks' layout, without decoding: the size, and that
// every chunk lies inside the data. Logged when not.
bool CheckPngLayout(const void* data, size_t size, std::string_view name, int& width, int& height) {
  // Check the header ourselves: the size decides the memory we are about to
  // commit, and a damaged file must not cost a huge allocation.
  static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (!data || size < 33 || std::memcmp(bytes, SIGNATURE, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
    Log::Error("Picture " + Log::Quoted(name) + " is not a PNG file");
    return false;
  }
  uint32_t w = ReadBigEndian32(bytes + 16), h = ReadBigEndian32(bytes + 20);
  if (w == 0 || h == 0 || w > Resources::MAX_TEXTURE_SIZE || h > Resources::MAX_TEXTURE_SIZE) {
    Log::Error("Picture " + Log::Quoted(name) + " has an unsupported size " + std::to_string(w) + "x" +
               std::to_string(h));
    return false;
  }
  if (size > static_cast<size_t>(std::numeric_limits<int>::max()) || !ChunksInside(bytes, size)) {
    Log::Error("Picture " + Log::Quoted(name) + " is damaged: it ends inside a chunk or before its end chunk");
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::vector<Color32> DecodeBottomUp(const void* data, size_t size, std::string_view name, int& width, int& height) {
  if (!CheckPngLayout(data, size, name, width, height)) return {};

  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!loaded) {
    Log::Error("Picture " + Log::Quoted(name) + " could not be decoded: " + IMG_GetError());
    return {};
  }
  // A plain conversion copies pixels (no blending), so transparent pixels
  // keep their colour; nothing is premultiplied.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("Picture " + Log::Quoted(name) + " could not be converted: " + SDL_GetError());
    return {};
  }
  static_assert(sizeof(Color32) == 4);
  width = rgba->w;
  height = rgba->h;
  std::vector<Color32> pixels(static_cast<size_t>(width) * height);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  SDL_LockSurface(rgba);
  for (int y = 0; y < height; ++y)
    std::memcpy(&pixels[static_cast<size_t>(height - 1 - y) * width],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, rowBytes);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return pixels;
}

}  // namespace

TexturePtr Resources::DecodePng(const void* data, size_t size, std::string_view name) {
  int width = 0, height = 0;
  std::vector<Color32> pixels = DecodeBottomUp(data, size, name, width, height);
  if (pixels.empty()) return nullptr;
  auto texture = Texture::FromPixels32(width, height, std::move(pixels));
  texture->name = LastPart(name);
  return texture;
}

TexturePtr Resources::DecodePngOnUse(std::string bytes, std::string_view name) {
  int width = 0, height = 0;
  // Decoded once now so that a damaged file is refused here and not when a
  // screen first shows it; the pixels go again at once.
  if (DecodeBottomUp(bytes.data(), bytes.size(), name, width, height).empty()) return nullptr;
  auto source = std::make_shared<const std::string>(std::move(bytes));
  auto texture = Texture::OnFirstUse(width, height, [source, label = std::string(name), width, height] {
    int w = 0, h = 0;
    std::vector<Color32> pixels = DecodeBottomUp(source->data(), source->size(), label, w, h);
    if (w != width || h != height) pixels.clear();
    return pixels;
  });
  texture->name = LastPart(name);
  return texture;
}

bool Resources::SavePng(const Texture& texture, const std::string& path) {
  if (texture.Empty()) {
    Log::Error("Cannot save an empty picture to " + Log::Quoted(path));
    return false;
  }
  std::error_code ec;
  if (fs::path parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
  std::vector<uint8_t> pixels = texture.ToRgba8TopDown();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), texture.width(), texture.height(), 32,
                                                            texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error("Cannot save picture " + Log::Quoted(path) + ": " + SDL_GetError());
    return false;
  }
  std::string partial = path + ".partial";
  int rc = IMG_SavePNG(surface, partial.c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) {
    Log::Error("Cannot save picture " + Log::Quoted(path) + ": " + IMG_GetError());
    fs::remove(partial, ec);
    return false;
  }
  fs::rename(partial, path, ec);
  if (ec) {
    Log::Error("Cannot save picture " + Log::Quoted(path) + ": " + ec.message());
    fs::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace engine
