#pragma once
// What the benchmarks share: a folder of their own on a real disk, and the
// percentiles of a list of timings.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace bench_support {

// Next to the build by default (NONOGRAM_BENCH_DIR elsewhere): /tmp may be a
// RAM disk, which would flatter the figures. Removed with its contents.
struct BenchDir {
  std::filesystem::path path;
  explicit BenchDir(const std::string& prefix) {
    const char* base = std::getenv("NONOGRAM_BENCH_DIR");
    std::string pattern =
        (((base && *base) ? std::filesystem::path(base) : std::filesystem::current_path()) / (prefix + "-XXXXXX"))
            .string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
};

// The p-th percentile (0..1) of the timings; reorders them.
inline double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
  return v[i];
}

// The middle timing (the upper one of two for an even count).
inline double Median(std::vector<double> v) { return Percentile(v, 0.5); }

}  // namespace bench_support
