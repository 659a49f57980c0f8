/*
 * Runs a state machine in which each state moves colours, alphas, scales and positions of UI
 * objects over its duration. The builder calls fill in tracks and conditions; Update() then drives
 * Step(), which enters the first state if none is current, tries the transitions, and otherwise
 * advances the state's time and writes its tracks. Enter() is the one way into a state, whether
 * from Step(), TryTransition() or Play(): it fixes the start values that Apply() blends from.
 * Parameters are kept by name as floats, which the conditions read.
 */
#include "engine/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"

namespace engine {

float ApplyEase(Ease ease, float t) {
  t = math::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
  }
  return t;
}

// --- state building ---

AnimatorState& AnimatorState::Add(Track t) {
  tracks_.push_back(std::move(t));
  return *this;
}

namespace {
using Track = AnimatorState::Track;
// Track values are all held as a Color, so one blend serves every property: a vector uses r and g,
// a single number uses r, even when it is an alpha.
Color V(Vector2 v) { return {v.x, v.y, 0, 0}; }
Color F(float f) { return {f, 0, 0, 0}; }
Track MakeTrack(Track::Property p, std::optional<Color> from, Color to, Ease ease) {
  Track t;
  t.property = p;
  t.from = from;
  t.to = to;
  t.ease = ease;
  return t;
}
}  // namespace

AnimatorState& AnimatorState::Tint(Graphic* g, Color to, Ease e) {
  Track t = MakeTrack(Track::Property::Tint, std::nullopt, to, e);
  t.graphic = g;
  return Add(std::move(t));
}
AnimatorState& AnimatorState::Tint(Graphic* g, Color from, Color to, Ease e) {
  Track t = MakeTrack(Track::Property::Tint, from, to, e);
  t.graphic = g;
  return Add(std::move(t));
}
AnimatorState& AnimatorState::Alpha(Graphic* g, float to, Ease e) {
  Track t = MakeTrack(Track::Property::GraphicAlpha, std::nullopt, F(to), e);
  t.graphic = g;
  return Add(std::move(t));
}
AnimatorState& AnimatorState::Alpha(Graphic* g, float from, float to, Ease e) {
  Track t = MakeTrack(Track::Property::GraphicAlpha, F(from), F(to), e);
  t.graphic = g;
  return Add(std::move(t));
}
AnimatorState& AnimatorState::Alpha(FadeGroup* g, float to, Ease e) {
  Track t = MakeTrack(Track::Property::GroupAlpha, std::nullopt, F(to), e);
  t.group = g;
  return Add(std::move(t));
}
AnimatorState& AnimatorState::Alpha(FadeGroup* g, float from, float to, Ease e) {
  Track t = MakeTrack(Track::Property::GroupAlpha, F(from), F(to), e);
  t.group = g;
  return Add(std::move(t));
}
AnimatorState& AnimatorState::Scale(Node* n, Vector2 to, Ease e) {
  Track t = MakeTrack(Track::Property::Scale, std::nullopt, V(to), e);
  t.node = n;
  return Add(std::move(t));
}
AnimatorState& AnimatorState::Scale(Node* n, Vector2 from, Vector2 to, Ease e) {
  Track t = MakeTrack(Track::Property::Scale, V(from), V(to), e);
  t.node = n;
  return Add(std::move(t));
}
AnimatorState& AnimatorState::Position(Node* n, Vector2 to, Ease e) {
  Track t = MakeTrack(Track::Property::Position, std::nullopt, V(to), e);
  t.node = n;
  return Add(std::move(t));
}
AnimatorState& AnimatorState::Position(Node* n, Vector2 from, Vector2 to, Ease e) {
  Track t = MakeTrack(Track::Property::Position, V(from), V(to), e);
  t.node = n;
  return Add(std::move(t));
}
// Changes only the track added last, so it must follow that track's call; without a track it does
// nothing. A negative length means until the state ends.
AnimatorState& AnimatorState::Window(float delay, float length) {
  if (!tracks_.empty()) {
    tracks_.back().delay = std::max(0.f, delay);
    tracks_.back().length = length;
  }
  return *this;
}
AnimatorState& AnimatorState::OnFinished(std::function<void()> fn) {
  onFinished_ = std::move(fn);
  return *this;
}
AnimatorState& AnimatorState::Loop(bool loop) {
  loop_ = loop;
  return *this;
}

// --- transitions ---

