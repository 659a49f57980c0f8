/*
 * Builds one JSON line per event and appends it to the log file, rotating the file first when it
 * is full. Write prepares the text and the path on its own, then holds one mutex while MakeRoom
 * checks the size and the line goes out, so two threads cannot rotate or append at once. The limit
 * and the sets of paths already reported are shared and rely on that same mutex.
 */
#include "services/analytics_log.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/log.h"

namespace {

// Not recursive: code that already holds it, such as MakeRoom, must read Limit() and not call
// CurrentFileLimit, which locks again.
std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

engine::FileLimit& Limit() {
  static engine::FileLimit limit;
  return limit;
}

// Paths whose rotation failed, so it is logged once; such a file may grow to
// twice its limit and then takes no more lines.
std::set<std::string>& Stuck() {
  static std::set<std::string> paths;
  return paths;
}

// Whether `bytes` more may be appended to `path`, rotating it first when full.
bool MakeRoom(const std::string& path, std::uintmax_t bytes) {
  const engine::FileLimit limit = Limit();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // A size that cannot be read, as when no file exists yet, counts as room; Write then creates the
  // file or reports the failure.
  if (ec || !engine::WouldPassLimit(size, bytes, limit)) return true;
  const bool stuck = Stuck().contains(path);
  // With maxBytes 1000, a stuck file of 1900 bytes still takes a 100-byte line without a new try;
  // a 101-byte line tries the rotation again.
  if (stuck && size + bytes <= 2 * limit.maxBytes) return true;
  std::string error;
  if (engine::RotateFile(path, limit.keep, error)) {
    if (!error.empty()) engine::Log::Warning("Analytics log rotation: " + error);
    // A later success ends the stuck state, so a new failure is logged again.
    Stuck().erase(path);
    return true;
  }
  if (!stuck) {
    engine::Log::Warning("Analytics log not rotated (" + error + "); it grows to at most twice its limit");
    Stuck().insert(path);
    return true;
  }
  static std::set<std::string> reported;
  if (reported.insert(path).second)
    engine::Log::Error("Analytics log full and cannot be rotated; later events are not written to " + path);
  return false;
}

}  // namespace

void AnalyticsLog::SetFileLimit(engine::FileLimit limit) {
  std::lock_guard lock(FileMutex());
  Limit() = limit;
}

engine::FileLimit AnalyticsLog::CurrentFileLimit() {
  std::lock_guard lock(FileMutex());
  return Limit();
}

std::string AnalyticsLog::Path() { return engine::Application::persistentDataPath() + "/" + std::string(FILE_NAME); }

std::string AnalyticsLog::UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string AnalyticsLog::Line(std::string_view eventKey, const AnalyticsParameters& parameters) {
  nlohmann::ordered_json line;
  line["time"] = UtcNow();
  line["event"] = std::string(eventKey);
  // Starts as an object so that an event without parameters gives {} and not null.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [name, value] : parameters) values[name] = value;
  line["parameters"] = std::move(values);
  // Replace rather than throw on bytes that are not UTF-8: the event still counts.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsLog::Write(std::string_view eventKey, const AnalyticsParameters& parameters) {
  // The newline is part of the text so that MakeRoom counts it too.
  const std::string text = Line(eventKey, parameters) + "\n";
  const std::string path = Path();
  std::lock_guard lock(FileMutex());
  if (!MakeRoom(path, text.size())) return;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) return;
  static std::set<std::string> reported;
  if (reported.insert(path).second) engine::Log::Warning("Analytics log cannot be written: " + path);
}
