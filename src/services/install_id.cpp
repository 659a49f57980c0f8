#include "services/install_id.h"

#include <random>

#include "engine/key_value_store.h"
#include "engine/log.h"

namespace {

std::string NewInstallId() {
  // Not the game's seedable generator: headless runs seed that one, and two
  // installs must never share an id.
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(device)];
  return id;
}

}  // namespace

bool InstallId::IsValid(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string InstallId::Get() {
  auto& store = engine::KeyValueStore::Current();
  if (store.HasKey(KEY)) {
    std::string id = store.GetString(KEY);
    if (IsValid(id)) return id;
    engine::Log::Warning("Stored install id is damaged; a new one is made");
  }
  std::string id = NewInstallId();
  store.SetString(KEY, id);
  return id;
}
