/*
 * Decodes the trophy picture list from JSON once, keeps it in a single shared slot and turns a
 * month into a sprite. GetTrophySprite asks Instance for the list, which loads it when the slot is
 * empty. Only the file names stay in the slot; the texture is requested anew on each call.
 */
#include "daily/trophy_resoruces.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "helpers/game_debug.h"

namespace {

std::unique_ptr<TrophyResoruces>& Loaded() {
  static std::unique_ptr<TrophyResoruces> instance;
  return instance;
}

// All or nothing: position in the list decides the month, so skipping one bad entry would shift
// the pictures of the months after it.
std::optional<TrophyResoruces> Parse(const std::string& text) {
  // With exceptions off, malformed text yields a discarded value, which fails the is_object test
  // below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object() || !json.contains("trophy") || !json["trophy"].is_array()) return std::nullopt;
  auto entry = [](const nlohmann::json& item, TrophyResoruces::TrophySprite& out) {
    if (!item.is_object()) return false;
    const auto locked = item.find("locked");
    const auto unlocked = item.find("unlocked");
    if (locked == item.end() || unlocked == item.end() || !locked->is_string() || !unlocked->is_string())
      return false;
    out.locked = locked->get<std::string>();
    out.unlocked = unlocked->get<std::string>();
    return true;
  };
  TrophyResoruces asset;
  for (const auto& item : json["trophy"]) {
    TrophyResoruces::TrophySprite sprite;
    if (!entry(item, sprite)) return std::nullopt;
    asset.trophy.push_back(std::move(sprite));
  }
  // The yearless trophy sits beside the monthly ones.
  asset.anyMonth = {"Trophies/trophy-any-locked.png", "Trophies/trophy-any-unlocked.png"};
  return asset;
}

}  // namespace

// The pointer stays valid until Reset empties the slot.
const TrophyResoruces* TrophyResoruces::Instance() {
  auto& loaded = Loaded();
  if (!loaded) {
    if (auto text = engine::Resources::LoadText(path)) {
      if (auto asset = Parse(*text)) {
        loaded = std::make_unique<TrophyResoruces>(std::move(*asset));
      } else {
        GameDebug::LogError("The trophy pictures asset does not decode; trophies stay empty");
      }
    }
  }
  return loaded.get();
}

void TrophyResoruces::Reset() {
  Loaded().reset();
}

engine::SpritePtr TrophyResoruces::GetTrophySprite(DailyChallenges::DateTime month, bool isUnlocked) {
  const TrophyResoruces* asset = Instance();
  if (!asset) {
    GameDebug::LogError("No active instance of Daily Challenge.");
    return nullptr;
  }
  // March 2021 is 14 months after January 2020, so it takes entry 14. A negative index, like one
  // past the end, falls back to anyMonth.
  const int index = DailyChallenges::GetMonthsFromStartDate(month);
  const TrophySprite& entry = index >= 0 && static_cast<size_t>(index) < asset->trophy.size()
                                  ? asset->trophy[static_cast<size_t>(index)]
                                  : asset->anyMonth;
  // The engine keeps a picture only while something shows it: browsing every
  // month must not keep every trophy in memory.
  engine::TexturePtr texture = engine::Resources::LoadTexture(isUnlocked ? entry.unlocked : entry.locked);
  return texture ? engine::Sprite::FromTexture(texture) : nullptr;
}
