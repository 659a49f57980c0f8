#pragma once
// A small events pack written into a folder of the test's own: one event of
// one stage with two 5 x 5 levels, every picture a real PNG.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/resources.h"
#include "engine/texture.h"

namespace pack_fixture {

inline std::string ManifestText(const std::string& iconKey = "e/icon.png") {
  return R"({"format":1,"events":[{"eventId":7,"eventName":"event-winter","startDate":"2026-12-01 00:00",)"
         R"("endDate":"2027-01-06 00:00","eventIcon":")" +
         iconKey +
         R"(","eventStages":[{"coverImage":"e/cover.png","levels":[)"
         R"({"level":"e/l1.png","highRes":"e/h1.png"},{"level":"e/l2.png","highRes":"e/h2.png"}]}]}]})";
}

inline std::string PngBytes(int w, int h, engine::Color c, const std::filesystem::path& scratch) {
  engine::Texture t(w, h, c);
  const auto path = scratch / "scratch.png";
  engine::Resources::SavePng(t, path.string());
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Key -> bytes of a good pack (manifest included).
inline std::map<std::string, std::string> Files(const std::filesystem::path& scratch) {
  std::map<std::string, std::string> files;
  files["NonogramEventsPack.json"] = ManifestText();
  files["e/icon.png"] = PngBytes(16, 16, engine::Color::White(), scratch);
  files["e/cover.png"] = PngBytes(32, 32, engine::Color::White(), scratch);
  for (const char* k : {"e/l1.png", "e/l2.png"}) files[k] = PngBytes(5, 5, engine::Color::Clear(), scratch);
  for (const char* k : {"e/h1.png", "e/h2.png"}) files[k] = PngBytes(20, 20, engine::Color::White(), scratch);
  return files;
}

inline void Write(const std::filesystem::path& folder, const std::map<std::string, std::string>& files) {
  for (const auto& [key, bytes] : files) {
    std::filesystem::create_directories((folder / key).parent_path());
    std::ofstream(folder / key, std::ios::binary) << bytes;
  }
}

}  // namespace pack_fixture
