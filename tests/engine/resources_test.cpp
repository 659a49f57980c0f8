/*
 * Checks how pictures and texts are found, decoded, cached and saved through the static Resources
 * class, using real files in a temporary folder. The fixture points the root at a fresh folder
 * before a test and clears it afterwards, because the root is shared by the whole process. Small
 * PNGs are assembled byte by byte, written under the root and loaded back by name, either decoded
 * at once or left packed until their pixels are first read. Log captures count the lines that
 * failed calls produce, so a capture has to exist before the call it watches.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/crc32.h"
#include "engine/log.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Log;
using engine::LogLevel;
using engine::Resources;
using engine::Texture;

namespace {

// A PNG built by hand (stored deflate blocks), so that the loader is checked
// against a file our own writer did not make. `rgba` is top row first.
void PutBig32(std::string& out, uint32_t v) {
  // Highest byte first, as PNG sizes and checksums and the zlib trailer need it: 2 becomes 00 00
  // 00 02.
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xff));
}

// The length field counts the data alone, while the checksum covers type and data. An empty IEND
// therefore still takes 4 + 4 + 0 + 4 = 12 bytes.
void Chunk(std::string& png, const char* type, const std::string& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  PutBig32(png, engine::Crc32(body.data(), body.size()));
}

// Packs the rows into one zlib stream and wraps it in the three chunks below. `rgba` must hold w *
// h * 4 bytes. A 2x2 picture gives 18 raw bytes, 29 zlib bytes and an 86-byte file; tests further
// down cut and patch files at offsets that follow from these sizes.
std::string HandMadePng(int w, int h, const std::vector<uint8_t>& rgba) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    raw.append(reinterpret_cast<const char*>(&rgba[static_cast<size_t>(y) * w * 4]), static_cast<size_t>(w) * 4);
  }
  std::string z = "\x78\x01";
  z.push_back(1);  // one final stored block
  // A stored block has a 16-bit length, so `raw` may hold at most 65535 bytes. The length goes low
  // byte first and is followed by its complement: 18 is written as 12 00 ED FF.
  uint16_t len = static_cast<uint16_t>(raw.size());
  z.push_back(static_cast<char>(len & 0xff));
  z.push_back(static_cast<char>(len >> 8));
  z.push_back(static_cast<char>(~len & 0xff));
  z.push_back(static_cast<char>((~len >> 8) & 0xff));
  z += raw;
  // Adler-32 of the unpacked bytes, which closes a zlib stream. Both sums stay below 65521, so b
  // fits in the upper half of the word.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(z, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  PutBig32(ihdr, static_cast<uint32_t>(w));
  PutBig32(ihdr, static_cast<uint32_t>(h));
  // The explicit length is needed because the literal holds zero bytes, at which a plain char
  // pointer would stop.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

// Collects six bits per character and emits a byte whenever eight are waiting. "iVBO" has the
// values 34, 21, 1, 14 and yields 89 50 4E. Bits left over at the end are dropped, and so are
// characters outside the alphabet.
std::string Base64(std::string_view text) {
  const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const size_t v = alphabet.find(c);
    if (v == std::string_view::npos) continue;  // '=' padding
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      // Only the eight bits above `count` are taken, so older bits still in the word, or shifted
      // out of its top, do no harm.
      out.push_back(static_cast<char>((bits >> count) & 0xff));
    }
  }
  return out;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "nonogram-assets-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the name of the new folder is in `tmpl` only after
    // this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    Resources::SetRoot(root.string());
  }
  void TearDown() override {
    // Clears the static root, so that it does not go on naming a folder that is about to be
    // deleted.
    Resources::SetRoot("");
    std::error_code ec;
    // The overload with an error code keeps a failed clean-up from throwing out of the test.
    fs::remove_all(root, ec);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    fs::create_directories((root / relative).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on file before a
    // test loads them. Binary mode keeps line ends and zero bytes as given.
    std::ofstream(root / relative, std::ios::binary) << bytes;
  }

  fs::path root;
};

TEST_F(ResourcesTest, PngLoadsBottomRowFirstWithTheColourOfTransparentPixels) {
  // Top row: red, then a fully transparent teal. Bottom row: blue, white at half alpha.
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 20, 200, 180, 0, 0, 0, 255, 255, 255, 255, 255, 128};
  Write("Levels/Easy_lvl001.png", HandMadePng(2, 2, rgba));
  auto texture = Resources::LoadTexture("Levels/Easy_lvl001");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->name, "Easy_lvl001");
  ASSERT_EQ(texture->width(), 2);
  ASSERT_EQ(texture->height(), 2);
  // Row 0 is the bottom row, so (0, 0) is the blue that starts at byte 8 of `rgba`, and the red at
  // byte 0 turns up at (0, 1).
  EXPECT_EQ(texture->GetPixel(0, 0), Color::FromBytes(0, 0, 255, 255));
  EXPECT_EQ(texture->GetPixel(1, 0), Color::FromBytes(255, 255, 255, 128));  // not premultiplied
  EXPECT_EQ(texture->GetPixel(0, 1), Color::FromBytes(255, 0, 0, 255));
  EXPECT_EQ(texture->GetPixel(1, 1), Color::FromBytes(20, 200, 180, 0));
}

TEST_F(ResourcesTest, SavedPngReadsBackPixelForPixel) {
  Texture picture(3, 2);
  picture.SetPixel(0, 0, Color::FromBytes(255, 0, 0));
  picture.SetPixel(1, 0, Color::FromBytes(10, 20, 30, 0));    // transparent, distinct colour
  // At alpha 1 a premultiplied copy would round 250, 128, 7 down to almost nothing, so this pixel
  // comes back right only if the colour is stored as it is.
  picture.SetPixel(2, 0, Color::FromBytes(250, 128, 7, 1));
  picture.SetPixel(0, 1, Color::FromBytes(0, 0, 0, 0));
  picture.SetPixel(1, 1, Color::FromBytes(99, 199, 255, 200));
  picture.SetPixel(2, 1, Color::FromBytes(255, 255, 255));
  std::string path = (root / "shot.png").string();
  ASSERT_TRUE(Resources::SavePng(picture, path));
  // Neither folder exists yet: saving has to create the missing parents.
  ASSERT_TRUE(Resources::SavePng(picture, (root / "new" / "folder" / "shot.png").string()));
  EXPECT_FALSE(fs::exists(path + ".partial"));
  auto back = Resources::LoadPngFile(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPixels(), picture.GetPixels());
  // The same file through the assets folder, with and without its extension.
  EXPECT_EQ(Resources::LoadTexture("shot")->GetPixels(), picture.GetPixels());
  EXPECT_NE(Resources::LoadTexture("shot.png"), nullptr);
}

TEST_F(ResourcesTest, SavingToAnUnwritablePlaceFailsWithALogLine) {
  Write("file", "x");
  Log::Capture capture;
  // The parent of this path is a regular file, so no folder can be made there.
  EXPECT_FALSE(Resources::SavePng(Texture(1, 1), (root / "file" / "shot.png").string()));
  EXPECT_FALSE(Resources::SavePng(Texture(), (root / "empty.png").string()));
  EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

TEST_F(ResourcesTest, BadPicturesGiveNothingAndOneLogLine) {
  std::string good = HandMadePng(2, 2, std::vector<uint8_t>(16, 255));
  std::string huge = good;
  // Byte 16 is the top byte of the width: 8 bytes of signature, 4 of length and 4 of type come
  // before it. The header's checksum is left as it was.
  huge[16] = 0x7f;  // width of about two billion pixels in the header
  // In the 86-byte file the IDAT data takes bytes 41 to 69 and IEND the last 12. "Truncated" thus
  // ends at 43, two bytes into the data, and "BrokenData" overwrites the data and the first
  // checksum byte while keeping the file size.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"NotPng", "GIF89a this is no png"},
      {"Empty", ""},
      {"Truncated", good.substr(0, good.size() / 2)},
      {"BrokenData", good.substr(0, 41) + std::string(30, '\x55') + good.substr(71)},
      {"Huge", huge},
      {"NoEndChunk", good.substr(0, good.size() - 12)},
      // Found by the picture fuzzer: a palette picture whose tRNS chunk claims
      // 65020 bytes where the file ends; the image library read it forever.
      {"ChunkPastTheEnd", Base64("iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAMAAADz0U65AAAACVBMVEUAAAD////IHh7CNEY1AAD9/HRSTlMA"
                                 "//9EUNYhAAAAFklEQVR4nGNgYGQCIxjNxACjGUiRAgAJKgBBnSE7EgAAAABJRU5ErkJggg==")},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(std::string("Bad/") + c.name + ".png", c.bytes);
    Log::Capture capture;
    EXPECT_EQ(Resources::LoadTexture(std::string("Bad/") + c.name), nullptr);
    // A picture decoded on use is refused at once all the same, and so is a
    // file loaded for use (its chunks and their checksums are checked).
    EXPECT_EQ(Resources::DecodePngOnUse(c.bytes, c.name), nullptr);
    EXPECT_EQ(Resources::LoadTextureOnUse(std::string("Bad/") + c.name), nullptr);
    // Three refused calls give three lines, and the next check shows that they are all errors. The
    // second load by name has to report again, although the same name has just failed.
    EXPECT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
  }
}

TEST_F(ResourcesTest, APictureDecodedOnUseHoldsNoPixelsUntilReadAndMayGiveThemBack) {
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 20, 200, 180, 0, 0, 0, 255, 255, 255, 255, 255, 128};
  const std::string png = HandMadePng(2, 2, rgba);
  // Decoded at once, this copy is the reference for the pixels of the lazy one.
  auto now = Resources::DecodePng(png.data(), png.size(), "Pack/now.png");
  auto later = Resources::DecodePngOnUse(png, "Pack/later.png");
  ASSERT_NE(now, nullptr);
  ASSERT_NE(later, nullptr);
  // The folder and the extension are both dropped from the name.
  EXPECT_EQ(later->name, "later");
  EXPECT_EQ(later->width(), 2);
  EXPECT_EQ(later->height(), 2);
  EXPECT_TRUE(later->PixelsPending());
  EXPECT_EQ(later->MemoryBytes(), 0u);
  // Taken while the pixels are still packed, and compared after a decode, a release and a second
  // decode, so none of these may count as a change.
  const uint64_t version = later->Version();

  EXPECT_EQ(later->GetPixel(1, 1), Color::FromBytes(20, 200, 180, 0));  // a clear pixel keeps its colour
  EXPECT_FALSE(later->PixelsPending());
  EXPECT_EQ(later->Pixels32(), now->Pixels32());

  // Given back and made again: the same pixels, the same version (a renderer's
  // uploaded copy stays good).
  EXPECT_TRUE(later->ReleasePixels());
  EXPECT_TRUE(later->PixelsPending());
  // Nothing is held now, so a second release reports false.
  EXPECT_FALSE(later->ReleasePixels());
  // This read makes the pixels again, without any explicit call.
  EXPECT_EQ(later->ToRgba8TopDown(), now->ToRgba8TopDown());
  EXPECT_EQ(later->Version(), version);

  // Written pixels are the picture from then on: never given back.
  later->SetPixel(0, 0, Color::FromBytes(1, 2, 3, 4));
  EXPECT_FALSE(later->ReleasePixels());
  EXPECT_EQ(later->GetPixel(0, 0), Color::FromBytes(1, 2, 3, 4));
  // Writing one pixel leaves its neighbours as they were decoded.
  EXPECT_EQ(later->GetPixel(1, 0), now->GetPixel(1, 0));
  // A picture decoded at once does not give up its pixels, even though nobody has written to it.
  EXPECT_FALSE(now->ReleasePixels());
}

TEST_F(ResourcesTest, AFileLoadedForUseIsDecodedWhenFirstReadAndSharedWithTheCache) {
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 20, 200, 180, 0, 0, 0, 255, 255, 255, 255, 255, 128};
  const std::string png = HandMadePng(2, 2, rgba);
  Write("UI/pic.png", png);
  auto later = Resources::LoadTextureOnUse("UI/pic");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->name, "pic");
  EXPECT_EQ(later->width(), 2);
  EXPECT_EQ(later->height(), 2);
  EXPECT_TRUE(later->PixelsPending());
  EXPECT_EQ(later->MemoryBytes(), 0u);
  // One picture per name, whichever way it was asked for.
  EXPECT_EQ(Resources::LoadTexture("UI/pic"), later);
  EXPECT_EQ(Resources::LoadTextureOnUse("UI/pic"), later);

  auto now = Resources::DecodePng(png.data(), png.size(), "now");
  ASSERT_NE(now, nullptr);
  // Decodes without reading a pixel. As this is no write, the release below is still allowed.
  later->MakePixelsNow();
  EXPECT_FALSE(later->PixelsPending());
  EXPECT_EQ(later->Pixels32(), now->Pixels32());  // the clear pixel keeps its colour
  EXPECT_TRUE(later->ReleasePixels());
  EXPECT_EQ(later->GetPixel(1, 1), Color::FromBytes(20, 200, 180, 0));
}

TEST_F(ResourcesTest, AFileLoadedForUseThatFailsToDecodeShowsClearWithALogLine) {
  // Every chunk in place and its checksum right, but the data no deflate stream.
  const std::string good = HandMadePng(2, 2, std::vector<uint8_t>(16, 255));
  // 8 bytes of signature plus 25 of IHDR: 4 length, 4 type, 13 data, 4 checksum.
  std::string png = good.substr(0, 33);  // signature and header
  // Chunk computes a checksum that matches the bad data, so the load succeeds and the fault shows
  // only when the pixels are wanted.
  Chunk(png, "IDAT", std::string(12, '\x55'));
  Chunk(png, "IEND", "");
  Write("UI/odd.png", png);
  auto texture = Resources::LoadTextureOnUse("UI/odd");
  ASSERT_NE(texture, nullptr);
  // Started after the load, so that it counts only what the first read logs.
  Log::Capture capture;
  EXPECT_EQ(texture->GetPixel(0, 0), Color::Clear());
  // A failed decode still gives a full 2x2 buffer, so callers may index it by the picture's size.
  EXPECT_EQ(texture->Pixels32().size(), 4u);
  EXPECT_GE(capture.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains("odd"));
}

TEST_F(ResourcesTest, AMissingAssetGivesNothingAndOneLogLine) {
  Log::Capture capture;
  EXPECT_EQ(Resources::LoadTexture("Levels/Hard_lvl042"), nullptr);
  EXPECT_FALSE(Resources::LoadText("TranslationFile").has_value());
  EXPECT_EQ(Resources::Load<engine::TextAsset>("SFXList"), nullptr);
  // One line for each of the three failed lookups, picture or text.
  EXPECT_EQ(capture.Lines().size(), 3u);
  EXPECT_TRUE(capture.Contains("Levels/Hard_lvl042"));
}

TEST_F(ResourcesTest, NamesFindFilesByExtensionAndNeverLeaveTheFolder) {
  Write("Levels/Easy_lvl001.png", "p");
  Write("TranslationFile.tsv", "t");
  Write("SFXList.json", "j");
  Write("notes.txt", "n");
  Write("Sounds/click.wav", "w");
  Write("both.png", "p");
  Write("both.json", "j");
  Write("noext", "x");
  // The name matches this entry exactly, but a folder is not an asset.
  fs::create_directories(root / "Levels" / "Folder");
  // FindPath gives an empty string when nothing is found. The absolute name is worth a row because
  // joining it to a path with `/` would replace the root altogether.
  struct Case {
    const char* name;
    const char* found;  // relative to the root; empty: none
  } cases[] = {
      {"Levels/Easy_lvl001", "Levels/Easy_lvl001.png"},
      {"Levels/Easy_lvl001.png", "Levels/Easy_lvl001.png"},
      {"TranslationFile", "TranslationFile.tsv"},
      {"SFXList", "SFXList.json"},
      {"notes", "notes.txt"},
      {"Sounds/click", "Sounds/click.wav"},
      {"both", "both.png"},  // extensions are tried in a fixed order
      {"Levels/Folder", ""},
      {"Levels/easy_lvl001", ""},
      {"Missing", ""},
      {"../outside", ""},
      {"Levels/../../outside", ""},
      {"/etc/passwd", ""},
      {"", ""},
  };
  // Puts a real file next to the root. Without it the "../outside" rows would find nothing even if
  // names could climb out of the folder.
  Write("../outside.txt", "secret");
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected = *c.found ? (root / c.found).string() : std::string();
    EXPECT_EQ(Resources::FindPath(c.name), expected);
  }
  EXPECT_EQ(Resources::LoadText("both"), "j");  // a text asset skips the picture
  EXPECT_FALSE(Resources::LoadText("../outside").has_value());
  // TearDown deletes only what is under the root, so this file has to go by hand.
  fs::remove(root.parent_path() / "outside.txt");
}

TEST_F(ResourcesTest, TextAssetsKeepTheirBytesWithoutAByteOrderMark) {
  Write("TranslationFile.tsv", "\xEF\xBB\xBFid\ten\tfr\nplay\tPlay\tJouer\n");
  // Seven characters of JSON, a zero byte and 0x1f make 9. The length has to be given or the text
  // would end at the zero.
  Write("Data/blob.json", std::string("{\"a\":1}\0\x1f", 9));
  EXPECT_EQ(Resources::LoadText("TranslationFile"), "id\ten\tfr\nplay\tPlay\tJouer\n");
  EXPECT_EQ(Resources::LoadText("Data/blob"), std::string("{\"a\":1}\0\x1f", 9));
  auto asset = Resources::Load<engine::TextAsset>("TranslationFile");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->name, "TranslationFile");
}

TEST_F(ResourcesTest, TexturesAreSharedUntilNobodyHoldsThem) {
  Write("pic.png", HandMadePng(1, 1, {1, 2, 3, 4}));
  auto first = Resources::LoadTexture("pic");
  // The typed and the plain call share one cache, so both return the same object.
  EXPECT_EQ(Resources::Load<Texture>("pic"), first);
  // A weak pointer watches the picture without counting as a holder.
  std::weak_ptr<Texture> watch = first;
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(watch.expired()) << "still held by the test";
  first.reset();
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(watch.expired());
  // After the unload the name still works, as the picture is read from its file again.
  EXPECT_NE(Resources::LoadTexture("pic"), nullptr);
}

TEST_F(ResourcesTest, RootComesFromSetRootThenTheEnvironmentThenTheBuild) {
  // SetUp has set a root, which outranks the other sources, so it is cleared before they can be
  // seen.
  Resources::SetRoot("");
  unsetenv("NONOGRAM_ASSETS");
  EXPECT_EQ(Resources::Root(), NONOGRAM_ASSETS_DIR);
  setenv("NONOGRAM_ASSETS", root.string().c_str(), 1);
  EXPECT_EQ(Resources::Root(), root.string());
  // The variable is still set here, which shows that SetRoot wins over it.
  Resources::SetRoot("/somewhere/else");
  EXPECT_EQ(Resources::Root(), "/somewhere/else");
  // The variable names a folder that TearDown deletes, so it must not outlive the test.
  unsetenv("NONOGRAM_ASSETS");
}

}  // namespace
