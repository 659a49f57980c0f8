#include "engine/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

#include "engine/object.h"

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  std::vector<Log::Capture*> captures;
  std::ofstream file;
  bool echo = true;
};
LogState& State() {
  static LogState state;
  return state;
}
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}
}  // namespace

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  LogLine line{level, std::string(message), context ? context->DebugName() : std::string()};
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::string text = std::string("[") + LevelName(level) + "] " + line.text;
  if (!line.context.empty()) text += " (" + line.context + ")";
  if (s.echo) std::fprintf(stderr, "%s\n", text.c_str());
  if (s.file.is_open()) s.file << text << '\n' << std::flush;
  for (auto* capture : s.captures) capture->lines_.push_back(line);
}

void Log::SetFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetEcho(bool echo) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

Log::Capture::Capture() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

Log::Capture::~Capture() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase(s.captures, this);
}

bool Log::Capture::Contains(std::string_view text) const {
  for (auto& l : lines_) if (l.text.find(text) != std::string::npos) return true;
  return false;
}

bool Log::Capture::Contains(LogLevel level, std::string_view text) const {
  for (auto& l : lines_) if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

size_t Log::Capture::Count(LogLevel level) const {
  size_t n = 0;
  for (auto& l : lines_) if (l.level == level) ++n;
  return n;
}

}  // namespace engine
