// Every text id the game uses, in the code or on the labels of its scenes,
// has a text of its own in each of the twenty languages: no screen falls back
// to English, shows an id or stays empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <cctype>
#include <set>
#include <sstream>
#include <vector>
#include <string>

#include "core/play_test_support.h"
#include "engine/scene.h"
#include "localization/localization_manager.h"
#include "localization/text_translation.h"
#include "localization/translation_scriptable_file.h"
#include "scenes/onboarding_scene.h"
#include "support/read_file.h"

namespace {

using engine::Node;

bool IsIdChar(char c) { return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Every `what` in `text`, followed by the characters `accept` takes.
template <typename Accept>
std::vector<std::string> After(const std::string& text, std::string_view what, Accept accept) {
  std::vector<std::string> found;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    size_t end = at + what.size();
    while (end < text.size() && accept(text[end])) ++end;
    if (end > at + what.size()) found.push_back(text.substr(at + what.size(), end - at - what.size()));
  }
  return found;
}

// Ids named in the sources: TranslationIds constants, and literal ids handed
// to a lookup or a self-translating label. Month names are looked up by
// number. (Plain searches: regular expressions are slow under the sanitizers.)
std::set<std::string> IdsInCode() {
  const std::filesystem::path src = std::filesystem::path(NONOGRAM_SOURCE_DIR) / "src";
  std::map<std::string, std::string> constants;
  const std::string table = test_support::ReadFile(src / "localization" / "translation_ids.h");
  for (const std::string& name : After(table, "std::string_view ", IsNameChar)) {
    const size_t at = table.find("std::string_view " + name + " = \"");
    if (at == std::string::npos) continue;
    const size_t open = table.find('"', at);
    constants[name] = table.substr(open + 1, table.find('"', open + 1) - open - 1);
  }

  std::set<std::string> ids;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    if (entry.path().filename() == "translation_ids.h") continue;
    const std::string text = test_support::ReadFile(entry.path());
    for (const std::string& name : After(text, "TranslationIds::", IsNameChar))
      if (auto c = constants.find(name); c != constants.end()) ids.insert(c->second);
    for (std::string_view call : {"GetText(\"", "TextTranslation>(\"", "Translate(\""})
      for (const std::string& id : After(text, call, IsIdChar))
        if (!id.ends_with("-")) ids.insert(id);
  }
  for (int month = 1; month <= 12; ++month) ids.insert("month-" + std::to_string(month));
  return ids;
}

void CollectLabelIds(Node* node, std::set<std::string>& ids) {
  if (!node) return;
  for (TextTranslation* translation : node->GetComponents<TextTranslation>()) ids.insert(translation->Id());
  for (const auto& child : node->children()) CollectLabelIds(child.get(), ids);
}

class EveryIdTest : public play_test::PlayTest {};

TEST_F(EveryIdTest, EveryIdUsedInCodeOrScenesHasATextInEveryLanguage) {
  std::set<std::string> ids = IdsInCode();
  CollectLabelIds(engine::SceneManager::SceneRoot(), ids);
  CollectLabelIds(engine::SceneManager::PersistentRoot(), ids);
  onboarding_scene::Register();
  ASSERT_TRUE(engine::SceneManager::LoadImmediate(onboarding_scene::SCENE_NAME));
  engine::FrameLoop::RunFrame();
  CollectLabelIds(engine::SceneManager::SceneRoot(), ids);
  EXPECT_GT(ids.size(), 100u);

  const std::vector<Language>* languages = TranslationScriptableFile::Languages();
  ASSERT_NE(languages, nullptr);
  ASSERT_EQ(languages->size(), LocalizationManager::LANGUAGE_COUNT);
  for (const Language& language : *languages) {
    std::set<std::string> present;
    for (const KeyValueString& item : language.items)
      if (!item.value.empty()) present.insert(item.key);
    for (const std::string& id : ids)
      EXPECT_TRUE(present.count(id)) << "\"" << id << "\" has no text in " << language.id;
  }
}

}  // namespace