AnimatorTransition& AnimatorTransition::WhenBool(std::string p, bool value) {
  conditions.push_back({Condition::Kind::BoolIs, std::move(p), value, 0});
  return *this;
}
AnimatorTransition& AnimatorTransition::WhenTrigger(std::string p) {
  conditions.push_back({Condition::Kind::Trigger, std::move(p), true, 0});
  return *this;
}
AnimatorTransition& AnimatorTransition::WhenGreater(std::string p, float threshold) {
  conditions.push_back({Condition::Kind::Greater, std::move(p), true, threshold});
  return *this;
}
AnimatorTransition& AnimatorTransition::WhenLess(std::string p, float threshold) {
  conditions.push_back({Condition::Kind::Less, std::move(p), true, threshold});
  return *this;
}
AnimatorTransition& AnimatorTransition::AfterExit() {
  hasExitTime = true;
  return *this;
}

// --- the machine ---

AnimatorState& Animator::AddState(std::string name, float duration) {
  // Each state has its own allocation, so the returned reference stays valid as more are added.
  // The first one added is where Step() starts.
  states_.push_back(std::make_unique<AnimatorState>(std::move(name), std::max(0.f, duration)));
  return *states_.back();
}

// Names are looked up when the transition is tried, so the states may be added later.
AnimatorTransition& Animator::AddTransition(std::string from, std::string to) {
  auto t = std::make_unique<AnimatorTransition>();
  t->from = std::move(from);
  t->to = std::move(to);
  transitions_.push_back(std::move(t));
  return *transitions_.back();
}

AnimatorState* Animator::FindState(const std::string& name) {
  for (auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

// An existing parameter is returned whatever kind is asked for, since the name alone tells them
// apart; a new one starts at 0.
Animator::Parameter* Animator::Param(const std::string& name, Parameter::Kind kind, bool create) {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  if (!create) return nullptr;
  parameters_.push_back({name, kind, 0});
  return &parameters_.back();
}

const Animator::Parameter* Animator::Param(const std::string& name) const {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::SetBool(const std::string& n, bool v) { Param(n, Parameter::Kind::Bool, true)->value = v ? 1.f : 0.f; }
bool Animator::GetBool(const std::string& n) const {
  auto* p = Param(n);
  return p && p->value != 0;
}
// Stays set across steps until a transition that asks for it is taken, ResetTrigger() is called or
// OnDisable() clears the parameters.
void Animator::SetTrigger(const std::string& n) { Param(n, Parameter::Kind::Trigger, true)->value = 1; }
void Animator::ResetTrigger(const std::string& n) {
  if (auto* p = Param(n, Parameter::Kind::Trigger, false)) p->value = 0;
}
void Animator::SetFloat(const std::string& n, float v) { Param(n, Parameter::Kind::Float, true)->value = v; }
float Animator::GetFloat(const std::string& n) const {
  auto* p = Param(n);
  return p ? p->value : 0.f;
}
bool Animator::HasParameter(const std::string& n) const { return Param(n) != nullptr; }

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  return current_ < states_.size() ? states_[current_]->name() : none;
}

// A looping state keeps counting: 3 seconds into a loop of 2 gives 1.5. A state of no duration
// reports 1.
float Animator::NormalizedTime() const {
  if (current_ >= states_.size()) return 0;
  float d = states_[current_]->duration();
  return d > 0 ? stateTime_ / d : 1.f;
}

// A state of zero duration counts as finished as soon as it is entered. A looping one never does,
// so AfterExit() transitions do not leave it.
bool Animator::StateFinished() const {
  if (current_ >= states_.size()) return false;
  const auto& s = *states_[current_];
  return !s.loops() && stateTime_ >= s.duration();
}

// Enters the state without checking conditions or using up triggers, and starts it over if it is
// already current; an unknown name changes nothing.
void Animator::Play(const std::string& state) {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->name() == state) {
      Enter(i);
      return;
    }
}

namespace {
Color Read(const Track& t) {
  switch (t.property) {
    case Track::Property::Tint:
      if (auto* g = t.graphic.Get()) return g->color;
      break;
    case Track::Property::GraphicAlpha:
      if (auto* g = t.graphic.Get()) return F(g->color.a);
      break;
    case Track::Property::GroupAlpha:
      if (auto* g = t.group.Get()) return F(g->alpha);
      break;
    case Track::Property::Scale:
      if (auto* n = t.node.Get()) return V(n->rect.scale);
      break;
    case Track::Property::Position:
      if (auto* n = t.node.Get()) return V(n->rect.anchoredPosition);
      break;
  }
  return {};
}

// A target that yields null is skipped. Tint writes the alpha too, so an Alpha track on the same
// graphic shows only when added after it.
void Write(const Track& t, Color v) {
  switch (t.property) {
    case Track::Property::Tint:
      if (auto* g = t.graphic.Get()) g->color = v;
      break;
    case Track::Property::GraphicAlpha:
      if (auto* g = t.graphic.Get()) g->color.a = v.r;
      break;
    case Track::Property::GroupAlpha:
      if (auto* g = t.group.Get()) g->alpha = v.r;
      break;
    case Track::Property::Scale:
      if (auto* n = t.node.Get()) n->rect.scale = {v.r, v.g};
      break;
    case Track::Property::Position:
      if (auto* n = t.node.Get()) n->rect.anchoredPosition = {v.r, v.g};
      break;
  }
}
}  // namespace

void Animator::Enter(size_t index) {
  current_ = index;
  stateTime_ = 0;
  finishedRaised_ = false;
  // All start values are read before Apply() writes any, so no track starts from another's output.
  for (auto& t : states_[index]->tracks()) t.start = t.from ? *t.from : Read(t);
  Apply();
}

void Animator::Apply() {
  if (current_ >= states_.size()) return;
  auto& s = *states_[current_];
  float time = stateTime_;
  // 5 seconds into a loop of 2 gives 1; stateTime_ itself keeps growing.
  if (s.loops() && s.duration() > 0) time = std::fmod(time, s.duration());
  for (auto& t : s.tracks()) {
    // In a state of 0.5 seconds, a track with delay 0.2 and a negative length lasts 0.3, so at
    // time 0.35 f is 0.5. Before the delay f is negative and clamps to 0, which holds the start
    // value. A track left with no length jumps to its end at the delay.
    float length = t.length >= 0 ? t.length : s.duration() - t.delay;
    float f = length > 0 ? (time - t.delay) / length : (time >= t.delay ? 1.f : 0.f);
    float k = ApplyEase(t.ease, math::Clamp01(f));
    Write(t, Color::Lerp(t.start, t.to, k));
  }
}

// A parameter never set counts as 0, so it meets WhenBool(p, false) and a WhenLess() with a
// threshold above 0.
bool Animator::ConditionsHold(const AnimatorTransition& t) {
  for (auto& c : t.conditions) {
    const Parameter* p = Param(c.parameter);
    float v = p ? p->value : 0.f;
    switch (c.kind) {
      case AnimatorTransition::Condition::Kind::BoolIs:
        if ((v != 0) != c.boolValue) return false;
        break;
      case AnimatorTransition::Condition::Kind::Trigger:
        if (v == 0) return false;
        break;
      case AnimatorTransition::Condition::Kind::Greater:
        if (!(v > c.threshold)) return false;
        break;
      case AnimatorTransition::Condition::Kind::Less:
        if (!(v < c.threshold)) return false;
        break;
    }
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (auto& c : t.conditions)
    if (c.kind == AnimatorTransition::Condition::Kind::Trigger) ResetTrigger(c.parameter);
}

bool Animator::TryTransition() {
  const std::string& currentName = CurrentStateName();
  // Transitions from any state first, then the current state's own, in the order added.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& tp : transitions_) {
      const AnimatorTransition& t = *tp;
      bool any = t.from == ANY_STATE;
      if ((pass == 0) != any) continue;
      if (!any && t.from != currentName) continue;
      if (any && t.to == currentName) continue;  // would restart itself every frame
      if (t.hasExitTime && !StateFinished()) continue;
      if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire at once, forever
      if (!ConditionsHold(t)) continue;
      for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i]->name() != t.to) continue;
        // Reached only when the target state exists, so a transition to an unknown name leaves its
        // triggers set. One transition at most is taken per call; a chain of states needs a step
        // for each.
        ConsumeTriggers(t);
        Enter(i);
        return true;
      }
    }
  }
  return false;
}

