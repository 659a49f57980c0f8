// Particle bursts in their own pictures, objects that only belong on some
// platforms, the frame rate across pause and resume, and the children listener.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/game_settings.h"
#include "engine/application.h"
#include "engine/scene.h"
#include "engine/ui/camera.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/texture_image.h"
#include "engine/ui/ui_test_support.h"
#include "ui/children_listener.h"
#include "ui/framerate_manager.h"
#include "ui/object_destroyer.h"
#include "ui/particle_image.h"
#include "ui/particle_to_texture.h"
#include "ui/platform_dependent_object.h"

namespace {

using namespace engine;
using engine::testing::UiTest;

// A short burst that stops by itself after about half a second.
Template<ParticleToTexture> ShortBurst() {
  // The returned component sits on the root and points to the camera and the effect below it, so
  // each instance carries all it needs. Particles live 0.3 to 0.4 seconds, so the one-second runs
  // in the tests outlast a burst.
  return Template<ParticleToTexture>([](Node* parent) {
    Node* root = Node::Create("Burst", parent);
    auto* camera = root->AddComponent<Camera>();
    auto* fx = Node::Create("Effect", root)->AddComponent<ParticleEffect>();
    fx->duration = 0.1f;
    fx->bursts = {{0, 10}};
    fx->startLifetime = {0.3f, 0.4f};
    fx->randomSeed = 7;
    auto* effect = root->AddComponent<ParticleToTexture>();
    effect->camera = camera;
    effect->effect = fx;
    return effect;
  });
}

class SmallComponentsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The counter is static and would carry over from test to test, shifting the positions and
    // counts that are compared with fixed numbers.
    ParticleToTexture::index = 0;
  }
  // A particle image as a template builds it: settings first, then awake.
  ParticleImage* MakeImage(bool autoScale = false, bool autoDestroy = false) {
    Node* n = Box("Sparkles", nullptr, {0, 0}, {200, 200});
    // Components added to an inactive node do not awake yet, so the settings below are in place
    // when SetActive(true) wakes them.
    n->SetActive(false);
    auto* image = n->AddComponent<TextureImage>();
    auto* particles = n->AddComponent<ParticleImage>();
    particles->image = image;
    particles->particleToTexture = ShortBurst();
    particles->autoScale = autoScale;
    particles->autoDestroy = autoDestroy;
    n->SetActive(true);
    return particles;
  }
};

// The scale is the screen width divided by 360 and rounded down: 1000 / 360 is 2.78 and gives 2,
// while 359 falls just short of one multiple and gives 0.
TEST_F(SmallComponentsTest, AutoScaleUsesWholeMultiplesOf360) {
  struct Case {
    int width;
    float scale;
  } cases[] = {{1080, 3}, {1000, 2}, {720, 2}, {360, 1}, {359, 0}};
  for (Case c : cases) {
    // Set before the image is built, because the scale is checked right after waking, with no
    // frame in between.
    platform.size = {c.width, 1920};
    ParticleImage* particles = MakeImage(/*autoScale=*/true);
    EXPECT_FLOAT_EQ(particles->node()->rect.scale.x, c.scale) << c.width;
    EXPECT_FLOAT_EQ(particles->node()->rect.scale.y, c.scale) << c.width;
    EXPECT_EQ(particles->Image()->Alpha(), 0) << "invisible until it emits";
    EXPECT_FALSE(particles->Image()->raycastTarget);
  }
}

// Two emits with no frame between them give two live effects at once, each drawing into its own
// texture, and the image shows the later one.
TEST_F(SmallComponentsTest, EachEmitMakesItsOwnEffectAndPictureAndCleansUp) {
  ParticleImage* particles = MakeImage(false, /*autoDestroy=*/true);
  particles->Emit();
  ParticleToTexture* first = particles->LastEffect();
  particles->Emit();
  ParticleToTexture* second = particles->LastEffect();
  ASSERT_TRUE(first && second && first != second);
  // The position follows the counter in steps of 20: effect 1 lies at x = 20 and effect 2 at x =
  // 40, so they do not share a spot.
  EXPECT_FLOAT_EQ(first->node()->rect.anchoredPosition.x, 20);
  EXPECT_FLOAT_EQ(second->node()->rect.anchoredPosition.x, 40);
  EXPECT_EQ(ParticleToTexture::index, 2);
  ASSERT_NE(first->renderTexture(), second->renderTexture());
  EXPECT_EQ(first->renderTexture()->width(), 512);
  EXPECT_EQ(first->renderTexture()->height(), 512);
  EXPECT_EQ(particles->Image()->renderTexture, second->renderTexture()) << "the image shows the second";
  EXPECT_EQ(particles->Image()->Alpha(), 1);

  // Weak pointers watch the textures without owning them; a shared pointer held here would keep
  // them alive and the expiry checks would fail.
  std::weak_ptr<RenderTexture> firstPicture = first->renderTexture();
  std::weak_ptr<RenderTexture> secondPicture = second->renderTexture();
  Ref<Node> imageNode = particles->node();
  FrameLoop::RunSeconds(1);
  EXPECT_TRUE(firstPicture.expired()) << "a picture lives exactly as long as its effect";
  EXPECT_TRUE(secondPicture.expired());
  EXPECT_FALSE(imageNode) << "autoDestroy: the image went with its effect";
}

