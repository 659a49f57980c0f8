/*
 * Finds font files in an ordered list of directories and keeps opened SDL_ttf fonts in a cache
 * keyed by path, face index, pixel size and synthesised style. A caller gets a face set by family
 * name or script and passes it to Open, which returns a handle the library still owns. Open closes
 * nothing itself; Trim, CloseIdle and CloseAll do, and they raise generation_ when fonts go, since
 * handles given out earlier may then be dangling. CloseIdle also sets the clock that Open stamps
 * on fonts, so it has to be called regularly for idle times to mean anything.
 */
#include "engine/text/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/log.h"

namespace engine {

namespace {

uint32_t Big32(const unsigned char* p) {
  // Font files store numbers high byte first. Each byte is widened before the shift, so a top byte
  // of 128 or more cannot overflow a signed int.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The number of glyphs of a face (its 'maxp' table), 0 when the file does
// not say. What FreeType and HarfBuzz keep for an open face grows with it.
int GlyphCount(const std::string& path, int index) {
  std::ifstream in(path, std::ios::binary);
  auto read = [&in](uint32_t at, unsigned char* out, size_t n) {
    in.seekg(at);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)));
  };
  unsigned char b[16];
  if (!read(0, b, 12)) return 0;
  uint32_t face = 0;
  // A collection holds its face count at byte 8 and 4-byte face offsets from byte 12, so the
  // offset of face 2 is at byte 20. A plain font file keeps face at 0 and ignores index.
  if (std::memcmp(b, "ttcf", 4) == 0) {
    if (index < 0 || static_cast<uint32_t>(index) >= Big32(b + 8) || !read(12 + 4 * static_cast<uint32_t>(index), b, 4))
      return 0;
    face = Big32(b);
    if (!read(face, b, 12)) return 0;
  }
  // The table count is a 16-bit number at byte 4 of the face header, and 16-byte table records
  // start at byte 12.
  const int tables = (b[4] << 8) | b[5];
  for (int i = 0; i < tables; ++i) {
    if (!read(face + 12 + 16 * static_cast<uint32_t>(i), b, 16)) return 0;
    if (std::memcmp(b, "maxp", 4) != 0) continue;
    unsigned char maxp[6];
    // Table offsets count from the start of the file, even in a collection, so face is not added
    // here. The glyph count follows the table's 4-byte version.
    if (!read(Big32(b + 8), maxp, 6)) return 0;
    return (maxp[4] << 8) | maxp[5];
  }
  return 0;
}

const char* NotoBase(TextScript s) {
  switch (s) {
    case TextScript::Arabic: return "NotoSansArabic";
    case TextScript::Hebrew: return "NotoSansHebrew";
    case TextScript::Armenian: return "NotoSansArmenian";
    case TextScript::Georgian: return "NotoSansGeorgian";
    case TextScript::Devanagari: return "NotoSansDevanagari";
    case TextScript::Bengali: return "NotoSansBengali";
    case TextScript::Gurmukhi: return "NotoSansGurmukhi";
    case TextScript::Gujarati: return "NotoSansGujarati";
    case TextScript::Tamil: return "NotoSansTamil";
    case TextScript::Telugu: return "NotoSansTelugu";
    case TextScript::Kannada: return "NotoSansKannada";
    case TextScript::Malayalam: return "NotoSansMalayalam";
    case TextScript::Sinhala: return "NotoSansSinhala";
    case TextScript::Thai: return "NotoSansThai";
    case TextScript::Lao: return "NotoSansLao";
    case TextScript::Myanmar: return "NotoSansMyanmar";
    case TextScript::Khmer: return "NotoSansKhmer";
    case TextScript::Ethiopic: return "NotoSansEthiopic";
    default: return nullptr;  // Latin, Greek, Cyrillic, Common: Noto Sans; CJK: the collection
  }
}

}  // namespace

FontLibrary::FontLibrary() {
  // SDL_ttf counts its users, so each library holds its own start.
  if (TTF_Init() != 0) {
    Log::Error(std::string("Text: cannot start the font library: ") + TTF_GetError());
  } else {
    ttfStarted_ = true;
  }
  // Order is priority: Find takes the first directory that has the file, so the bundled fonts
  // serve when the system ones lack it.
  dirs_ = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
           std::string(NONOGRAM_ASSETS_DIR) + "/Fonts"};
  LookUpNoto();
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [key, f] : open_) TTF_CloseFont(f.font);
  open_.clear();
  openBytes_ = 0;
  if (ttfStarted_) TTF_Quit();
}

