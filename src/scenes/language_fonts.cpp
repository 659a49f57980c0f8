/*
 * Adds the localization managers to a node and ties six languages to system fonts. AddManagers
 * walks the face table and asks the shared font library for a Noto set per row; a set that is
 * found is registered under the row's family name, and the FontManager entry and the translation
 * table then refer to it by that same string. MirrorForRightToLeft tags nodes by path, so the
 * canvas must be built before it runs.
 */
#include "scenes/language_fonts.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/text/font_library.h"
#include "engine/text/text_renderer.h"
#include "localization/font_manager.h"
#include "localization/localization_manager.h"
#include "localization/right_to_left_mirror.h"
#include "localization/translation_scriptable_file.h"

namespace language_fonts {

namespace {

using Languages = LocalizationManager::Languages;

struct LanguageFace {
  Languages language;
  const char* family;  // the name labels and the table carry
  engine::TextScript script;
  // Tells the CJK faces apart; the rows for other scripts pass 0.
  int cjkFace;
};

constexpr LanguageFace FACES[] = {
    {Languages::Arabic, "Noto Sans Arabic", engine::TextScript::Arabic, 0},
    {Languages::Hindi, "Noto Sans Devanagari", engine::TextScript::Devanagari, 0},
    {Languages::Thai, "Noto Sans Thai", engine::TextScript::Thai, 0},
    {Languages::Chinese, "Noto Sans CJK SC", engine::TextScript::Han, engine::FontLibrary::CJK_SIMPLIFIED_CHINESE},
    {Languages::Japanese, "Noto Sans CJK JP", engine::TextScript::Han, engine::FontLibrary::CJK_JAPANESE},
    {Languages::Korean, "Noto Sans CJK KR", engine::TextScript::Hangul, engine::FontLibrary::CJK_KOREAN},
};

}  // namespace

void AddManagers(engine::Node* managers) {
  managers->AddComponent<LocalizationManager>();
  auto* fonts = managers->AddComponent<FontManager>();
  engine::FontLibrary& library = engine::TextRenderer::Shared().Fonts();
  static bool logged = false;  // once per run, not per scene load
  for (const LanguageFace& face : FACES) {
    const engine::FontFaceSet& faces = library.NotoFaces(face.script, face.cjkFace);
    const std::string_view name = LocalizationManager::Name(face.language);
    if (faces.Empty()) {
      if (!logged)
        engine::Log::Warning("Fonts: no " + std::string(face.family) + " on this system; " + std::string(name) +
                             " is drawn in the bundled Noto Sans");
      // Without a family there is nothing to point at, so neither the FontManager nor the table
      // gets an entry for this language.
      continue;
    }
    // The library is shared between scene loads, so a later call may find the name registered
    // already.
    if (!library.HasFamily(face.family)) library.RegisterFamily(face.family, faces);
    FontManager::LocalizedFonts entry;
    // One flag per language, indexed by enum value; an entry sets just its own, so six faces found
    // give six entries.
    entry.languages.assign(LocalizationManager::LANGUAGE_COUNT, false);
    entry.languages[static_cast<size_t>(face.language)] = true;
    entry.Regular = entry.Bold = face.family;  // the family holds both weights
    fonts->localizedFonts.push_back(std::move(entry));
    // The table is optional here: without an instance this step is skipped and the FontManager
    // entry stands alone.
    if (TranslationScriptableFile* table = TranslationScriptableFile::Instance())
      for (Language& language : table->languages)
        if (language.id == LocalizationManager::Code(face.language)) language.font = language.richTextFont = face.family;
  }
  logged = true;
}

void MirrorForRightToLeft(engine::Node* canvas) {
  static constexpr const char* SIDES[] = {
      "GameScreen/HomeButton",          "GameScreen/DifficultyChip",
      "GameScreen/Controls/HintButton", "GameScreen/Controls/FullScreenButton",
      "GameScreen/Controls/HintChip/Icon", "GameScreen/Controls/HintChip/Label",
      "MainMenu/Screens/Main/SettingsButton", "MainMenu/Screens/Main/Coins",
      "MainMenu/Screens/Settings/BackButton",
  };
  // A path that finds no node is logged and passed over, so the other controls still get mirrored.
  for (const char* path : SIDES) {
    engine::Node* node = canvas->FindChild(path);
    if (!node) {
      engine::Log::Warning(std::string("Right to left: no node ") + path + " to mirror");
      continue;
    }
    node->AddComponent<RightToLeftMirror>();
  }
}

}  // namespace language_fonts
