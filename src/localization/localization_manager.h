#pragma once
// The game's twenty languages, the detection of the player's among them from
// the device, and the bridge to the second translation table (rich-text
// labels, Part of the fonts per language). All state is static: the first
// manager sets it up and it stays across scene loads.
//
// Detection: the device names its language in English ("German",
// "ChineseSimplified"), and the first of the twenty names contained in it
// wins; a device language the platform cannot name, or plain "Portuguese",
// is told apart by the locale: hi_IN Hindi, pt_BR and pt_PT their Portuguese,
// anything else English.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "helpers/singleton.h"

struct LocalizationKeys {
  // Text: the code of the language the player chose ("de", "pt-BR"); absent
  // while the device's language is followed.
  static constexpr std::string_view PREFS_LANGUAGE = "language";
};

class LocalizationManager : public Singleton<LocalizationManager> {
 public:
  enum class Languages : int32_t {
    English = 0, Arabic = 1, Chinese = 2, Danish = 3, Dutch = 4, Finnish = 5, French = 6, German = 7,
    Hindi = 8, Indonesian = 9, Italian = 10, Japanese = 11, Korean = 12, PortugueseBR = 13,
    PortuguesePT = 14, Russian = 15, Spanish = 16, Thai = 17, Turkish = 18, Vietnamese = 19,
  };
  static constexpr int LANGUAGE_COUNT = 20;
  static constexpr std::array<std::string_view, LANGUAGE_COUNT> LanguagesName = {
      "English", "Arabic", "Chinese", "Danish", "Dutch", "Finnish", "French", "German", "Hindi", "Indonesian",
      "Italian", "Japanese", "Korean", "PortugueseBR", "PortuguesePT", "Russian", "Spanish", "Thai", "Turkish",
      "Vietnamese"};
  // The translation table's column code of each language, in value order.
  static constexpr std::array<std::string_view, LANGUAGE_COUNT> LanguageCode = {
      "en", "ar", "zh-CN", "da", "nl", "fi", "fr", "de", "hi", "id",
      "it", "ja", "ko", "pt-BR", "pt-PT", "ru", "es", "th", "tr", "vi"};
  static constexpr std::string_view SECOND_TABLE_FOLDER = "Localization";

  static Languages CurrentLanguage() { return currentLanguage; }
  static bool Initialized() { return initialized; }
  static void SetInitialized(bool value) { initialized = value; }
  inline static engine::Event<> LocalizationChanged;
  static bool IsLanguageRightToLeft() { return currentLanguage == Languages::Arabic; }

  static void SetLanguage(Languages language);
  static std::string Localize(std::string_view key);
  static void UpdateDatabase();
  Languages FromSystemLanguageToDefinedLanguage() const;
  static Languages FindMatchInEnum(std::string_view language);
  Languages GetLanguageMatchForUnknownLanguage() const;
  static void LanguageChanged();

  // The device's language as the platform names it in English ("German",
  // "ChineseTraditional"), from its locale; nullopt when it cannot name it.
  static std::optional<std::string> SystemLanguageName(std::string_view locale);
  // The value of a table code ("pt-BR", "de-AT", "zh-TW"); nullopt outside the twenty.
  static std::optional<Languages> FromCode(std::string_view code);
  static std::string_view Name(Languages language) { return LanguagesName[static_cast<size_t>(language)]; }
  static std::string_view Code(Languages language) { return LanguageCode[static_cast<size_t>(language)]; }

  // Both translation tables (the second one also picks the fonts and the CJK
  // glyph forms) in the language of `code`; false, nothing changed, for a
  // code outside the twenty.
  static bool ApplyCode(std::string_view code);
  // The player's stored choice (LanguageChoice), if any.
  static std::optional<std::string> RememberedChoice();
  // That choice applied again, over the detection; false when there is none
  // or it is not one of the twenty (logged, and left stored).
  static bool ApplyRememberedChoice();

  // Forgets the set-up (tests).
  static void Reset();

 protected:
  void Awake() override;

 private:
  inline static Languages currentLanguage = Languages::English;
  inline static bool initialized = false;
  inline static engine::Event<>::Subscription tableChanged;
};
