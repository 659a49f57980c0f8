#pragma once
// The scene tree (names, active flags, world rectangles, component texts)
// and every stored key as JSON, for automation, tests and bug reports.
#include <string>

namespace engine {

std::string DumpSceneTreeJson();
std::string DumpStoreJson();
// {"scene": name, "tree": [...], "persistent": [...], "store": {...}}
std::string DumpStateJson();

}  // namespace engine
