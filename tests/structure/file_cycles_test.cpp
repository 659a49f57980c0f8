// File-level include cycles, read from the sources. A module is a header and
// its source file (core/game_board.h and .cpp); it depends on every module
// whose header either of them includes. Modules that depend on each other
// round a loop can only be read, built and tested together: every such knot
// left is written down in kept_cycles.txt beside this test with its reason,
// and a new one, or a module joining one, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "support/read_file.h"

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE_ROOT = fs::path(NONOGRAM_SOURCE_DIR) / "src";
const fs::path KEPT = fs::path(NONOGRAM_SOURCE_DIR) / "tests" / "structure" / "kept_cycles.txt";

using Module = std::string;  // path under src/ without its extension
using Graph = std::map<Module, std::set<Module>>;

Module Stem(const std::string& path) { return path.substr(0, path.rfind('.')); }

// The quoted include of a line ("core/game_board.h"), empty for any other line.
// Plain string work: a regular expression per line is slow under the sanitizers.
std::string QuotedInclude(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return {};
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || line[at] != '"') return {};
  const size_t end = line.find('"', at + 1);
  return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

Graph ModuleGraph() {
  Graph graph;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCE_ROOT)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const Module from = Stem(fs::relative(entry.path(), SOURCE_ROOT).generic_string());
    auto& targets = graph[from];
    std::istringstream in(test_support::ReadFile(entry.path()));
    std::string line;
    while (std::getline(in, line)) {
      const std::string target = QuotedInclude(line);
      if (target.empty() || !fs::exists(SOURCE_ROOT / target)) continue;
      const Module to = Stem(target);
      if (to != from) targets.insert(to);
    }
  }
  return graph;
}

// The strongly connected groups of more than one module (Tarjan).
std::vector<std::set<Module>> Knots(const Graph& graph) {
  std::map<Module, int> index, low;
  std::vector<Module> stack;
  std::set<Module> onStack;
  std::vector<std::set<Module>> knots;
  int next = 0;
  std::function<void(const Module&)> visit = [&](const Module& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    if (auto it = graph.find(v); it != graph.end())
      for (const Module& w : it->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    if (low[v] != index[v]) return;
    std::set<Module> knot;
    Module w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      knot.insert(w);
    } while (w != v);
    if (knot.size() > 1) knots.push_back(std::move(knot));
  };
  for (const auto& [v, targets] : graph)
    if (!index.count(v)) visit(v);
  return knots;
}

struct KeptKnot {
  std::set<Module> modules;
  std::string reason;
};

// "module module ...: reason" lines; '#' starts a comment line.
std::vector<KeptKnot> KeptKnots() {
  std::vector<KeptKnot> out;
  std::istringstream in(test_support::ReadFile(KEPT));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(": ");
    if (colon == std::string::npos) {
      ADD_FAILURE() << "kept_cycles.txt: not modules and a reason: " << line;
      continue;
    }
    KeptKnot kept;
    std::istringstream names(line.substr(0, colon));
    for (Module m; names >> m;) kept.modules.insert(m);
    kept.reason = line.substr(colon + 2);
    out.push_back(std::move(kept));
  }
  return out;
}

std::string Describe(const std::set<Module>& knot, const Graph& graph) {
  std::string text;
  for (const Module& m : knot) {
    text += "\n  " + m + " ->";
    for (const Module& to : graph.at(m))
      if (knot.count(to)) text += " " + to;
  }
  return text;
}

}  // namespace

TEST(FileCycles, OnlyTheKnotsWrittenDownRemain) {
  const Graph graph = ModuleGraph();
  ASSERT_GT(graph.size(), 100u) << "the sources were not found under " << SOURCE_ROOT;
  const std::vector<KeptKnot> kept = KeptKnots();
  std::vector<bool> used(kept.size(), false);
  for (const auto& knot : Knots(graph)) {
    const auto within = std::find_if(kept.begin(), kept.end(), [&](const KeptKnot& k) {
      return std::includes(k.modules.begin(), k.modules.end(), knot.begin(), knot.end());
    });
    if (within == kept.end()) {
      ADD_FAILURE() << "a new include cycle (break it with a forward declaration, a small shared header or a hook, "
                       "or write it and its reason into kept_cycles.txt):"
                    << Describe(knot, graph);
      continue;
    }
    used[within - kept.begin()] = true;
    if (within->modules != knot) std::cout << "a kept cycle has shrunk, its line can lose modules:" << Describe(knot, graph) << "\n";
  }
  for (size_t i = 0; i < kept.size(); ++i)
    if (!used[i]) std::cout << "no longer a cycle, can be struck: " << *kept[i].modules.begin() << " ...\n";
}

TEST(FileCycles, TheKnotFinderFindsLoopsAndNothingElse) {
  struct Case {
    const char* what;
    Graph graph;
    std::vector<std::set<Module>> knots;
  };
  const Case cases[] = {
      {"a chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, {}},
      {"a diamond", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, {}},
      {"two modules", {{"a", {"b"}}, {"b", {"a"}}}, {{"a", "b"}}},
      {"a long loop with a tail", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a", "d"}}, {"d", {}}}, {{"a", "b", "c"}}},
      {"two loops joined one way", {{"a", {"b"}}, {"b", {"a", "c"}}, {"c", {"d"}}, {"d", {"c"}}}, {{"c", "d"}, {"a", "b"}}},
      {"a source including its own header", {{"a", {"a"}}}, {}},
  };
  for (const Case& c : cases) {
    auto found = Knots(c.graph);
    std::sort(found.begin(), found.end());
    auto expected = c.knots;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << c.what;
  }
}
