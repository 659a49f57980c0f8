/*
 * Exercises a state machine that tweens a panel's alpha, scale and tint, a colour gradient, and a
 * particle effect. Animator tests set a bool or trigger and then run frames, because transitions
 * happen in the frame loop. The gradient is evaluated directly; particle effects are started by
 * hand and advanced by frames or by Simulate.
 */
#include <gtest/gtest.h>

#include "engine/ui/animator.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "engine/random.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

// A panel with three states: Hidden (0.2 s) and Shown (0.4 s) follow the bool, while Flash (0.1 s)
// can cut in from any state and returns to Shown when its time is up. Hidden, added first, is
// where the animator begins.
class AnimatorTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    panel = Box("Panel", nullptr, {0, 0}, {500, 500});
    group = panel->AddComponent<FadeGroup>();
    image = panel->AddComponent<Image>();
    animator = panel->AddComponent<Animator>();
    animator->AddState("Hidden", 0.2f).Alpha(group, 0.f).Scale(panel, {0.9f, 0.9f});
    animator->AddState("Shown", 0.4f).Alpha(group, 1.f).Scale(panel, {1, 1}, Ease::OutCubic);
    animator->AddState("Flash", 0.1f).Tint(image, Color(1, 1, 0, 1), Color::White());
    animator->AddTransition("Hidden", "Shown").WhenBool("Visible", true);
    animator->AddTransition("Shown", "Hidden").WhenBool("Visible", false);
    animator->AddTransition(Animator::ANY_STATE, "Flash").WhenTrigger("flash");
    animator->AddTransition("Flash", "Shown").AfterExit();
  }
  Node* panel = nullptr;
  FadeGroup* group = nullptr;
  Image* image = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolsDriveTweensFromTheCurrentValues) {
  FrameLoop::RunSeconds(0.3f);
  EXPECT_TRUE(animator->IsInState("Hidden"));
  EXPECT_TRUE(animator->StateFinished());
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(panel->rect.scale.x, 0.9f);

  animator->SetBool("Visible", true);
  FrameLoop::RunFrame();
  EXPECT_TRUE(animator->IsInState("Shown"));
  FrameLoop::RunSeconds(0.2f);
  EXPECT_GT(group->alpha, 0.4f);
  EXPECT_LT(group->alpha, 0.6f) << "linear, halfway";
  EXPECT_FALSE(animator->StateFinished());

  animator->SetBool("Visible", false);  // interrupt halfway: starts from where it is
  // The frame that enters Hidden only starts the tween, so alpha must still equal the value read
  // here; a tween that began at Shown's target of 1 would jump.
  float alphaNow = group->alpha;
  FrameLoop::RunFrame();
  EXPECT_TRUE(animator->IsInState("Hidden"));
  EXPECT_NEAR(group->alpha, alphaNow, 1e-5);
  FrameLoop::RunSeconds(0.25f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(AnimatorTest, TriggersFireOnceAndExitTimeReturns) {
  std::vector<std::string> finished;
  animator->onStateFinished.Add([&](const std::string& s) { finished.push_back(s); });
  animator->SetBool("Visible", true);
  FrameLoop::RunSeconds(0.5f);
  animator->SetTrigger("flash");
  FrameLoop::RunFrame();
  EXPECT_TRUE(animator->IsInState("Flash"));
  EXPECT_FALSE(animator->GetBool("flash")) << "a trigger is used up by its transition";
  EXPECT_EQ(image->color, Color(1, 1, 0, 1));
  // Flash ends after 0.1 s, which leaves about 0.1 s for Shown's 0.4 s, so Shown does not finish a
  // second time and appears once in the list.
  FrameLoop::RunSeconds(0.2f);
  EXPECT_TRUE(animator->IsInState("Shown"));
  EXPECT_EQ(image->color, Color::White());
  EXPECT_EQ(finished, (std::vector<std::string>{"Shown", "Flash"})) << "Hidden was left before its end";
}

TEST_F(AnimatorTest, DisablingResetsUnlessAskedToKeepItsState) {
  animator->SetBool("Visible", true);
  FrameLoop::RunSeconds(0.5f);
  animator->SetEnabled(false);
  EXPECT_FALSE(animator->GetBool("Visible"));
  animator->SetEnabled(true);
  FrameLoop::RunFrame();
  EXPECT_TRUE(animator->IsInState("Hidden"));

  animator->keepStateOnDisable = true;
  animator->SetBool("Visible", true);
  FrameLoop::RunSeconds(0.5f);
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  // No frame runs between enabling and this check, so the state must have survived the disable
  // itself rather than been reached again through Visible.
  EXPECT_TRUE(animator->IsInState("Shown"));
  EXPECT_TRUE(animator->GetBool("Visible"));
}

TEST(GradientTest, EvaluatesBlendedAndFixedKeys) {
  // Colour and alpha keys are separate tracks. At 0.25 the colour is halfway from red at 0 to blue
  // at 0.5, while alpha, running from 0 to 1, is 0.25. Times outside 0 to 1 take the end keys.
  Gradient g({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 0.5f}, {Color(0, 1, 0), 1}}, {{0, 0}, {1, 1}});
  struct Case {
    float t;
    Color want;
  } cases[] = {
      {-1, {1, 0, 0, 0}}, {0, {1, 0, 0, 0}}, {0.25f, {0.5f, 0, 0.5f, 0.25f}},
      {0.5f, {0, 0, 1, 0.5f}}, {0.75f, {0, 0.5f, 0.5f, 0.75f}}, {2, {0, 1, 0, 1}},
  };
  for (auto& c : cases) {
    Color got = g.Evaluate(c.t);
    EXPECT_NEAR(got.r, c.want.r, 1e-5) << c.t;
    EXPECT_NEAR(got.g, c.want.g, 1e-5) << c.t;
    EXPECT_NEAR(got.b, c.want.b, 1e-5) << c.t;
    EXPECT_NEAR(got.a, c.want.a, 1e-5) << c.t;
  }
  g.mode = Gradient::Mode::Fixed;
  EXPECT_EQ(g.Evaluate(0.3f), Color(0, 0, 1, 1)) << "holds the next key's value";
  EXPECT_EQ(Gradient().Evaluate(0.5f), Color::White());
  EXPECT_EQ(Gradient::FromColors({{0, Color::Clear()}, {1, Color::White()}}).Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
}

class ParticleEffectTest : public UiTest {};

TEST_F(ParticleEffectTest, BurstsLiveTheirLifetimeThenTheEffectStops) {
  Node* n = Box("Sparks", nullptr, {0, 0}, {10, 10});
  auto* fx = n->AddComponent<ParticleEffect>();
  fx->playOnAwake = false;
  fx->duration = 0.5f;
  fx->bursts = {{0, 20}, {0.25f, 10}};
  fx->startLifetime = {0.4f, 0.6f};
  fx->randomSeed = 7;
  fx->stopAction = ParticleEffect::StopAction::Destroy;
  int stopped = 0;
  fx->onStopped.Add([&] { ++stopped; });
  fx->Play();
  EXPECT_EQ(fx->ParticleCount(), 20u);
  FrameLoop::RunSeconds(0.3f);
  // The second burst came at 0.25 s and no particle has reached the minimum lifetime of 0.4 s, so
  // 20 + 10 are alive.
  EXPECT_EQ(fx->ParticleCount(), 30u);
  float vy = fx->Particles()[0].velocity.y;
  fx->Simulate(0.1f);
  EXPECT_NEAR(fx->Particles()[0].velocity.y, vy - 60, 1e-3) << "gravity pulls down";
  FrameLoop::RunFrame();
  EXPECT_TRUE(FrameLoop::LastFrameDrew()) << "moving particles redraw";
  // The last particles are born at 0.25 s and live at most 0.6 s, so they are gone by 0.85 s. The
  // node is then destroyed and n and fx dangle, so the checks use the counter and a lookup by
  // path.
  FrameLoop::RunSeconds(1);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(Node::Find("Canvas/Sparks"), nullptr) << "destroyed when stopped";
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameEffect) {
  auto run = [&](uint32_t seed) {
    Node* n = Box("Fx", nullptr, {0, 0}, {10, 10});
    auto* fx = n->AddComponent<ParticleEffect>();
    fx->playOnAwake = false;
    fx->randomSeed = seed;
    fx->bursts = {{0, 50}};
    fx->Play();
    fx->Simulate(0.2f);
    std::vector<Vector2> out;
    for (auto& p : fx->Particles()) out.push_back(p.position);
    Node::DestroyImmediate(n);
    return out;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
  // Seed 0 draws from the shared generator, which a run advances, so the same state has to be set
  // again before the second run.
  Random::InitState(11);
  auto a = run(0);
  Random::InitState(11);
  EXPECT_EQ(run(0), a) << "unseeded effects follow the shared generator";
}

}  // namespace
}  // namespace engine::testing