void FontLibrary::AddSearchDirectory(const std::string& dir) {
  // Goes in front, so its files win over files of the same name elsewhere. Fonts already open and
  // registered families keep their old paths.
  dirs_.insert(dirs_.begin(), dir);
  LookUpNoto();
}

void FontLibrary::SetSearchDirectories(std::vector<std::string> dirs) {
  dirs_ = std::move(dirs);
  LookUpNoto();
}

FontFace FontLibrary::Find(const std::string& file, int index) const {
  std::error_code ec;
  for (const std::string& dir : dirs_) {
    std::filesystem::path p = std::filesystem::path(dir) / file;
    // The error_code form makes a missing or unreadable directory count as "not here" instead of
    // throwing.
    if (std::filesystem::is_regular_file(p, ec)) return FontFace{p.string(), index};
  }
  return {};
}

FontFaceSet FontLibrary::FindSet(const std::string& base) const {
  FontFaceSet set;
  set.regular = Find(base + "-Regular.ttf");
  set.bold = Find(base + "-Bold.ttf");
  set.italic = Find(base + "-Italic.ttf");
  set.boldItalic = Find(base + "-BoldItalic.ttf");
  return set;
}

void FontLibrary::LookUpNoto() {
  latin_ = FindSet("NotoSans");
  if (latin_.Empty()) Log::Error("Text: no Noto Sans font found (system fonts or assets/Fonts); text will not show");
  for (size_t i = 0; i < noto_.size(); ++i) {
    const char* base = NotoBase(static_cast<TextScript>(i));
    // Needs latin_ to be set already. A script without a base name shares the Latin set; one whose
    // own files are missing gets an empty set.
    noto_[i] = base ? FindSet(base) : latin_;
  }
  // The four faces of one collection file differ by index alone. Italic slots stay empty, so Open
  // slants the upright faces.
  for (int face = 0; face < 4; ++face) {
    cjk_[static_cast<size_t>(face)].regular = Find("NotoSansCJK-Regular.ttc", face);
    cjk_[static_cast<size_t>(face)].bold = Find("NotoSansCJK-Bold.ttc", face);
  }
}

void FontLibrary::RegisterFamily(const std::string& name, const FontFaceSet& faces) { families_[name] = faces; }

bool FontLibrary::HasFamily(std::string_view name) const { return families_.find(name) != families_.end(); }

const FontFaceSet* FontLibrary::Family(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = families_.find(name);
  return it == families_.end() ? nullptr : &it->second;
}

const FontFaceSet& FontLibrary::NotoFaces(TextScript script, int cjkFace) const {
  // Out-of-range faces are pulled in: -1 reads face 0 and 7 reads face 3.
  if (UnicodeText::IsCjk(script)) return cjk_[static_cast<size_t>(std::clamp(cjkFace, 0, 3))];
  return noto_[static_cast<size_t>(script)];
}

_TTF_Font* FontLibrary::Open(const FontFaceSet& faces, int pixelSize, bool bold, bool italic) {
  // Clamped before the key is built, so sizes 1024 and 2000 share one cached font.
  pixelSize = std::clamp(pixelSize, 1, 1024);
  // The closest real face, then whatever weight is missing is synthesised.
  struct Choice { const FontFace* face; int synth; };
  std::vector<Choice> choices;
  auto add = [&](const FontFace& f, int synth) {
    if (!f.Empty()) choices.push_back({&f, synth});
  };
  // Choices are tried in order. With just regular and bold present, bold italic takes the real
  // bold and slants it, which comes before faking both on regular.
  if (bold && italic) {
    add(faces.boldItalic, 0);
    add(faces.bold, TTF_STYLE_ITALIC);
    add(faces.italic, TTF_STYLE_BOLD);
    add(faces.regular, TTF_STYLE_BOLD | TTF_STYLE_ITALIC);
  } else if (bold) {
    add(faces.bold, 0);
    add(faces.regular, TTF_STYLE_BOLD);
  } else if (italic) {
    add(faces.italic, 0);
    add(faces.regular, TTF_STYLE_ITALIC);
  } else {
    add(faces.regular, 0);
    // Plain text falls back to the bold face with no style, as weight can be added but not
    // removed.
    add(faces.bold, 0);
  }
  for (const Choice& c : choices) {
    // The style is set on the font handle itself, so the same file and size with another
    // synthesised style needs a separate entry.
    auto key = std::make_tuple(c.face->path, c.face->index, pixelSize, c.synth);
    auto it = open_.find(key);
    if (it != open_.end()) {
      it->second.lastUse = ++useClock_;
      it->second.lastUseTime = now_;
      return it->second.font;
    }
    // One failure rules out the path for every size and index, so the error is not logged on each
    // draw. The next choice is then tried. Cached fonts of that path are still served, as the
    // lookup comes first.
    if (failed_.count(c.face->path)) continue;
    TTF_Font* font = TTF_OpenFontIndex(c.face->path.c_str(), pixelSize, c.face->index);
    if (!font) {
      failed_[c.face->path] = true;
      Log::Error("Text: cannot open font " + c.face->path + ": " + TTF_GetError());
      continue;
    }
    if (c.synth) TTF_SetFontStyle(font, c.synth);
    const size_t bytes = FaceBytes(*c.face);
    open_[key] = OpenFont{font, ++useClock_, bytes, now_};
    openBytes_ += bytes;
    return font;
  }
  return nullptr;
}

