#include "engine/log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/object.h"

namespace engine {

namespace {

#ifdef NONOGRAM_DEBUG_LOG_LINES
constexpr bool DEBUG_LINES_BY_DEFAULT = true;
#else
constexpr bool DEBUG_LINES_BY_DEFAULT = false;
#endif

struct LogState {
  std::mutex mutex;
  std::vector<Log::Capture*> captures;
  std::ofstream file;
  std::string path;
  FileLimit limit;
  std::uintmax_t fileBytes = 0;
  int rotations = 0;          // since SetFile: past `keep`, this session's first lines are gone
  bool rotationFailed = false;  // then the file may grow to twice its limit, no further
  bool echo = true;
  bool debugLines = DEBUG_LINES_BY_DEFAULT;
  std::vector<LogLine> notes;  // the log's own lines, for the captures
};
LogState& State() {
  static LogState state;
  return state;
}
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}

// Lines the log writes about its own file, under the lock (so not through Write).
void Note(LogState& s, LogLevel level, const std::string& message) {
  const std::string text = std::string("[") + LevelName(level) + "] " + message;
  if (s.echo) std::fprintf(stderr, "%s\n", text.c_str());
  if (s.file.is_open()) {
    s.file << text << '\n' << std::flush;
    s.fileBytes += text.size() + 1;
  }
  s.notes.push_back({level, message, {}});
}

void OpenFile(LogState& s) {
  s.file.open(s.path, std::ios::app);
  std::error_code ec;
  const auto size = std::filesystem::file_size(s.path, ec);
  s.fileBytes = ec ? 0 : size;
  if (!s.file.is_open()) {
    const std::string path = s.path;
    s.path.clear();
    Note(s, LogLevel::Error, "Log file cannot be opened: " + path);
  }
}

// Moves the full file aside and starts a new one that says where the earlier
// lines went. A rotation that fails leaves the file whole and is said in it.
void Rotate(LogState& s) {
  std::string error;
  s.file.close();
  const bool moved = RotateFile(s.path, s.limit.keep, error);
  OpenFile(s);
  if (!s.file.is_open()) return;
  if (!moved) {
    s.rotationFailed = true;
    Note(s, LogLevel::Warning, "Log file not rotated (" + error + "); it grows to at most twice its limit");
    return;
  }
  s.rotationFailed = false;
  ++s.rotations;
  if (!error.empty()) Note(s, LogLevel::Warning, "Log rotation: " + error);
  if (s.limit.keep < 1 || s.rotations > s.limit.keep)
    Note(s, LogLevel::Warning, "Log rotated: the earliest lines of this session were in the oldest copy, now dropped");
  else
    Note(s, LogLevel::Info, "Log continued from " + std::filesystem::path(RotatedName(s.path, 1)).filename().string());
}

void WriteToFile(LogState& s, const std::string& text) {
  if (!s.file.is_open()) return;
  const std::uintmax_t bytes = text.size() + 1;
  if (WouldPassLimit(s.fileBytes, bytes, s.limit)) {
    if (!s.rotationFailed) {
      Rotate(s);
    } else if (s.fileBytes + bytes > 2 * s.limit.maxBytes) {
      // The file cannot be moved aside; rather than filling the storage,
      // try once more and otherwise stop writing it (stderr keeps the lines).
      Rotate(s);
      if (s.rotationFailed && s.file.is_open()) {
        Note(s, LogLevel::Error, "Log file full and cannot be rotated; later lines go to stderr only: " + s.path);
        s.file.close();
      }
    }
    if (!s.file.is_open()) return;
  }
  s.file << text << '\n' << std::flush;
  s.fileBytes += bytes;
}

}  // namespace

void Log::Debug(std::string_view message, const Object* context) { Write(LogLevel::Debug, message, context); }
void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  LogLine line{level, std::string(message), context ? context->DebugName() : std::string()};
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (level != LogLevel::Debug || s.debugLines) {
    std::string text = std::string("[") + LevelName(level) + "] " + line.text;
    if (!line.context.empty()) text += " (" + line.context + ")";
    if (s.echo) std::fprintf(stderr, "%s\n", text.c_str());
    WriteToFile(s, text);
  }
  for (auto* capture : s.captures) {
    capture->lines_.insert(capture->lines_.end(), s.notes.begin(), s.notes.end());
    capture->lines_.push_back(line);
  }
  s.notes.clear();
}

void Log::SetFile(const std::string& path, FileLimit limit) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  s.path = path;
  s.limit = limit;
  s.rotations = 0;
  s.rotationFailed = false;
  if (path.empty()) return;
  // Start within the limit: a file left full by earlier sessions moves aside
  // now, so that this session's lines begin a file of their own.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size >= limit.maxBytes) {
    std::string error;
    if (!RotateFile(path, limit.keep, error)) s.rotationFailed = true;
    OpenFile(s);
    if (s.rotationFailed) Note(s, LogLevel::Warning, "Log file not rotated (" + error + "); it grows to at most twice its limit");
    else if (!error.empty()) Note(s, LogLevel::Warning, "Log rotation: " + error);
  } else {
    OpenFile(s);
  }
  for (auto* capture : s.captures) capture->lines_.insert(capture->lines_.end(), s.notes.begin(), s.notes.end());
  s.notes.clear();
}

void Log::SetDebugLines(bool write) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.debugLines = write;
}

bool Log::DebugLines() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.debugLines;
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
