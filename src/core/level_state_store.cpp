/*
 * Persists the states of unfinished levels as one encoded record under one key. Save, Find and
 * Clear get that record from Load, which returns a reference into a cache shared by the whole
 * process. Save and Clear change the cached record in place and then hand it to Write, which
 * encodes the full list again. A change made through Load's reference has to be followed by Write,
 * or the cache and the store disagree.
 */
#include "core/level_state_store.h"

#include <algorithm>

#include "core/core_keys.h"
#include "economy/prefs.h"
#include "engine/key_value_store.h"
#include "helpers/game_debug.h"

namespace {

constexpr std::string_view KEY = LevelStateStoreKeys::PREFS_LEVELS_IN_PLAY;

bool InSlot(const LevelState& state, GameMode mode, LevelDifficulty difficulty) {
  return state.level.gameMode() == mode && state.level.difficulty() == difficulty;
}

// The record as last read or written, and the text it was read from: a guess
// stores one state without decoding the others again. The text is compared on
// every use, so a store swapped or written behind our back is read afresh.
struct Cache {
  const engine::KeyValueStore* store = nullptr;
  bool present = false;
  std::string text;
  LevelStateStore::LevelsInPlay record;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

LevelStateStore::LevelsInPlay& LevelStateStore::Load() {
  Cache& cache = TheCache();
  engine::KeyValueStore& store = engine::KeyValueStore::Current();
  const bool present = store.HasKey(KEY) && store.KindOf(KEY) == engine::KeyValueStore::Kind::String;
  // When the key is absent there is no text to compare: the same store with the key still absent
  // is enough for a hit. On the first call cache.store is null, so the record is loaded.
  if (cache.store == &store && cache.present == present && (!present || store.GetString(KEY) == cache.text))
    return cache.record;
  cache.store = &store;
  cache.present = present;
  cache.text = present ? store.GetString(KEY) : std::string();
  // A text that does not decode (or a number under the key) is kept aside by Prefs.
  cache.record = Prefs::LoadObject<LevelsInPlay>(KEY, [] { return LevelsInPlay(); });
  // A record of another version is dropped whole, after its text has gone to KeepDamaged.
  // cache.text keeps the old text, so while the key still holds it, later calls return the fresh
  // record without repeating the warning.
  if (cache.record.version != CURRENT_VERSION) {
    Prefs::KeepDamaged(KEY, cache.text);
    GameDebug::LogWarning("The levels in play were stored in version " + std::to_string(cache.record.version) +
                          "; every level starts fresh");
    cache.record = LevelsInPlay();
  }
  return cache.record;
}

// Expects the record that Load returned: cache.store is not set here, and only cache.text and
// cache.present are brought in line with what was stored, so that the next Load is a hit.
void LevelStateStore::Write(LevelsInPlay& record) {
  Cache& cache = TheCache();
  engine::KeyValueStore& store = engine::KeyValueStore::Current();
  // An empty list is stored as no key at all. The cached record, now empty, matches that state.
  if (record.list.empty()) {
    store.DeleteKey(KEY);
    cache.present = false;
    cache.text.clear();
    return;
  }
  cache.text = Prefs::Encode(record);
  store.SetString(KEY, cache.text);
  cache.present = true;
}

void LevelStateStore::Save(const LevelState& state) {
  LevelsInPlay& record = Load();
  auto it = std::find_if(record.list.begin(), record.list.end(), [&](const LevelState& s) {
    return InSlot(s, state.level.gameMode(), state.level.difficulty());
  });
  if (it != record.list.end()) {
    *it = state;
  } else {
    record.list.push_back(state);
  }
  Write(record);
}

// Returns a copy, so a later Save or Clear does not alter what the caller holds.
std::optional<LevelState> LevelStateStore::Find(GameMode mode, LevelDifficulty difficulty) {
  const LevelsInPlay& record = Load();
  for (const LevelState& s : record.list)
    if (InSlot(s, mode, difficulty)) return s;
  return std::nullopt;
}

void LevelStateStore::Clear(GameMode mode, LevelDifficulty difficulty) {
  LevelsInPlay& record = Load();
  const size_t before = record.list.size();
  std::erase_if(record.list, [&](const LevelState& s) { return InSlot(s, mode, difficulty); });
  // Clearing a slot that holds nothing leaves the store untouched.
  if (record.list.size() != before) Write(record);
}

void LevelStateStore::KeepAside(GameMode mode, LevelDifficulty difficulty, std::string_view why) {
  // The state is copied out and encoded before Clear erases it. Just this one state is set aside;
  // the other slots stay in the record.
  if (std::optional<LevelState> state = Find(mode, difficulty)) {
    GameDebug::LogWarning("The stored state of " + state->level.ToString() + " " + std::string(why) +
                          "; it is kept aside and the level starts fresh");
    Prefs::KeepDamaged(KEY, Encode(*state));
  }
  Clear(mode, difficulty);
}

std::string LevelStateStore::Encode(const LevelState& state) { return Prefs::Encode(state); }