TEST_F(SmallComponentsTest, ScreenSizedPicturesAndAnImageThatWentFirst) {
  platform.size = {720, 1280};
  ParticleImage* particles = MakeImage();
  // Takes effect at the next Emit, so it can be set after waking. The 720 × 1280 screen gives a
  // 360 × 640 picture, half the size in each direction.
  particles->useScreenSize = true;
  particles->Emit();
  ParticleToTexture* effect = particles->LastEffect();
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->renderTexture()->width(), 360);
  EXPECT_EQ(effect->renderTexture()->height(), 640);

  std::weak_ptr<RenderTexture> picture = effect->renderTexture();
  Ref<ParticleToTexture> effectRef(effect);
  // The image goes while its effect is still running, so the effect must end and free its texture
  // without the image that started it.
  Node::Destroy(particles->node());
  FrameLoop::RunSeconds(1);
  EXPECT_FALSE(effectRef) << "the effect still ends";
  EXPECT_TRUE(picture.expired()) << "and releases its picture";
}

TEST_F(SmallComponentsTest, PlayOnAwakeEmitsEachTimeTheImageIsEnabled) {
  Node* n = Box("Sparkles", nullptr, {0, 0}, {200, 200});
  n->SetActive(false);
  // The image pointer is left unset and the TextureImage is added second, so the picture has to be
  // looked up on activation, not when this component is added.
  auto* particles = n->AddComponent<ParticleImage>();
  n->AddComponent<TextureImage>();
  particles->particleToTexture = ShortBurst();
  particles->playOnAwake = true;
  particles->autoScale = false;
  n->SetActive(true);
  // The counter rises by one with each effect, and no frame has run, so the emit happens within
  // SetActive itself.
  EXPECT_EQ(ParticleToTexture::index, 1);
  ASSERT_TRUE(particles->Image()) << "picks up the picture on its own node";
  n->SetActive(false);
  n->SetActive(true);
  EXPECT_EQ(ParticleToTexture::index, 2);
}

class PlatformDependentObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { FrameLoop::InitForTests(); }
  // Platform and build kind are global, so they are put back for the tests that follow.
  void TearDown() override {
    Application::SetPlatform(RuntimePlatform::Desktop);
    Application::SetDevelopmentBuild(true);
    FrameLoop::InitForTests();
  }
};

