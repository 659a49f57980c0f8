#pragma once
// A small state machine for UI animation, authored in code. Parameters
// (bool, trigger, float) drive transitions between states; each state tweens
// tints, alphas, scales and positions over its duration.
//
//   auto* a = node->AddComponent<Animator>();
//   a->AddState("Hidden", 0.16f).Alpha(group, 0.f).Scale(panel, {0.96f, 0.96f});
//   a->AddState("Shown", 0.24f).Alpha(group, 1.f).Scale(panel, {1, 1}, Ease::OutCubic);
//   a->AddTransition("Hidden", "Shown").WhenBool("Visible", true);
//   a->AddTransition("Shown", "Hidden").WhenBool("Visible", false);
//   a->SetBool("Visible", true);
//
// A track without a start value starts from whatever the target shows when
// its state is entered, so interrupting a state never jumps. The first state
// added is the default state. Disabling the animator resets it to the
// default state and clears its parameters, unless keepStateOnDisable is set;
// parameters set while it is disabled are kept for its next enable.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class FadeGroup;
class Graphic;
class Node;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };
float ApplyEase(Ease ease, float t);

class AnimatorState {
 public:
  struct Track {
    enum class Property { Tint, GraphicAlpha, GroupAlpha, Scale, Position };
    Property property = Property::Tint;
    Ref<Graphic> graphic;
    Ref<FadeGroup> group;
    Ref<Node> node;
    std::optional<Color> from;  // Vector2 and float values live in r, g (and r alone)
    Color to;
    Ease ease = Ease::Linear;
    float delay = 0;            // seconds into the state
    float length = -1;          // seconds; the rest of the state when negative
    Color start;                // captured when the state is entered
  };

  explicit AnimatorState(std::string name, float duration) : name_(std::move(name)), duration_(duration) {}

  // Each tween optionally from an explicit value; otherwise from the current one.
  AnimatorState& Tint(Graphic* g, Color to, Ease ease = Ease::Linear);
  AnimatorState& Tint(Graphic* g, Color from, Color to, Ease ease = Ease::Linear);
  AnimatorState& Alpha(Graphic* g, float to, Ease ease = Ease::Linear);
  AnimatorState& Alpha(Graphic* g, float from, float to, Ease ease = Ease::Linear);
  AnimatorState& Alpha(FadeGroup* g, float to, Ease ease = Ease::Linear);
  AnimatorState& Alpha(FadeGroup* g, float from, float to, Ease ease = Ease::Linear);
  AnimatorState& Scale(Node* n, Vector2 to, Ease ease = Ease::Linear);
  AnimatorState& Scale(Node* n, Vector2 from, Vector2 to, Ease ease = Ease::Linear);
  AnimatorState& Position(Node* n, Vector2 to, Ease ease = Ease::Linear);
  AnimatorState& Position(Node* n, Vector2 from, Vector2 to, Ease ease = Ease::Linear);
  // Limits the last added track to [delay, delay + length] seconds of the state.
  AnimatorState& Window(float delay, float length);
  // Called once when the state reaches its end (not for looping states).
  AnimatorState& OnFinished(std::function<void()> fn);
  AnimatorState& Loop(bool loop = true);

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }
  bool loops() const { return loop_; }
  std::vector<Track>& tracks() { return tracks_; }

 private:
  friend class Animator;
  AnimatorState& Add(Track t);
  std::string name_;
  float duration_;
  bool loop_ = false;
  std::vector<Track> tracks_;
  std::function<void()> onFinished_;
};

class AnimatorTransition {
 public:
  struct Condition {
    enum class Kind { BoolIs, Trigger, Greater, Less };
    Kind kind;
    std::string parameter;
    bool boolValue = true;
    float threshold = 0;
  };
  AnimatorTransition& WhenBool(std::string parameter, bool value);
  AnimatorTransition& WhenTrigger(std::string parameter);
  AnimatorTransition& WhenGreater(std::string parameter, float threshold);
  AnimatorTransition& WhenLess(std::string parameter, float threshold);
  // Only once the source state has run to its end (then also without conditions).
  AnimatorTransition& AfterExit();

 private:
  friend class Animator;
  std::string from, to;
  std::vector<Condition> conditions;
  bool hasExitTime = false;
};

class Animator : public Component {
 public:
  // Source name of transitions that may leave any state.
  static constexpr const char* ANY_STATE = "*";

  bool keepStateOnDisable = false;
  bool useUnscaledTime = false;
  // With the state's name, when a non-looping state reaches its end.
  Event<const std::string&> onStateFinished;

  AnimatorState& AddState(std::string name, float duration);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorState* FindState(const std::string& name);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Jumps to a state from its start (re-entering the current one restarts it).
  void Play(const std::string& state);
  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
  // Seconds into the current state, and that over its duration.
  float StateTime() const { return stateTime_; }
  float NormalizedTime() const;
  // The current state ran to its end (never for looping states).
  bool StateFinished() const;
  // Steps the machine by `seconds` at once (tests; the frame loop calls it through Update).
  void Step(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Parameter {
    enum class Kind { Bool, Trigger, Float };
    std::string name;
    Kind kind = Kind::Bool;
    float value = 0;
  };
  Parameter* Param(const std::string& name, Parameter::Kind kind, bool create);
  const Parameter* Param(const std::string& name) const;
  void Enter(size_t state);
  void Apply();
  bool TryTransition();
  bool ConditionsHold(const AnimatorTransition& t);
  void ConsumeTriggers(const AnimatorTransition& t);

  std::vector<std::unique_ptr<AnimatorState>> states_;
  std::vector<std::unique_ptr<AnimatorTransition>> transitions_;
  std::vector<Parameter> parameters_;
  size_t current_ = static_cast<size_t>(-1);
  float stateTime_ = 0;
  bool finishedRaised_ = false;
};

}  // namespace engine
