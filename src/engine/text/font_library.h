#pragma once
// Where the glyphs come from. At start-up the Noto families are looked up by
// file name in the system font folders and in the game's assets/Fonts (the
// bundled Latin face, used when the system has none); each script gets the
// Noto face made for it. Games may register named families of their own for
// TextStyle::font. Open fonts are cached per file, size and weight.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/text/unicode_text.h"

struct _TTF_Font;  // SDL_ttf's font handle

namespace engine {

struct FontFace {
  std::string path;
  int index = 0;  // face inside a collection (.ttc)
  bool Empty() const { return path.empty(); }
};

// The four weights of a family; a missing one is synthesised from another.
struct FontFaceSet {
  FontFace regular, bold, italic, boldItalic;
  bool Empty() const { return regular.Empty() && bold.Empty(); }
};

class FontLibrary {
 public:
  // CJK faces inside NotoSansCJK-*.ttc.
  enum CjkFace { CJK_JAPANESE = 0, CJK_KOREAN = 1, CJK_SIMPLIFIED_CHINESE = 2, CJK_TRADITIONAL_CHINESE = 3 };

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Searched before the default folders; the Noto files are looked up again.
  void AddSearchDirectory(const std::string& dir);
  // Only these folders (a phone build: its bundled fonts); looked up again.
  void SetSearchDirectories(std::vector<std::string> dirs);
  const std::vector<std::string>& SearchDirectories() const { return dirs_; }

  // A family for TextStyle::font. Its faces draw what they can; characters
  // they lack fall back to the Noto face of their script.
  void RegisterFamily(const std::string& name, const FontFaceSet& faces);
  bool HasFamily(std::string_view name) const;

  // The Noto faces for a script (CJK scripts use cjkFace); empty when missing.
  const FontFaceSet& NotoFaces(TextScript script, int cjkFace = CJK_JAPANESE) const;
  // The faces of a registered family; nullptr for "" or an unknown name.
  const FontFaceSet* Family(std::string_view name) const;
  // The Latin faces every other script falls back to.
  const FontFaceSet& Fallback() const { return latin_; }
  bool Available() const { return !latin_.Empty(); }

  // An open font at a pixel size and weight; nullptr (logged once) when none
  // of the files opens. Valid until the next Trim() or CloseIdle().
  _TTF_Font* Open(const FontFaceSet& faces, int pixelSize, bool bold, bool italic);
  // Closes the fonts used longest ago once more than MAX_OPEN_FONTS are open
  // or they hold more than the byte budget; call between layouts.
  void Trim();
  // Between frames, at game time `now`: fonts unused for IDLE_SECONDS close
  // (looked at once a second).
  // A still screen draws its text from ready pictures and needs none, and a
  // face of a CJK collection holds megabytes.
  void CloseIdle(double now);
  static constexpr double IDLE_SECONDS = 10;
  // When a CloseIdle call would next close a font: an idle loop sleeps until
  // then rather than looking in. Infinity while none is open.
  double NextCloseTime() const;
  // Closes every open font (between frames: a game gone idle; the next text
  // to lay out opens what it needs again).
  void CloseAll();
  size_t OpenCount() const { return open_.size(); }
  // About what the open fonts hold: a face of a CJK collection megabytes, a
  // Latin one a tenth of one (estimated from the face's glyph count).
  size_t OpenBytes() const { return openBytes_; }
  void SetOpenBytesBudget(size_t bytes) { budget_ = bytes; }
  static constexpr size_t MAX_OPEN_FONTS = 48;
  static constexpr size_t OPEN_BYTES_BUDGET = 12u << 20;
  // Bumped whenever fonts are closed: measurements keyed by font handles are stale.
  uint64_t Generation() const { return generation_; }

 private:
  void LookUpNoto();
  FontFace Find(const std::string& file, int index = 0) const;
  FontFaceSet FindSet(const std::string& base) const;

  std::vector<std::string> dirs_;
  std::array<FontFaceSet, static_cast<size_t>(TextScript::Count)> noto_;
  std::array<FontFaceSet, 4> cjk_;
  FontFaceSet latin_;
  std::map<std::string, FontFaceSet, std::less<>> families_;

  struct OpenFont {
    _TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
    size_t bytes = 0;
    double lastUseTime = 0;  // game time, as CloseIdle last saw it
  };
  // About what an open face holds (from its glyph count; known per file and face).
  size_t FaceBytes(const FontFace& face);
  // (path, face index, pixel size, synthetic style bits)
  std::map<std::tuple<std::string, int, int, int>, OpenFont> open_;
  std::map<std::string, bool> failed_;  // paths that did not open (logged once)
  std::map<std::pair<std::string, int>, size_t> faceBytes_;
  size_t openBytes_ = 0;
  size_t budget_ = OPEN_BYTES_BUDGET;
  uint64_t useClock_ = 0;
  double now_ = 0;
  double nextIdleCheck_ = 0;
  uint64_t generation_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace engine
