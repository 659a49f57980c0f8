#pragma once
// Debug, information, warning and error lines to stderr and an optional log
// file. Tests capture lines, since many behaviours are defined as "logs X".
// Debug lines (one per tap and the like) reach captures always, but stderr and
// the file only in builds that ask for them: a release build leaves them out.
// The file is bounded: past its limit it becomes FILE.1 (see file_rotation.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_rotation.h"

namespace engine {

class Object;

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  std::string context;  // name of the context object, empty when none
};

class Log {
 public:
  static void Debug(std::string_view message, const Object* context = nullptr);
  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
  // A name or path as log lines show it: "name", in double quotes.
  static std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

  // Also append every line to this file (empty path: stop), kept within
  // `limit`: a file already past it is rotated before the first line.
  static void SetFile(const std::string& path, FileLimit limit = {});
  // Whether debug lines go to stderr and the file (captures get them anyway).
  static void SetDebugLines(bool write);
  static bool DebugLines();
  // Quiet stderr (tests); lines still reach captures and the file.
  static void SetEcho(bool echo);

  // Collects every line written while it lives. Captures nest.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some line of that level (any level if omitted) contains text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

   private:
    friend class Log;
    std::vector<LogLine> lines_;
  };
};

}  // namespace engine
