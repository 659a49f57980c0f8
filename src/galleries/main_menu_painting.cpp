/*
 * Picks the painting for the main menu's frame and draws it with its solved sections. Refresh
 * wipes the portrait, asks FindPaintingInProgress for a level and then the loader for its
 * pictures. Finding no level and finding no lowRes picture both end in the empty frame. shown_ and
 * shownSections_ are set on either path, so they describe what was last drawn.
 */
#include "galleries/main_menu_painting.h"

#include "core/level_manager.h"
#include "galleries/asset_loader.h"
#include "progress/complete_portrait.h"
#include "progress/level_history.h"

namespace {

constexpr int EMPTY_FRAME_CELLS = 20;

}  // namespace

// Both outputs are written only when the result is true; on false the caller's values stay as they
// were.
bool MainMenuPainting::FindPaintingInProgress(LevelInfo& info, PortraitSection& completedSections) {
  if (!LevelHistory::instance()) return false;
  const LevelInfo& current = LevelManager::currentLevelInfo;
  if (LevelManager::currentGameMode == GameMode::Default && current.gameMode() == GameMode::Default &&
      current.difficulty() != LevelDifficulty::None) {
    const LevelHistory::LevelPtr last = LevelHistory::GetLastLevel(GameMode::Default, current.difficulty());
    // The current level counts only if the history also has it as the last one and still
    // unfinished, which rules out a level info left over from a completed painting.
    if (last && last->index == current.index() && last->completedParts != PortraitSection::All) {
      info = current;
      completedSections = last->completedParts;
      return true;
    }
  }
  for (LevelDifficulty difficulty : {LevelDifficulty::Easy, LevelDifficulty::Medium, LevelDifficulty::Hard}) {
    const LevelHistory::LevelPtr last = LevelHistory::GetLastLevel(GameMode::Default, difficulty);
    if (last && last->completedParts != PortraitSection::All) {
      info = LevelInfo(GameMode::Default, difficulty, last->index);
      completedSections = last->completedParts;
      return true;
    }
  }
  return false;
}

void MainMenuPainting::Refresh() {
  CompletePortrait* picture = portrait.Get();
  if (!picture) return;
  // Stopped before the clear, so that a routine from the previous picture cannot go on working on
  // the new one.
  picture->StopAllRoutines();
  picture->Clear();
  LevelInfo info;
  PortraitSection sections = PortraitSection::None;
  engine::TexturePtr lowRes;
  if (FindPaintingInProgress(info, sections)) {
    const auto pictures = AssetLoader::GetLevel(info);
    if (pictures) lowRes = pictures->lowRes;
  }
  if (!lowRes) {
    shown_ = LevelInfo();
    shownSections_ = PortraitSection::None;
    picture->SetImage(EMPTY_FRAME_CELLS, EMPTY_FRAME_CELLS);
    picture->ShowPicture();
    if (onLayout) onLayout(EMPTY_FRAME_CELLS, EMPTY_FRAME_CELLS);
    return;
  }
  shown_ = info;
  shownSections_ = sections;
  picture->SetImage(lowRes->width(), lowRes->height());
  picture->SetCompletedSections(lowRes, sections);
  picture->ShowPicture();
  if (onLayout) onLayout(lowRes->width(), lowRes->height());
}
