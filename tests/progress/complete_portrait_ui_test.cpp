// The completion screen: the moments of its sequence at a fixed 1/60 s step,
// and its buttons.
#include "progress/complete_portrait_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/texture_image.h"
#include "galleries/galleries_manager.h"
#include "galleries/menu_test_support.h"
#include "progress/complete_portrait.h"
#include "scenes/portrait_completion_screen.h"
#include "ui/canvas_transition_animator.h"

namespace menu_test {
namespace {

// The step of the test clock; the tolerances for sounds are given in these steps, since a sound
// can start only on a frame.
constexpr float FRAME = 1.f / 60;
constexpr float SECTION_TIME = 0.35f * 0.15f * 10 + 0.35f;  // a 10 by 10 quadrant: 0.875 s

// Fixture that builds the completion screen on a canvas of its own, with a bare panel standing for
// the menu the buttons return to. The painting shown and LevelManager's current level are set to
// the same level, because PlayNext and AddToGallery go by the current level while Show is handed
// the images. The raw pointers belong to components on nodes made in SetUp.
class CompletionTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Node* canvasNode = Node::Create("CompletionCanvas");
    canvasNode->AddComponent<engine::Canvas>()->sortOrder = 5;
    Node* menuNode = Node::Create("Menu", canvasNode);
    // Hidden from the start, so that finding it active later means a button showed it.
    menuNode->SetActive(false);
    menuPanel = menuNode->AddComponent<CanvasTransitionAnimator>();
    screen = portrait_completion_screen::Build(canvasNode, menuPanel);
    painting = AssetLoader::GetLevel(LevelInfo(GameMode::Default, LevelDifficulty::Easy, 4));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the images
    // without checking them.
    ASSERT_TRUE(painting && painting->lowRes && painting->highRes);
    images.Set(painting->lowRes, painting->highRes);
    LevelManager::currentLevelInfo = LevelInfo(GameMode::Default, LevelDifficulty::Easy, 4);
    FrameLoop::RunFrame();
  }

  CompletePortrait* Portrait() const { return screen->completePortrait.Get(); }
  engine::TextureImage* HighRes() const { return Portrait()->highResImage.Get(); }
  // Alpha of one cell of the low-resolution layer, counted from the bottom left. The layer is
  // looked up on each call, because every Show may replace it.
  float LowResAlpha(int x, int y) const {
    return (*Portrait()->pixels())[static_cast<size_t>(x + y * Portrait()->Width())].a;
  }
  // Path("") names the screen node itself, with a slash left at its end.
  static std::string Path(const std::string& rest) { return "CompletionCanvas/PortraitCompletion/" + rest; }

  CanvasTransitionAnimator* menuPanel = nullptr;
  CompletePortraitUI* screen = nullptr;
  std::shared_ptr<LevelImagesReference> painting;
  AssetLoader::LevelImage images;
};

struct SequenceCase {
  PortraitSection completed, added;
  const char* revealSound;  // nullptr: no quadrant is revealed
  // Seconds from Show to the cheers; a completed painting starts to emerge half a second after
  // them.
  float cheersAt;
  bool emerges;
};

