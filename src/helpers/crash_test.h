#pragma once
// Raises an uncaught error on purpose, to check that crash reporting sees
// it. CallCrash is the button target.
#include <string_view>

#include "engine/component.h"

class CrashTest : public engine::Component {
 public:
  [[noreturn]] static void Crash(std::string_view info = {});
  [[noreturn]] void CallCrash(std::string_view info = {});
};
