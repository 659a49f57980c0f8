// Looks at the event screens with the shipped winter event as the player sees
// them: the postcards part-way through the second stage, and the stage end
// with its reward cards (pictures in <build>/screenshots).
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/economy_fixture.h"
#include "engine/frame_loop.h"
#include "engine/renderer.h"
#include "engine/ui/button.h"
#include "events/event_end_game_ui.h"
#include "events/event_pack_reader.h"
#include "events/events_manager.h"
#include "events/nonogram_events_state.h"
#include "events/nonogram_events_ui.h"
#include "scenes/event_screens.h"
#include "support/headless.h"
#include "ui/scroll_rect_snap.h"

namespace {

using engine::FrameLoop;

class EventScreensShot : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ASSERT_TRUE(screen_.Open());
    FrameLoop::Init(screen_.platform.get());
    // Coarse steps: the pictures only need the end of each motion, and every drawn frame costs.
    FrameLoop::SetFixedStep(0.1);
    EventsManager::Reset();
    FolderPackSource source(
        (std::filesystem::path(NONOGRAM_SOURCE_DIR) / "assets" / "RemoteAssets" / "NonogramEventsPack").string(),
        "the built-in pack");
    // The winter event alone: decoding the other two would only cost time.
    auto text = source.Read(std::string(EventPackManifest::MANIFEST_KEY));
    ASSERT_TRUE(text.bytes);
    EventPackManifestResult parsed = ParseEventPackManifest(*text.bytes);
    ASSERT_TRUE(parsed) << parsed.error;
    parsed.manifest->events.resize(1);
    EventPackReadResult r = BuildEventPack(*parsed.manifest, [&](const std::string& key) { return source.Read(key); });
    ASSERT_TRUE(r.pack) << r.error;
    winter_ = r.pack->events[0];
    GameManager::SetGameState(GameState::NoGame);
  }
  void TearDown() override {
    EventsManager::Reset();
    screen_.Close();
    EconomyTest::TearDown();
  }
  // Share of pixels in a box (screen pixels, origin bottom left) close to `c`.
  static float Share(const engine::Texture& shot, int x0, int y0, int w, int h, engine::Color c) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const engine::Color p = shot.GetPixel(x, y);
        n += std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < 0.06f;
      }
    return static_cast<float>(n) / static_cast<float>(w * h);
  }
  test_support::HeadlessScreen screen_;
  NonogramEventPtr winter_;
};

TEST_F(EventScreensShot, PostcardsPartWayThroughTheSecondStage) {
  NonogramEventsState::SetEventStarted(*winter_);
  NonogramEventsState::SetCurrentLevel(*winter_, 7);  // stage 0 done, 4 of stage 1
  for (int i = 0; i < 4; ++i)
    engine::KeyValueStore::Current().SetInt("postcard-win-anim-101,0," + std::to_string(i), 1);
  engine::KeyValueStore::Current().SetInt("postcard-win-anim-101,1,3", 1);
  NonogramEventsUI* ui = NonogramEventsUI::Instantiate(event_screens::EventScreenTemplate(), winter_);
  FrameLoop::RunSeconds(0.5f);
  EXPECT_EQ(ui->postcardsScrollView->currentElement(), 1);
  EXPECT_TRUE(screen_.platform->GetRenderer().SaveScreenshot(test_support::ShotPath("event_postcards.png")));
}

TEST_F(EventScreensShot, StageEndWithItsRewardCards) {
  EventsManager::SetPlayingEvent(winter_);
  NonogramEventsState::SetEventStarted(*winter_);
  NonogramEventsState::SetCurrentLevel(*winter_, 3);
  EventEndGameUI* end = PopupScreen::Instantiate(event_screens::EndGameTemplate());
  end->SetCompletedStage(winter_->eventStages[0].levels[3].highRes, winter_->eventStages[0].coverImage, 5000, 2);
  // Continue works from the start of the level part (the scripted run shows that part).
  FrameLoop::RunSeconds(0.4f);
  end->buttonContinue->Press();
  FrameLoop::RunSeconds(0.6f);
  end->buttonContinue->Press();
  FrameLoop::RunSeconds(0.8f);
  EXPECT_TRUE(screen_.platform->GetRenderer().SaveScreenshot(test_support::ShotPath("event_stage_end.png")));
}

}  // namespace