TEST_F(CompletionTest, TheSequenceKeepsItsMoments) {
  // The 0.35 s that pass before the portrait is told of the new section, plus its own 1.5 s wait
  // before the first ring.
  const float reveal = 0.35f + 1.5f;  // 1.85 s
  // The value 7 with LowerRight added makes All, so that case completes the painting. With a
  // reveal the cheers come at 1.85 + 0.875 = 2.725 s; without one, at 0.35 s.
  const SequenceCase cases[] = {
      {PortraitSection::LowerLeft, PortraitSection::UpperLeft, "level-complete-completed-section", reveal + SECTION_TIME,
       false},
      {static_cast<PortraitSection>(7), PortraitSection::LowerRight, "level-complete-completed-section",
       reveal + SECTION_TIME, true},
      {PortraitSection::None, PortraitSection::All, "level-complete-completed-painting", reveal + SECTION_TIME, true},
      // Nothing new: the sequence goes straight on to the cheers.
      {PortraitSection::LowerLeft | PortraitSection::UpperLeft, PortraitSection::None, nullptr, 0.35f, false},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE("completed " + std::to_string(static_cast<int>(c.completed)) + ", new " +
                 std::to_string(static_cast<int>(c.added)));
    // A new trace for each case, so its times count from this Show; At gives -1 for a sound that
    // has not played.
    SoundTrace sounds;
    screen->Show(images, c.completed, c.added);
    const bool complete = (c.completed | c.added) == PortraitSection::All;
    EXPECT_EQ(Active(Path("PaintingComplete")), complete);
    EXPECT_EQ(Active(Path("SectionComplete")), !complete);
    EXPECT_EQ(HighRes()->color.a, 0);
    // Stops 0.1 s short of the cheers, and the 0.2 s step below ends 0.1 s after them, so the
    // moment is enclosed from both sides.
    sounds.Run(c.cheersAt - 0.1f);
    EXPECT_EQ(sounds.At("level-complete-cheers"), -1);
    EXPECT_FALSE(screen->particles->isPlaying());
    sounds.Run(0.2f);
    EXPECT_EQ(sounds.At("level-complete-good-job"), 0);
    if (c.revealSound) {
      EXPECT_NEAR(sounds.At(c.revealSound), reveal, 1.5f * FRAME);
    } else {
      // Just the good-job sound and the cheers: no reveal sound of either kind.
      EXPECT_EQ(sounds.Plays().size(), 2u);
    }
    EXPECT_NEAR(sounds.At("level-complete-cheers"), c.cheersAt, 2.5f * FRAME);
    EXPECT_TRUE(screen->particles->IsAlive());

    // The emergence, 0.5 s after the cheers, lasts 3.5 s (we are 0.1 s past the cheers).
    sounds.Run(0.35f);
    // Now 0.45 s after the cheers, just short of the emergence; the next step goes to 0.55 s, just
    // past its start.
    EXPECT_EQ(HighRes()->color.a, 0);
    sounds.Run(0.1f);
    EXPECT_EQ(HighRes()->color.a, c.emerges ? 1.f : 0.f);
    // With an unfinished painting nothing follows the pause, so the sequence is already over.
    EXPECT_EQ(screen->Sequence().Done(), !c.emerges);
    if (c.emerges) {
      // Reaches 3.95 s after the cheers, while the emergence ends at 0.5 + 3.5 = 4 s; the step
      // after it goes to 4.15 s.
      sounds.Run(3.4f);
      EXPECT_FALSE(screen->Sequence().Done());
      sounds.Run(0.2f);
      EXPECT_TRUE(screen->Sequence().Done());
      // Stops at the first wrong pixel instead of reporting each one of a large picture.
      for (const auto& pixel : HighRes()->texture->GetPixels()) ASSERT_EQ(pixel.a, 1);
    }
    FrameLoop::RunSeconds(0.5f);
  }
}

TEST_F(CompletionTest, TheSolvedQuadrantsShowAtOnceAndTheNewOneRingsInLater) {
  SoundTrace sounds;
  screen->Show(images, PortraitSection::LowerLeft, PortraitSection::UpperLeft);
  // Lower left at once; upper left (x < 10, y >= 10) still to come.
  EXPECT_EQ(LowResAlpha(3, 3), 1);
  EXPECT_EQ(LowResAlpha(3, 15), 0);
  EXPECT_EQ(LowResAlpha(15, 15), 0);
  // Just before the reveal at 1.85 s. The step to 2.0 s then leaves it 0.15 s old.
  sounds.Run(1.8f);
  EXPECT_EQ(LowResAlpha(9, 10), 0);
  sounds.Run(0.2f);
  // The corner at the centre comes first.
  EXPECT_GT(LowResAlpha(9, 10), 0);
  // (9, 10) is in ring 1, which started 0.0525 s into the reveal; (0, 19) is in ring 10, which
  // waits until 0.525 s.
  EXPECT_GT(LowResAlpha(9, 10), LowResAlpha(0, 19));
  sounds.Run(1);
  // At 3 s the reveal, which ends at 2.725 s, is complete out to its last ring.
  EXPECT_EQ(LowResAlpha(0, 19), 1);
  EXPECT_EQ(LowResAlpha(15, 15), 0);
}

