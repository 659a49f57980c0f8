#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/frame_loop.h"
#include "engine/log.h"

namespace {
// Tears the engine down after the last test, so routines still waiting and
// nodes still alive are freed (the leak checker would report them).
class EngineEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { engine::FrameLoop::Shutdown(); }
};
}  // namespace

int main(int argc, char** argv) {
  // Tests never need a display or a sound card.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  engine::Log::SetEcho(std::getenv("NONOGRAM_TEST_LOG") != nullptr);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
  return RUN_ALL_TESTS();
}
