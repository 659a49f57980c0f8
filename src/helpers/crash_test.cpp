/*
 * Throws std::runtime_error on demand, with the caller's text, when given, appended to a fixed
 * message.
 */
#include "helpers/crash_test.h"

#include <stdexcept>
#include <string>

void CrashTest::Crash(std::string_view info) {
  if (info.empty()) throw std::runtime_error("EXCEPTION TEST.");
  throw std::runtime_error("EXCEPTION TEST => " + std::string(info));
}

void CrashTest::CallCrash(std::string_view info) { Crash(info); }
