#pragma once
// What every fuzz target shares: a quiet log and a check that stops the run
// (libFuzzer then keeps the input that broke it).
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/square_sequence.h"
#include "engine/log.h"

namespace fuzz {

// Log lines are expected by the thousand; writing them would halve the speed.
inline void QuietLog() { engine::Log::SetEcho(false); }

[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void Check(bool ok, std::string_view what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

// The squares a level's clues stand for, each run checked to be a real one.
inline int RunLengths(const std::vector<SquareSequence>& clues) {
  int total = 0;
  for (const SquareSequence& clue : clues)
    for (const SquareSequence::Sequence& run : clue.sequences) {
      Check(run.count > 0, "a clue holds an empty run");
      total += run.count;
    }
  return total;
}

}  // namespace fuzz