void Animator::Step(float seconds) {
  if (states_.empty()) return;
  if (current_ >= states_.size()) Enter(0);
  // The seconds of this step are not added to a state just entered, so its start values last until
  // the next step.
  if (TryTransition()) return;
  stateTime_ += std::max(0.f, seconds);
  Apply();
  auto& s = *states_[current_];
  if (StateFinished() && !finishedRaised_) {
    // Set before the handlers run, so a handler that steps the animator again does not raise the
    // same finish twice; Enter() clears it.
    finishedRaised_ = true;
    // Copy first: a handler may add states or destroy the animator's node.
    std::string name = s.name();
    auto fn = s.onFinished_;
    if (fn) fn();
    onStateFinished.Raise(name);
  }
}

void Animator::Update() {
  Step(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  // A finished state that does not loop stops asking the frame loop to stay awake.
  if (current_ < states_.size() && (!StateFinished() || states_[current_]->loops())) FrameLoop::KeepAwake(0.1f);
}

void Animator::OnEnable() {}

void Animator::OnDisable() {
  if (keepStateOnDisable) return;
  // An index out of range means no state, so the next Step() enters the first state again and
  // reads its start values afresh. The parameters go too, so a trigger left set does not fire
  // then.
  current_ = static_cast<size_t>(-1);
  stateTime_ = 0;
  parameters_.clear();
}

}  // namespace engine