size_t FontLibrary::FaceBytes(const FontFace& face) {
  auto key = std::make_pair(face.path, face.index);
  // Pixel size is not part of the key because the estimate ignores it, so the file's tables are
  // read once per face.
  if (auto it = faceBytes_.find(key); it != faceBytes_.end()) return it->second;
  // Measured with the heap's own figures: a face of a CJK collection (65535
  // glyphs) takes about 2.7 MB, Noto Sans (3317 glyphs) about 0.2 MB.
  const size_t bytes = 48 * 1024 + 40 * static_cast<size_t>(GlyphCount(face.path, face.index));
  faceBytes_.emplace(std::move(key), bytes);
  return bytes;
}

// May close a font that Open has just returned, even the newest if it alone exceeds the byte
// target, so no handle may be in use across this call.
void FontLibrary::Trim() {
  if (open_.size() <= MAX_OPEN_FONTS && openBytes_ <= budget_) return;
  // Well below both bounds, so that trimming (which makes every measurement
  // keyed by font handles stale) is rare.
  const size_t keepCount = MAX_OPEN_FONTS / 2, keepBytes = budget_ / 4 * 3;
  // Keys are copied because the loop below erases from open_. useClock_ rises with each use, so
  // sorting puts the least recently used first.
  std::vector<std::pair<uint64_t, std::tuple<std::string, int, int, int>>> byAge;
  for (auto& [key, f] : open_) byAge.emplace_back(f.lastUse, key);
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [age, key] : byAge) {
    if (open_.size() <= keepCount && openBytes_ <= keepBytes) break;
    auto it = open_.find(key);
    TTF_CloseFont(it->second.font);
    openBytes_ -= it->second.bytes;
    open_.erase(it);
  }
  ++generation_;
}

double FontLibrary::NextCloseTime() const {
  double soonest = std::numeric_limits<double>::infinity();
  // A stamp later than now_, left from before the clock restarted, counts as now_. With no font
  // open the result stays infinite.
  for (const auto& [key, font] : open_) soonest = std::min(soonest, std::min(font.lastUseTime, now_) + IDLE_SECONDS);
  // CloseIdle looks only once a second.
  return std::isinf(soonest) ? soonest : std::max(soonest, nextIdleCheck_);
}

void FontLibrary::CloseIdle(double now) {
  now_ = now;
  // Once a second is often enough for a ten-second rule.
  // (Game time starts again at zero when a test starts the loop again.)
  if (open_.empty() || (now < nextIdleCheck_ && nextIdleCheck_ - now <= 1)) return;
  nextIdleCheck_ = now + 1;
  bool closed = false;
  for (auto it = open_.begin(); it != open_.end();) {
    // After such a restart a stamp of 60 becomes 0, so the font goes after ten idle seconds
    // instead of at 70.
    it->second.lastUseTime = std::min(it->second.lastUseTime, now);
    if (now - it->second.lastUseTime < IDLE_SECONDS) {
      ++it;
      continue;
    }
    TTF_CloseFont(it->second.font);
    openBytes_ -= it->second.bytes;
    it = open_.erase(it);
    closed = true;
  }
  if (closed) ++generation_;
}

// The library stays usable: later Open calls load fonts afresh, while failed paths and size
// estimates are kept.
void FontLibrary::CloseAll() {
  if (open_.empty()) return;
  for (auto& [key, f] : open_) TTF_CloseFont(f.font);
  open_.clear();
  openBytes_ = 0;
  ++generation_;
}

}  // namespace engine
