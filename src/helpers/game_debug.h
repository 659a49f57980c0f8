#pragma once
// The game's log front end over engine::Log, and the message texts used when
// a scene was authored wrongly (a missing component or instance).
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/log.h"
#include "engine/object.h"

class GameDebug {
 public:
  static void Log(std::string_view message, const engine::Object* context = nullptr);
  static void LogWarning(std::string_view message, const engine::Object* context = nullptr);
  static void LogError(std::string_view message, const engine::Object* context = nullptr);

  // Anything with a text form (numbers, strings, streamable values).
  template <typename M>
  static void LogGreen(const M& message, const engine::Object* context = nullptr) {
    Log(TextOf(message), context);
  }

  // T may be given as a pointer: the message names the class either way.
  template <typename T>
  static std::string ComponentNotFoundMessage(const T& /*component*/) {
    return TypeName(typeid(Plain<T>)) + " component not found.";
  }
  template <typename T>
  static std::string InstanceNotFoundMessage(const T& /*component*/) {
    return TypeName(typeid(Plain<T>)) + " instance was not found in the scene.";
  }
  template <typename T>
  static std::string NullReferenceError(const T& /*component*/) {
    return TypeName(typeid(Plain<T>)) + " is null.";
  }
  // Names the script's run-time type; empty when there is no script.
  template <typename S>
  static std::string ScriptWillNotWorkMessage(const S* script) {
    if (!script) return {};
    return "<b>" + TypeName(typeid(*script)) + " will not work.</b>";
  }

  // Kept so authoring checks can call them; they report nothing on purpose.
  template <typename... A>
    requires(sizeof...(A) >= 1 && sizeof...(A) <= 3)
  static void ShowComponentNotFoundError(const A&...) {}
  template <typename... A>
    requires(sizeof...(A) >= 1 && sizeof...(A) <= 3)
  static void ShowInstanceNotFoundError(const A&...) {}
  template <typename... A>
    requires(sizeof...(A) >= 1 && sizeof...(A) <= 3)
  static void ShowNullReferenceError(const A&...) {}

  // The plain class name ("GameBoard", not "ui::GameBoard" or a mangled name).
  static std::string TypeName(const std::type_info& type);

 private:
  template <typename T>
  using Plain = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<T>>>;

  template <typename M>
  static std::string TextOf(const M& message) {
    if constexpr (std::is_convertible_v<const M&, std::string_view>) {
      return std::string(std::string_view(message));
    } else {
      std::ostringstream out;
      out << message;
      return out.str();
    }
  }
};
