#pragma once
// A fresh folder of the calling test's own under the system temporary folder.
// The name is unique (mkdtemp), so a parallel run, a repeated one or another
// user's never shares it; the test removes it when done.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace test_support {

inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
  return pattern;
}

}  // namespace test_support
