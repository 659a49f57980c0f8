/*
 * Checks three small helper components by triggering each one and watching the effect from
 * outside: the text of a thrown error, a node that disappears, a counted callback. Node
 * destruction takes effect when a frame runs, so the tests call RunFrame before looking at the
 * result.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "helpers/crash_test.h"
#include "helpers/debug_object.h"
#include "helpers/on_destroy_listener.h"

using engine::Application;
using engine::FrameLoop;
using engine::Node;

namespace {
std::string CrashMessage(std::string_view info) {
  try {
    CrashTest::Crash(info);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  // Reached when Crash returns normally, so a missing throw shows up as a readable text mismatch.
  return "no error";
}
}  // namespace

TEST(CrashTest, RaisesAnErrorWithTheInfo) {
  EXPECT_EQ(CrashMessage(""), "EXCEPTION TEST.");
  EXPECT_EQ(CrashMessage("button"), "EXCEPTION TEST => button");
  FrameLoop::InitForTests();
  auto* crash = Node::Create("Crash")->AddComponent<CrashTest>();
  EXPECT_THROW(crash->CallCrash(), std::runtime_error);
}

TEST(DebugObject, RemovesItsObjectOutsideDevelopmentBuilds) {
  for (bool development : {true, false}) {
    FrameLoop::InitForTests();
    Application::SetDevelopmentBuild(development);
    // The Ref turns false once its node is destroyed, which a raw pointer could not show.
    engine::Ref<Node> node = Node::Create("Cheats");
    node->AddComponent<DebugObject>();
    FrameLoop::RunFrame();
    EXPECT_EQ(static_cast<bool>(node), development) << development;
  }
  // The last pass leaves the development flag false, and later tests would inherit it.
  Application::ResetForTests();
}

TEST(OnDestroyListener, RaisesWhenItsObjectIsDestroyed) {
  FrameLoop::InitForTests();
  Node* node = Node::Create("Square");
  int raised = 0;
  node->AddComponent<OnDestroyListener>()->onDestroy.Add([&] { ++raised; });
  Node::Destroy(node);
  EXPECT_EQ(raised, 0);  // at the end of the frame
  FrameLoop::RunFrame();
  EXPECT_EQ(raised, 1);
}
