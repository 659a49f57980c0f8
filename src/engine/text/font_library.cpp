#include "engine/text/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/log.h"

namespace engine {

namespace {

constexpr size_t MAX_OPEN_FONTS = 48;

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
  dirs_ = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
           std::string(NONOGRAM_ASSETS_DIR) + "/Fonts"};
  LookUpNoto();
}

FontLibrary::~FontLibrary() {
  for (auto& [key, f] : open_) TTF_CloseFont(f.font);
  open_.clear();
  if (ttfStarted_) TTF_Quit();
}

void FontLibrary::AddSearchDirectory(const std::string& dir) {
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
    noto_[i] = base ? FindSet(base) : latin_;
  }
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
  if (UnicodeText::IsCjk(script)) return cjk_[static_cast<size_t>(std::clamp(cjkFace, 0, 3))];
  return noto_[static_cast<size_t>(script)];
}

_TTF_Font* FontLibrary::Open(const FontFaceSet& faces, int pixelSize, bool bold, bool italic) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  // The closest real face, then whatever weight is missing is synthesised.
  struct Choice { const FontFace* face; int synth; };
  std::vector<Choice> choices;
  auto add = [&](const FontFace& f, int synth) {
    if (!f.Empty()) choices.push_back({&f, synth});
  };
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
    add(faces.bold, 0);
  }
  for (const Choice& c : choices) {
    auto key = std::make_tuple(c.face->path, c.face->index, pixelSize, c.synth);
    auto it = open_.find(key);
    if (it != open_.end()) {
      it->second.lastUse = ++useClock_;
      return it->second.font;
    }
    if (failed_.count(c.face->path)) continue;
    TTF_Font* font = TTF_OpenFontIndex(c.face->path.c_str(), pixelSize, c.face->index);
    if (!font) {
      failed_[c.face->path] = true;
      Log::Error("Text: cannot open font " + c.face->path + ": " + TTF_GetError());
      continue;
    }
    if (c.synth) TTF_SetFontStyle(font, c.synth);
    open_[key] = OpenFont{font, ++useClock_};
    return font;
  }
  return nullptr;
}

void FontLibrary::Trim() {
  if (open_.size() <= MAX_OPEN_FONTS) return;
  std::vector<std::pair<uint64_t, std::tuple<std::string, int, int, int>>> byAge;
  for (auto& [key, f] : open_) byAge.emplace_back(f.lastUse, key);
  std::sort(byAge.begin(), byAge.end());
  size_t drop = open_.size() - MAX_OPEN_FONTS / 2;
  for (size_t i = 0; i < drop; ++i) {
    auto it = open_.find(byAge[i].second);
    TTF_CloseFont(it->second.font);
    open_.erase(it);
  }
  ++generation_;
}

}  // namespace engine
