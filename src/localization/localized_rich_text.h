#pragma once
// A rich-text label that shows a text of the second translation table
// (LocalizationManager), between a fixed prefix and suffix, in the font
// FontManager picks for the language, right to left in Arabic. It follows
// every change of language until it is destroyed.
//
// The prefix and suffix are written as they are in every direction: the
// label's bidirectional layout already puts "(1 " where an Arabic reader
// expects it, and reversing them by hand would undo that.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "localization/font_manager.h"

class LocalizedRichText : public engine::Component {
 public:
  // Shown when no translation can be had; empty at creation: the label's own text.
  std::string FallbackText;
  FontManager::FontType font = FontManager::FontType::Regular;
  engine::Ref<engine::Label> textMesh;

  const std::string& LocalizationKey() const { return localizationKey_; }
  void SetLocalizationKey(std::string key);
  const std::string& Prefix() const { return prefix_; }
  void SetPrefix(std::string prefix);
  const std::string& Suffix() const { return suffix_; }
  void SetSuffix(std::string suffix);

  void Localize();
  void SetText(std::string_view prefix, std::string_view localizedText, std::string_view suffix, bool isRightToLeft);

  std::string DebugText() const override { return localizationKey_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override { changed_.Reset(); }

 private:
  std::string localizationKey_, prefix_, suffix_;
  bool started_ = false;
  engine::Event<>::Subscription changed_;
};
