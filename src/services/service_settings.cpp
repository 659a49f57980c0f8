/*
 * Looks a setting up in three sources and returns the first text that is not empty. The
 * environment is asked at each call, whereas the two JSON objects are read on first need and then
 * shared under a mutex until Reload drops them.
 */
#include "services/service_settings.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace {

using Json = nlohmann::json;

struct Loaded {
  bool read = false;
  Json data = Json::object();
  Json shipped = Json::object();
};

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

Loaded& State() {
  static Loaded loaded;
  return loaded;
}

// Absent text, malformed JSON and a root such as [1] all become an empty object, so Member can
// search the result without further checks.
Json ObjectOf(const std::optional<std::string>& text, const std::string& where) {
  if (!text) return Json::object();
  Json json = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Log::Warning("Service settings are not a JSON object, ignored: " + where);
    return Json::object();
  }
  return json;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A member that is not a string, such as 5, reads as empty and lets the next source decide.
std::string Member(const Json& object, const std::string& name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

}  // namespace

std::string ServiceSettings::Get(std::string_view name) {
  const std::string key(name);
  if (const char* value = std::getenv(key.c_str()); value && *value) return value;
  std::lock_guard lock(Mutex());
  Loaded& s = State();
  if (!s.read) {
    // A missing file counts as read too: one created later is noticed only after Reload.
    s.read = true;
    const std::string path = engine::Application::persistentDataPath() + "/" + std::string(DATA_FILE);
    s.data = ObjectOf(ReadFile(path), path);
    s.shipped = ObjectOf(engine::Resources::LoadText(std::string(SHIPPED_ASSET)), std::string(SHIPPED_ASSET));
  }
  if (std::string value = Member(s.data, key); !value.empty()) return value;
  return Member(s.shipped, key);
}

void ServiceSettings::Reload() {
  std::lock_guard lock(Mutex());
  State() = Loaded{};
}
