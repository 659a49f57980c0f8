/*
 * Presents one stage of an event as a postcard: its cover, a numbered title, a counter and a grid
 * of level cells. SetEventStage comes first, as it stores the ids and creates the cells, all
 * locked; SetCompletedLevels then gives each cell its state from the number of completed levels.
 * The key-value store remembers which levels have had their win animation, so each gets the
 * LastCompleted state once.
 */
#include "events/nonogram_event_postcard.h"

#include <cmath>

#include "economy/prefs.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "events/event_keys.h"
#include "events/nonogram_event_postcard_level.h"
#include "localization/translation_manager.h"

void NonogramEventPostcard::SetEventStage(const NonogramEvent::EventStage& stage, int event, int stage_) {
  eventId = event;
  stageId = stage_;
  if (painting) painting->SetTexture(stage.coverImage);
  if (nameText) {
    std::string text = TranslationManager::GetText("postcard-name");
    // Stages count from 0 and titles from 1. Only the first placeholder is filled, and a text
    // without one is shown unchanged.
    if (auto at = text.find('$'); at != std::string::npos) text.replace(at, 1, std::to_string(stage_ + 1));
    nameText->text = text;
  }
  SetLevels(stage.levels);
}

void NonogramEventPostcard::SetLevels(const std::vector<NonogramEvent::Level>& levels) {
  const int n = static_cast<int>(levels.size());
  // The smallest square that holds all levels: 9 levels give 3 columns, 10 give 4. The minimum of
  // 1 keeps an empty stage from dividing by zero below.
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
  if (engine::GridLayout* grid = gridLayout.Get()) {
    grid->constraint = engine::GridLayout::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    // Both sides are divided by the column count, so the cells keep the picture's proportions. A
    // 400 by 400 painting with 10 levels gets cells of 100 by 100, and the fourth row stays empty.
    const engine::Vector2 size = painting ? painting->node()->rect.sizeDelta : grid->node()->rect.sizeDelta;
    grid->cellSize = {size.x / static_cast<float>(columns), size.y / static_cast<float>(columns)};
  }
  engine::Node* parent = gridLayout ? gridLayout->node() : node();
  for (const auto& level : levels) {
    NonogramEventPostcardLevel* cell = postcardLevelPrefab.Instantiate(parent);
    if (!cell) continue;
    cell->levelTexture = level.highRes;
    cell->SetState(NonogramEventPostcardLevelState::Locked, false);
    // Added in level order, because SetCompletedLevels uses the position in this list as the level
    // number.
    levelIcons.push_back(cell);
    cell->node()->SetActive(true);
  }
  if (paintingsCounter) paintingsCounter->text = "0/" + std::to_string(n);
}

// completed is a count, not an index. With 3 of 5, cells 0 and 1 are Completed, cell 2 is
// LastCompleted the first time and Completed afterwards, cell 3 is Current and cell 4 Locked.
void NonogramEventPostcard::SetCompletedLevels(int completed) {
  const int count = static_cast<int>(levelIcons.size());
  for (int i = 0; i < count; ++i) {
    NonogramEventPostcardLevel* cell = levelIcons[static_cast<size_t>(i)].Get();
    if (!cell) continue;
    if (i < completed) {
      if (i == completed - 1 && !AlreadyShownWinLevelAnimation(eventId, stageId, i)) {
        // Written as the state is given, so the next call finds the key and uses the plain
        // Completed state.
        engine::KeyValueStore::Current().SetInt(GetPlayedCompletedLevelAnimationPrefString(eventId, stageId, i), 1);
        cell->SetState(NonogramEventPostcardLevelState::LastCompleted, true);
      } else {
        cell->SetState(NonogramEventPostcardLevelState::Completed, true);
      }
    } else if (i == completed) {
      cell->SetState(NonogramEventPostcardLevelState::Current, true);
    } else {
      cell->SetState(NonogramEventPostcardLevelState::Locked, true);
    }
  }
  SetCounter(count, completed);
  // Without the test for zero, a postcard with no cells would count as complete.
  if (completedMark) completedMark->SetActive(count > 0 && completed >= count);
}

// left is the number written left of the slash: SetCompletedLevels passes the completed count,
// giving 3/5.
void NonogramEventPostcard::SetCounter(int total, int left) {
  if (paintingsCounter) paintingsCounter->text = std::to_string(left) + "/" + std::to_string(total);
}

// The key holds event, stage and level, so equal level numbers in different stages stay apart.
std::string NonogramEventPostcard::GetPlayedCompletedLevelAnimationPrefString(int eventId, int stageId, int level) {
  return Prefs::FormatKey(NonogramEventPostcardKeys::PLAYED_COMPLETED_LEVEL_ANIMATION, {eventId, stageId, level});
}

// Only the presence of the key counts; its value is not read.
bool NonogramEventPostcard::AlreadyShownWinLevelAnimation(int eventId, int stageId, int level) {
  return engine::KeyValueStore::Current().HasKey(GetPlayedCompletedLevelAnimationPrefString(eventId, stageId, level));
}
