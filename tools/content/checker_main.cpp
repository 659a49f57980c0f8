// level_checker: proves every shipped level picture a fair puzzle, read the
// way the game reads it.
//   level_checker [ASSETS_DIR]
// Every assets/Levels/*.json level descriptor is checked: a painting's four
// sections must each be uniquely solvable by line logic and filled between
// 30 % and 70 %; the tutorial's whole picture must be uniquely solvable.
// Prints one line per section; exit code 1 when anything fails.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/resources.h"
#include "level_check.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  engine::Log::SetEcho(true);
  if (argc > 1) engine::Resources::SetRoot(argv[1]);
  const fs::path levels = fs::path(engine::Resources::Root()) / "Levels";
  std::vector<fs::path> descriptors;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(levels, ec))
    if (e.is_regular_file() && e.path().extension() == ".json" && e.path().stem() != "manifest")
      descriptors.push_back(e.path());
  std::sort(descriptors.begin(), descriptors.end());
  int failures = 0, sections = 0;
  for (const auto& path : descriptors) {
    const std::string name = "Levels/" + path.stem().string();
    std::string error;
    const auto text = engine::Resources::LoadText(name);
    const auto d = text ? content::ParseLevelDescriptor(*text, &error) : std::nullopt;
    if (!d) {
      std::printf("FAIL %s: %s\n", name.c_str(), error.c_str());
      ++failures;
      continue;
    }
    const auto picture = engine::Resources::LoadTexture(d->lowRes);
    if (!picture) {
      std::printf("FAIL %s: no picture %s\n", name.c_str(), d->lowRes.c_str());
      ++failures;
      continue;
    }
    const bool whole = picture->width() == 5 && picture->height() == 5;
    const auto checks = whole ? std::vector{content::CheckWhole(*picture)} : content::CheckPainting(*picture);
    for (const auto& c : checks) {
      ++sections;
      const bool ok = c.unique && (whole || c.fillInBounds());
      failures += !ok;
      std::printf("%s %s %s %dx%d fill %.2f depth %d%s\n", ok ? "ok  " : "FAIL", name.c_str(),
                  content::SectionName(c.section), c.width, c.height, c.fill, c.depth,
                  c.unique ? "" : " not uniquely solvable by line logic");
    }
  }
  std::printf("%d sections checked in %zu levels, %d failed\n", sections, descriptors.size(), failures);
  return failures == 0 && !descriptors.empty() ? 0 : 1;
}