TEST_F(CompletionTest, EachShowStartsFromItsOwnArguments) {
  screen->Show(images, static_cast<PortraitSection>(7), PortraitSection::LowerRight);
  // Interrupts the first sequence before its reveal at 1.85 s, so that its routine is still
  // waiting when the second Show comes.
  FrameLoop::RunSeconds(1);
  screen->Show(images, PortraitSection::None, PortraitSection::LowerLeft);
  EXPECT_EQ(LowResAlpha(3, 15), 0);
  EXPECT_EQ(HighRes()->color.a, 0);
  FrameLoop::RunSeconds(3);
  EXPECT_EQ(LowResAlpha(3, 3), 1);
  EXPECT_EQ(LowResAlpha(15, 3), 0);  // the earlier reveal of the lower right is gone
  // The first call would have completed the painting, the second does not. A visible painting here
  // would mean that the first sequence had lived on.
  EXPECT_EQ(HighRes()->color.a, 0);
}

// --- buttons ------------------------------------------------------------------

TEST_F(CompletionTest, PlayNextStartsTheNextSectionWithoutCharging) {
  // Records the two quadrants as solved, so that the next one to play is the upper right.
  Played(LevelDifficulty::Easy, 4, PortraitSection::LowerLeft | PortraitSection::UpperLeft);
  GameSettings::SetCoins(30);
  screen->Show(images, PortraitSection::LowerLeft, PortraitSection::UpperLeft);
  FrameLoop::RunSeconds(0.5f);
  Tap(Path("SectionComplete/PlayNextButton"));
  // Hiding and starting the level happen in the same tap; the screen node stays active until its
  // transition is over, which the half second below allows for.
  EXPECT_TRUE(screen->canvasAnimator->IsHiding());
  EXPECT_EQ(GameManager::GameState(), GameState::Playing);
  EXPECT_EQ(LevelManager::currentLevelInfo, LevelInfo(GameMode::Default, LevelDifficulty::Easy, 4));
  EXPECT_EQ(manager->currentLevelSection, PortraitSection::UpperRight);
  // Playing on in the same painting must leave the coins as they were.
  EXPECT_EQ(GameSettings::Coins(), 30);
  FrameLoop::RunSeconds(0.5f);
  EXPECT_FALSE(Active(Path("")));
}

TEST_F(CompletionTest, PlayNextAfterACompletePaintingStartsANewOne) {
  // With all four quadrants solved, painting 4 has nothing left to play, so the choice must fall
  // on another index of the same difficulty, from its first quadrant.
  Played(LevelDifficulty::Easy, 4, PortraitSection::All);
  screen->Show(images, static_cast<PortraitSection>(7), PortraitSection::LowerRight);
  FrameLoop::RunSeconds(0.5f);
  Tap(Path("PaintingComplete/PlayNextButton"));
  EXPECT_NE(LevelManager::currentLevelInfo.index(), 4);
  EXPECT_EQ(LevelManager::currentLevelInfo.difficulty(), LevelDifficulty::Easy);
  EXPECT_EQ(manager->currentLevelSection, PortraitSection::LowerLeft);
}

// The tutorial's painting has no difficulty to play on in: the menu instead
// of an empty screen.
TEST_F(CompletionTest, PlayNextWithNothingToStartGoesToTheMenu) {
  // A default level, as opposed to the Easy one from SetUp, is what leaves PlayNext with no next
  // level.
  LevelManager::currentLevelInfo = LevelInfo();
  menuPanel->HideImmediate();
  screen->Show(images, PortraitSection::None, PortraitSection::All);
  FrameLoop::RunSeconds(0.5f);
  engine::Log::Capture log;
  screen->PlayNext();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No next level to play"));
  EXPECT_TRUE(menuPanel->node()->activeSelf());
  EXPECT_TRUE(screen->canvasAnimator->IsHiding());
  EXPECT_NE(GameManager::GameState(), GameState::Playing);
}

