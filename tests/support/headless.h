#pragma once
// What the headless scene tests share: a tap through the real pointer input,
// the folder the screenshots land in, and a drawing platform set up and torn
// down around a test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/node.h"
#include "engine/ui/ui_draw_pass.h"

namespace test_support {

// A press and a release at one screen point, a frame after each, as a finger would.
inline void TapAt(engine::Vector2 at) {
  for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    engine::PointerInput::InjectForTests(e);
    engine::FrameLoop::RunFrame();
  }
}

// The same on the centre of a node (moved by `offset`).
inline void TapNode(const engine::Node* node, engine::Vector2 offset = {0, 0}) {
  ASSERT_TRUE(node);
  TapAt(node->WorldRect().center() + offset);
}

// <build>/screenshots/<name>: where the pictures of a run go to be looked at.
inline std::string ShotPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(NONOGRAM_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// A headless platform that draws, made fresh for a test and gone after it;
// the frame loop is left on the test platform either way.
struct HeadlessScreen {
  // Returns false when the platform could not start.
  bool Open() {
    engine::FrameLoop::InitForTests();
    engine::UiDrawPass::Reset();
    platform = std::make_unique<engine::HeadlessPlatform>();
    return platform->Valid();
  }
  void Close() {
    engine::FrameLoop::InitForTests();
    platform.reset();
  }

  std::unique_ptr<engine::HeadlessPlatform> platform;
};

}  // namespace test_support