TEST_F(PlatformDependentObjectTest, StaysOnlyWhereAllowed) {
  using P = PlatformDependentObject::Platform;
  using B = PlatformDependentObject::Behaviour;
  // An object stays only if the platform matches and, with debugOnly, the build is a development
  // build; otherwise the behaviour decides whether it is deactivated or destroyed. Mobile covers
  // both Android and iOS.
  struct Case {
    const char* what;
    RuntimePlatform runningOn;
    bool developmentBuild;
    P allowed;
    B behaviour;
    bool debugOnly;
    // staysActive is compared only while the object is alive, so it has no effect in the destroyed
    // rows.
    bool staysActive, staysAlive;
  } cases[] = {
      {"mobile on Android", RuntimePlatform::Android, true, P::Mobile, B::Disable, false, true, true},
      {"mobile on iOS", RuntimePlatform::IPhone, true, P::Mobile, B::Destroy, false, true, true},
      {"editor only, on a device: deactivated", RuntimePlatform::Android, true, P::Editor, B::Disable, false, false, true},
      {"editor only, on a device: destroyed", RuntimePlatform::IPhone, true, P::Editor, B::Destroy, false, false, false},
      {"mobile on the desktop", RuntimePlatform::Desktop, true, P::Mobile, B::Disable, false, false, true},
      {"debug only, release build, allowed platform", RuntimePlatform::Android, false, P::Android, B::Destroy, true,
       false, false},
      {"debug only, development build", RuntimePlatform::Android, true, P::Android, B::Destroy, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Application::SetPlatform(c.runningOn);
    Application::SetDevelopmentBuild(c.developmentBuild);
    Node* n = Node::Create("Thing");
    Ref<Node> ref(n);
    n->AddComponent<PlatformDependentObject>(c.allowed, c.behaviour, c.debugOnly);
    // One frame lets the component act and a pending destruction finish before the Ref is read.
    FrameLoop::RunFrame();
    ASSERT_EQ(static_cast<bool>(ref), c.staysAlive);
    if (ref) {
      EXPECT_EQ(ref->activeSelf(), c.staysActive);
    }
  }
  // The last row left the platform on Android.
  EXPECT_EQ(PlatformDependentObject::GetCurrentPlatform(), P::Android);
  Application::SetPlatform(RuntimePlatform::Headless);
  EXPECT_EQ(PlatformDependentObject::GetCurrentPlatform(), P::Editor);
}

TEST(FramerateManagerTest, FollowsPauseAndResumeAndStaysOnePerRun) {
  FrameLoop::InitForTests();
  SceneManager::Register("FramerateTestA", [] { Node::Create("Frames")->AddComponent<FramerateManager>(); });
  SceneManager::Register("FramerateTestB", [] { Node::Create("Frames again")->AddComponent<FramerateManager>(); });
  ASSERT_TRUE(SceneManager::LoadImmediate("FramerateTestA"));
  FramerateManager* first = FramerateManager::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(Application::targetFrameRate(), -1) << "set on the first frame, not before";
  FrameLoop::RunFrame();
  EXPECT_EQ(Application::targetFrameRate(), GameSettings::TargetFramerate);

  // Both values are 60 today; a stray value shows that each notification sets its own.
  Application::SetTargetFrameRate(5);
  // The notification is handled inside this call, as no frame runs before the rate is checked.
  Application::SetPaused(true);
  EXPECT_EQ(Application::targetFrameRate(), GameSettings::TargetFrameratePaused);
  Application::SetTargetFrameRate(5);
  Application::SetPaused(false);
  EXPECT_EQ(Application::targetFrameRate(), GameSettings::TargetFramerate);

  ASSERT_TRUE(SceneManager::LoadImmediate("FramerateTestB"));
  // By the end of this frame the second scene's manager must have removed itself.
  FrameLoop::RunFrame();
  EXPECT_EQ(FramerateManager::Instance(), first) << "the first survives the scene load";
  Node* again = Node::Find("Frames again");
  ASSERT_TRUE(again) << "only the component goes, not its node";
  EXPECT_EQ(again->GetComponent<FramerateManager>(), nullptr);
  Application::SetTargetFrameRate(5);
  Application::SetPaused(true);
  EXPECT_EQ(Application::targetFrameRate(), GameSettings::TargetFrameratePaused) << "the first keeps working";
  Application::SetPaused(false);
  FrameLoop::InitForTests();
  EXPECT_EQ(FramerateManager::Instance(), nullptr);
}

TEST(ChildrenListenerTest, ReportsAddedRemovedAndReorderedChildren) {
  FrameLoop::InitForTests();
  Node* parent = Node::Create("Parent");
  Node* a = Node::Create("A", parent);
  auto* listener = parent->AddComponent<ChildrenListener>();
  int changes = 0;
  listener->onChange.Add([&changes] { ++changes; });
  // A was there before the listener, so it belongs to the starting list and is not reported.
  FrameLoop::RunFrame();
  EXPECT_EQ(changes, 0);
  Node* b = Node::Create("B", parent);
  FrameLoop::RunFrame();
  EXPECT_EQ(changes, 1);
  // The count stays at two and only the order turns from A, B to B, A, so comparing counts would
  // miss this.
  b->SetAsFirstSibling();
  FrameLoop::RunFrame();
  EXPECT_EQ(changes, 2);
  Node::Destroy(a);
  listener->Check();  // told at once, before the end of the frame
  EXPECT_EQ(changes, 3);
  // Check also remembered the new list, so this frame finds no difference and the total stays at
  // 3.
  FrameLoop::RunFrame();
  EXPECT_EQ(changes, 3);

  // Changes made while it was off are told when it comes back.
  listener->SetEnabled(false);
  Node::Create("C", parent);
  FrameLoop::RunFrame();
  EXPECT_EQ(changes, 3);
  // Enabling compares at once, without a frame, against the list known before the listener was
  // turned off.
  listener->SetEnabled(true);
  EXPECT_EQ(changes, 4);

  // Removing B leaves C as the only child and is reported like any other removal.
  auto* destroyer = b->AddComponent<ObjectDestroyer>();
  destroyer->Destroy();
  FrameLoop::RunFrame();
  EXPECT_EQ(parent->childCount(), 1u);
  EXPECT_EQ(changes, 5);
  FrameLoop::InitForTests();
}

}  // namespace