TEST_F(CompletionTest, BothMenuButtonsHideTheScreenAndShowTheMenu) {
  struct Case {
    PortraitSection completed, added;
    const char* button;
  };
  const Case cases[] = {{PortraitSection::LowerLeft, PortraitSection::UpperLeft, "SectionComplete/MenuButton"},
                        {static_cast<PortraitSection>(7), PortraitSection::LowerRight, "PaintingComplete/MenuButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The case before has shown the menu, so it is hidden again for the check to mean anything.
    menuPanel->HideImmediate();
    screen->Show(images, c.completed, c.added);
    FrameLoop::RunSeconds(0.5f);
    Tap(Path(c.button));
    EXPECT_TRUE(menuPanel->node()->activeSelf());
    FrameLoop::RunSeconds(0.5f);
    EXPECT_FALSE(Active(Path("")));
    // One second after Show the sequence would still be waiting for its reveal, so it is done only
    // because leaving the screen stops it.
    EXPECT_TRUE(screen->Sequence().Done());
  }
}

TEST_F(CompletionTest, AddToGalleryHangsThePaintingOncePerShow) {
  Node* galleries = Node::Create("Galleries");
  // This local hides the fixture's manager of the same name for the rest of the test.
  auto* manager = galleries->AddComponent<GalleriesManager>();
  screen->Show(images, static_cast<PortraitSection>(7), PortraitSection::LowerRight);
  FrameLoop::RunSeconds(0.5f);
  Tap(Path("PaintingComplete/AddToGalleryButton"));
  // The painting may hang on a wall already or still wait in levelsToBeAdded, so both are
  // searched; each match adds 1, and the total must be exactly one.
  size_t found = 0;
  for (const auto& wall : manager->savedGalleriesPaintings)
    for (const LevelInfo& level : wall) found += level == LevelManager::currentLevelInfo;
  for (const LevelInfo& level : manager->levelsToBeAdded) found += level == LevelManager::currentLevelInfo;
  EXPECT_EQ(found, 1u);
  EXPECT_FALSE(screen->AddToGalleryButton->interactable);
  // A second tap does nothing.
  Tap(Path("PaintingComplete/AddToGalleryButton"));
  size_t again = 0;
  for (const auto& wall : manager->savedGalleriesPaintings) again += wall.size();
  // Counts every entry, whichever level it is, so a second tap can add neither the same painting
  // again nor another.
  EXPECT_EQ(again + manager->levelsToBeAdded.size(), 1u);

  // Shown again, the button works again.
  screen->Hide();
  FrameLoop::RunSeconds(0.5f);
  screen->Show(images, static_cast<PortraitSection>(7), PortraitSection::LowerRight);
  // Show makes the button usable again, even though this painting was added before.
  EXPECT_TRUE(screen->AddToGalleryButton->interactable);
}

TEST_F(CompletionTest, WithoutGalleriesAddToGalleryIsReported) {
  screen->Show(images, static_cast<PortraitSection>(7), PortraitSection::LowerRight);
  FrameLoop::RunSeconds(0.5f);
  engine::Log::Capture log;
  // Called directly, with no GalleriesManager created in this test. The button stays usable, as
  // nothing was added.
  screen->AddToGallery();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No galleries manager"));
  EXPECT_TRUE(screen->AddToGalleryButton->interactable);
}

TEST_F(CompletionTest, TheProgressTextsFollowThePainting) {
  screen->Show(images, PortraitSection::LowerLeft, PortraitSection::UpperLeft);
  Node* progress = Node::Find(Path("SectionComplete/Progress/Label"));
  ASSERT_TRUE(progress);
  // One quadrant solved before plus the new one.
  EXPECT_EQ(progress->GetComponent<engine::Label>()->text, "2 of 4 sections solved");
  Node* reward = Node::Find(Path("SectionComplete/Sections/Reward/Amount/Label"));
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->GetComponent<engine::Label>()->text, "+200");
  EXPECT_TRUE(Active(Path("Painting/Mat/Painting/NextMarker")));
  screen->Show(images, static_cast<PortraitSection>(7), PortraitSection::LowerRight);
  // No quadrant is left to play next, so its marker goes; the second Show has to undo what the
  // first one set.
  EXPECT_FALSE(Active(Path("Painting/Mat/Painting/NextMarker")));
}

}  // namespace
}  // namespace menu_test
