// Level pictures through the engine's PNG loader and the level reader: the
// path every shipped, downloaded or event picture takes before it becomes a
// board.
//
// An input that starts like a PNG file is decoded as it is, after its chunk
// checksums are set right (otherwise nearly every mutation would stop at the
// first checksum). Any other input is a small picture in raw form (width,
// height, then RGBA bytes) that is first written as PNG by the engine.
//
// Checked: a decoded picture has the size its header says; writing it and
// decoding it again gives the same pixels; the whole picture and each quarter
// read as levels of the right size whose row and column clues both add up to
// the level's squares.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/level_reader.h"
#include "engine/crc32.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "fuzz_check.h"
#include "helpers/game_types.h"

namespace {

std::string scratchFile;  // where the write-and-read-back goes

uint32_t ReadBig32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void WriteBig32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Sets every whole chunk's checksum after the 8-byte signature.
void FixChunkChecksums(std::vector<uint8_t>& png) {
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint32_t length = ReadBig32(&png[at]);
    if (length > png.size() - at - 12) break;
    WriteBig32(&png[at + 8 + length], engine::Crc32(&png[at + 4], length + 4));
    at += 12 + length;
  }
}

void CheckLevel(const Level& level, int width, int height) {
  fuzz::Check(level.size.x == width && level.size.y == height, "the level's size is not the picture's");
  fuzz::Check(level.emptyCells.size() == static_cast<size_t>(width), "one column of cells per pixel column");
  for (const auto& column : level.emptyCells)
    fuzz::Check(column.size() == static_cast<size_t>(height), "one cell per pixel in a column");
  const int squares = LevelReader::GetSquareCount(level);
  fuzz::Check(squares >= 0 && squares <= width * height, "more squares than cells");
  const auto rows = LevelReader::GetRowsHints(level);
  const auto columns = LevelReader::GetColumnsHints(level);
  fuzz::Check(rows.size() == static_cast<size_t>(height) && columns.size() == static_cast<size_t>(width),
              "one clue per row and per column");
  fuzz::Check(fuzz::RunLengths(rows) == squares, "row clues do not add up to the squares");
  fuzz::Check(fuzz::RunLengths(columns) == squares, "column clues do not add up to the squares");
}

void CheckPicture(const engine::Texture& picture) {
  const int w = picture.width(), h = picture.height();
  fuzz::Check(w > 0 && h > 0 && picture.Pixels32().size() == static_cast<size_t>(w) * static_cast<size_t>(h),
              "a decoded picture's pixels do not fit its size");
  CheckLevel(LevelReader::GetLevelFromTexture2D(picture), w, h);
  for (PortraitSection quarter : {PortraitSection::LowerLeft, PortraitSection::UpperLeft, PortraitSection::UpperRight,
                                  PortraitSection::LowerRight})
    CheckLevel(LevelReader::GetLevelFromTexture2D(picture, quarter), w / 2, h / 2);
}

// Writes the picture with the engine and decodes the file again.
void CheckWrittenPicture(const engine::Texture& picture) {
  fuzz::Check(engine::Resources::SavePng(picture, scratchFile), "a decoded picture cannot be written");
  const engine::TexturePtr again = engine::Resources::LoadPngFile(scratchFile);
  fuzz::Check(again != nullptr, "a written picture does not decode");
  fuzz::Check(again->width() == picture.width() && again->height() == picture.height(),
              "a written picture changes its size");
  fuzz::Check(again->ToRgba8TopDown() == picture.ToRgba8TopDown(), "a written picture changes its pixels");
}

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(scratchFile).parent_path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  // A memory file system when there is one: the write and read-back run for
  // every input, and a disk makes them the slowest part.
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
          ? std::filesystem::path("/dev/shm")
          : std::filesystem::temp_directory_path();
  std::string folder = (base / "nonogram-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) fuzz::Fail("no scratch folder");
  scratchFile = folder + "/picture.png";
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size >= 8 && std::memcmp(data, SIGNATURE, 8) == 0) {
    std::vector<uint8_t> png(data, data + size);
    FixChunkChecksums(png);
    const engine::TexturePtr picture = engine::Resources::DecodePng(png.data(), png.size(), "fuzz");
    if (!picture) return 0;
    fuzz::Check(picture->width() == static_cast<int>(ReadBig32(&png[16])) &&
                    picture->height() == static_cast<int>(ReadBig32(&png[20])),
                "a decoded picture's size is not its header's");
    // Boards are at most 30 squares a side; reading far larger pictures as
    // levels only slows the run down.
    if (picture->width() <= 128 && picture->height() <= 128) CheckPicture(*picture);
    // Large pictures only slow the run down; the small ones find the same faults.
    if (static_cast<size_t>(picture->width()) * static_cast<size_t>(picture->height()) <= 64 * 64)
      CheckWrittenPicture(*picture);
    return 0;
  }
  if (size < 2) return 0;
  // Raw form: sides 1 to 40, RGBA bytes bottom row first, repeated to fill.
  const int w = 1 + data[0] % 40, h = 1 + data[1] % 40;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  if (size > 2)
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = data[2 + i % (size - 2)];
  const engine::TexturePtr picture = engine::Texture::FromRgba8TopDown(w, h, rgba.data());
  CheckPicture(*picture);
  CheckWrittenPicture(*picture);
  return 0;
}
