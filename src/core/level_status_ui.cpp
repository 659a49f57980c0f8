/*
 * Redraws the difficulty chip and the section map from LevelManager's current values. Refresh does
 * all the work and keeps nothing between calls, so it can run at any time; it is called on enable
 * and by the onStartGame subscription that lasts from Awake to OnDestroy. Each widget reference is
 * checked before use, so a screen may leave some of them out.
 */
#include "core/level_status_ui.h"

#include <cctype>
#include <string>

#include "core/level_manager.h"
#include "engine/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "localization/translation_manager.h"

void LevelStatusUI::Awake() {
  token_ = LevelManager::onStartGame.Add([this] { Refresh(); });
}

void LevelStatusUI::OnDestroy() { LevelManager::onStartGame.Remove(token_); }

void LevelStatusUI::Refresh() {
  const LevelInfo& info = LevelManager::currentLevelInfo;
  const bool mainMode = LevelManager::currentGameMode == GameMode::Default;
  // The number serves both as range check and as count of lit dots: 2 lights dots 0 and 1.
  const int level = static_cast<int>(info.difficulty());

  if (auto* chip = difficultyChip.Get()) chip->SetActive(mainMode && level >= 1 && level <= 3);
  if (auto* text = difficultyText.Get(); text && mainMode && level >= 1 && level <= 3) {
    // The text ids of the difficulties are their names in lower case.
    std::string id = LevelInfo::DifficultyName(info.difficulty());
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    text->text = TranslationManager::GetText(id);
  }
  for (size_t i = 0; i < difficultyDots.size(); ++i)
    if (auto* dot = difficultyDots[i].Get()) dot->color = static_cast<int>(i) < level ? dotOn : dotOff;

  LevelManager* manager = LevelManager::Instance();
  // Without a manager the section counts as None, which hides the map.
  const PortraitSection current = manager ? manager->currentLevelSection : PortraitSection::None;
  if (auto* map = sectionMap.Get()) map->SetActive(mainMode && current != PortraitSection::None);
  // Sections are solved in order: all before the current one are done.
  int number = 0;
  for (size_t i = 0; i < sectionTiles.size(); ++i) {
    // Tile i stands for the section with value 1 << i, so comparing values compares order. With a
    // current value of 4, tiles 0 and 1 are solved, tile 2 is outlined and number becomes 3.
    const auto section = static_cast<PortraitSection>(1 << i);
    const bool solved = static_cast<int32_t>(section) < static_cast<int32_t>(current);
    if (section == current) number = static_cast<int>(i) + 1;
    if (auto* tile = sectionTiles[i].Get()) tile->color = solved ? tileSolved : tileOpen;
    if (i < sectionOutlines.size())
      if (auto* outline = sectionOutlines[i].Get()) outline->color.a = section == current ? 1.f : 0.f;
  }
  if (auto* text = sectionText.Get()) {
    std::string s = sectionFormat;
    // Replaces the first "$" alone; a format without one is shown as it is.
    if (auto at = s.find('$'); at != std::string::npos) s.replace(at, 1, std::to_string(number));
    text->text = s;
  }
}
