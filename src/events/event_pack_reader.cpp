/*
 * Turns an events manifest and the files it names into a pack, and stops at the first thing that
 * is wrong. ReadEventPack reads and parses the manifest, then BuildEventPack walks events, stages
 * and levels in order and asks a callback for each picture by key. Picture checks the PNG header
 * and the side lengths before the decoder sees the bytes. Accepted bytes are kept by key next to
 * the pack, while a refusal returns no pack, no files and one error text.
 */
#include "events/event_pack_reader.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/resources.h"
#include "events/event_pack_manifest.h"

namespace fs = std::filesystem;

namespace {

// PNG stores its numbers most significant byte first; building them with shifts works on a host of
// either byte order and at any alignment. The bytes 00 00 01 2C give 256 + 44 = 300. Each byte is
// widened before its shift, because a high byte shifted by 24 would not fit a signed int.
uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Chooses the side limits in Picture: Level is for the picture the board is made from, Large for
// icons, covers and high-resolution pictures.
enum class PictureKind { Level, Large };

// Checks the header before decoding, so a damaged or hostile file costs
// neither a large allocation nor a decoder's error line of its own.
engine::TexturePtr Picture(const std::string& key, const std::string& bytes, PictureKind kind, std::string& error) {
  static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 of length, 4 of type, 13 of data
  // and 4 of checksum. The size test must stay first, since it keeps the comparisons and the reads
  // below inside the buffer.
  if (bytes.size() < 33 || std::memcmp(b, SIGNATURE, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) {
    error = "\"" + key + "\" is not a PNG picture";
    return nullptr;
  }
  // The IHDR data starts at 8 + 4 + 4 = 16, with the width first and the height 4 bytes later.
  const uint32_t w = BigEndian32(b + 16), h = BigEndian32(b + 20);
  const bool level = kind == PictureKind::Level;
  const uint32_t min = level ? EventPackLimits::MIN_LEVEL_SIDE : 1;
  const uint32_t max = level ? EventPackLimits::MAX_LEVEL_SIDE : EventPackLimits::MAX_PICTURE_SIDE;
  // Both limits are inclusive and apply to each side by itself; the minimum of 1 refuses a zero
  // side for large pictures.
  if (w < min || h < min || w > max || h > max) {
    error = "\"" + key + "\" is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, outside " +
            std::to_string(min) + " to " + std::to_string(max);
    return nullptr;
  }
  // A pack holds a hundred pictures and a screen shows a few: each is
  // checked whole now and decoded again when first drawn.
  engine::TexturePtr texture = engine::Resources::DecodePngOnUse(bytes, key);
  if (!texture) error = "\"" + key + "\" could not be decoded";
  return texture;
}

}  // namespace

FolderPackSource::FolderPackSource(std::string folder, std::string description)
    : folder_(std::move(folder)), description_(std::move(description)) {}

EventPackSource::Result FolderPackSource::Read(const std::string& key) {
  // Must come before the join below: an absolute path on the right of the slash operator would
  // replace folder_ instead of extending it.
  if (!IsPlainRelativeKey(key)) return {std::nullopt, "\"" + key + "\" is not a plain file name"};
  const fs::path path = fs::path(folder_) / key;
  std::error_code ec;
  // A link could point anywhere; the pack's files are plain files.
  if (fs::is_symlink(fs::symlink_status(path, ec))) return {std::nullopt, "\"" + key + "\" is a link"};
  // This overload reports through ec instead of throwing, and clears it on success, so nothing
  // left from the link test can count as an error here.
  const auto size = fs::file_size(path, ec);
  if (ec) return {std::nullopt, "\"" + key + "\" is missing"};
  // Tested before the buffer is made, so the limit also bounds the allocation.
  if (size > EventPackLimits::MAX_FILE_BYTES) return {std::nullopt, "\"" + key + "\" is too large"};
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  // A short read fails the stream, so a file that shrank after its size was taken is refused
  // rather than padded with zeros.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    return {std::nullopt, "\"" + key + "\" cannot be read"};
  return {std::move(bytes), {}};
}

EventPackReadResult BuildEventPack(const EventPackManifest& manifest,
                                   const std::function<EventPackSource::Result(const std::string&)>& read) {
  EventPackReadResult out;
  std::map<std::string, engine::TexturePtr> pictures;
  size_t total = 0;
  auto picture = [&](const std::string& key, PictureKind kind) -> engine::TexturePtr {
    // A key named more than once is read, counted and decoded once, and its users share one
    // texture.
    if (auto it = pictures.find(key); it != pictures.end()) return it->second;
    EventPackSource::Result file = read(key);
    if (!file.bytes) {
      out.error = file.error.empty() ? "\"" + key + "\" could not be read" : file.error;
      return nullptr;
    }
    // Added up as files arrive, so an oversized pack is refused at the file that crosses the limit
    // and the rest are not read.
    total += file.bytes->size();
    if (total > EventPackLimits::MAX_PACK_BYTES) {
      out.error = "the pack is larger than " + std::to_string(EventPackLimits::MAX_PACK_BYTES) + " bytes";
      return nullptr;
    }
    engine::TexturePtr texture = Picture(key, *file.bytes, kind, out.error);
    if (!texture) return nullptr;
    // The bytes are moved away here, so this has to follow the Picture call that reads them.
    out.files.emplace(key, std::move(*file.bytes));
    pictures.emplace(key, texture);
    return texture;
  };

  auto pack = std::make_shared<NonogramEventsPack>();
  for (const auto& e : manifest.events) {
    auto evt = std::make_shared<NonogramEvent>();
    evt->eventId = e.eventId;
    evt->eventName = e.eventName;
    evt->startDate = e.startDate;
    evt->endDate = e.endDate;
    evt->price = e.price;
    evt->hintsRewards = e.hintsRewards;
    evt->coinsRewards = e.coinsRewards;
    // The lambda has left its reason in out.error; returning a new result drops the files gathered
    // so far.
    if (!(evt->eventIcon = picture(e.eventIcon, PictureKind::Large))) return {nullptr, {}, out.error};
    for (const auto& s : e.eventStages) {
      NonogramEvent::EventStage stage;
      if (!(stage.coverImage = picture(s.coverImage, PictureKind::Large))) return {nullptr, {}, out.error};
      for (const auto& l : s.levels) {
        NonogramEvent::Level level;
        if (!(level.level = picture(l.level, PictureKind::Level))) return {nullptr, {}, out.error};
        if (!(level.highRes = picture(l.highRes, PictureKind::Large))) return {nullptr, {}, out.error};
        // The board reads cells exactly; a smoothed puzzle picture would blur them.
        level.level->filterMode = engine::FilterMode::Point;
        stage.levels.push_back(std::move(level));
      }
      evt->eventStages.push_back(std::move(stage));
    }
    pack->events.push_back(std::move(evt));
  }
  // Set only once every picture has passed, so a non-null pack means a complete one.
  out.pack = std::move(pack);
  return out;
}

EventPackReadResult ReadEventPack(EventPackSource& source) {
  const std::string manifestKey(EventPackManifest::MANIFEST_KEY);
  EventPackSource::Result text = source.Read(manifestKey);
  if (!text.bytes) return {nullptr, {}, text.error.empty() ? "no manifest" : text.error};
  EventPackManifestResult parsed = ParseEventPackManifest(*text.bytes);
  if (!parsed) return {nullptr, {}, parsed.error};
  EventPackReadResult result = BuildEventPack(*parsed.manifest, [&](const std::string& key) { return source.Read(key); });
  // The manifest joins the files only when the pack is good; its bytes can be moved because
  // parsing is over.
  if (result.pack) result.files.emplace(manifestKey, std::move(*text.bytes));
  return result;
}
