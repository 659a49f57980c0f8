#include "services/analytics_log.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/log.h"

namespace {

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::string AnalyticsLog::Path() { return engine::Application::persistentDataPath() + "/" + std::string(FILE_NAME); }

std::string AnalyticsLog::Line(std::string_view eventKey, const AnalyticsEvents::Parameters& parameters) {
  nlohmann::ordered_json line;
  line["time"] = UtcNow();
  line["event"] = std::string(eventKey);
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [name, value] : parameters) values[name] = value;
  line["parameters"] = std::move(values);
  // Replace rather than throw on bytes that are not UTF-8: the event still counts.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsLog::Write(std::string_view eventKey, const AnalyticsEvents::Parameters& parameters) {
  const std::string text = Line(eventKey, parameters) + "\n";
  const std::string path = Path();
  std::lock_guard lock(FileMutex());
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) return;
  static std::set<std::string> reported;
  if (reported.insert(path).second) engine::Log::Warning("Analytics log cannot be written: " + path);
}
