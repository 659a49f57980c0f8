/*
 * Forwards the game's log calls to engine::Log and turns a run-time type into a short readable
 * class name for its messages.
 */
#include "helpers/game_debug.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

void GameDebug::Log(std::string_view message, const engine::Object* context) { engine::Log::Info(message, context); }

void GameDebug::LogWarning(std::string_view message, const engine::Object* context) {
  engine::Log::Warning(message, context);
}

void GameDebug::LogError(std::string_view message, const engine::Object* context) {
  engine::Log::Error(message, context);
}

std::string GameDebug::TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string full = (status == 0 && demangled) ? demangled.get() : type.name();
  // Drop the namespaces of the outer name only; template arguments keep theirs.
  size_t end = full.find('<');
  if (end == std::string::npos) end = full.size();
  // For ui::Grid<ui::Cell>, end is 8 and the backward search finds 2, which leaves Grid<ui::Cell>.
  size_t cut = full.rfind("::", end);
  return cut == std::string::npos ? full : full.substr(cut + 2);
}
