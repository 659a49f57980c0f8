#include "engine/component.h"

#include <exception>
#include <typeinfo>

#include "engine/internal/registry.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {
std::vector<Component*> g_all;
bool g_needsCompact = false;
std::vector<Ref<Component>> g_pendingStart;
std::vector<Ref<Node>> g_nodesToDestroy;
std::vector<Ref<Component>> g_componentsToDestroy;

// A hook that throws must not take the frame down with it.
template <typename F>
void Guarded(Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " failed: " + e.what(), c);
  }
}
}  // namespace

std::vector<Component*>& ComponentRegistry::All() { return g_all; }
std::vector<Ref<Component>>& ComponentRegistry::PendingStart() { return g_pendingStart; }
std::vector<Ref<Node>>& ComponentRegistry::NodesToDestroy() { return g_nodesToDestroy; }
std::vector<Ref<Component>>& ComponentRegistry::ComponentsToDestroy() { return g_componentsToDestroy; }

void ComponentRegistry::Register(Component* c) {
  c->registryIndex_ = g_all.size();
  g_all.push_back(c);
}

void ComponentRegistry::Unregister(Component* c) {
  if (c->registryIndex_ < g_all.size() && g_all[c->registryIndex_] == c) {
    g_all[c->registryIndex_] = nullptr;
    g_needsCompact = true;
  }
  c->registryIndex_ = static_cast<size_t>(-1);
}

void ComponentRegistry::Compact() {
  if (!g_needsCompact) return;
  size_t w = 0;
  for (size_t r = 0; r < g_all.size(); ++r) {
    if (!g_all[r]) continue;
    g_all[w] = g_all[r];
    g_all[w]->registryIndex_ = w;
    ++w;
  }
  g_all.resize(w);
  g_needsCompact = false;
}

void ComponentRegistry::RunStarts() {
  // Starts may create components that also need starting this frame.
  while (!g_pendingStart.empty()) {
    auto batch = std::move(g_pendingStart);
    g_pendingStart.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c) continue;
      c->queuedForStart_ = false;
      if (c->started_ || c->destroyed_) continue;
      if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
      c->started_ = true;
      Guarded(c, "Start", [c] { c->Start(); });
    }
  }
}

void ComponentRegistry::RunUpdates(bool late) {
  // Components created during this pass wait for the next frame.
  size_t count = g_all.size();
  for (size_t i = 0; i < count && i < g_all.size(); ++i) {
    Component* c = g_all[i];
    if (!c || !(late ? c->hasLateUpdate_ : c->hasUpdate_) || !c->started_ || c->destroyed_ || !c->isActiveAndEnabled())
      continue;
    if (late)
      Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
    else
      Guarded(c, "Update", [c] { c->Update(); });
  }
}

void ComponentRegistry::ProcessDestroyQueue() {
  while (!g_componentsToDestroy.empty() || !g_nodesToDestroy.empty()) {
    auto comps = std::move(g_componentsToDestroy);
    g_componentsToDestroy.clear();
    for (auto& ref : comps)
      if (Component* c = ref.Get(); c && c->node()) c->node()->RemoveComponentNow(c);
    auto nodes = std::move(g_nodesToDestroy);
    g_nodesToDestroy.clear();
    for (auto& ref : nodes)
      if (Node* n = ref.Get()) Node::DestroyImmediate(n);
  }
}

Component::~Component() { ComponentRegistry::Unregister(this); }

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy() && !destroyed_; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshEnabledState();
}

void Component::CallAwake() {
  if (awoken_) return;
  awoken_ = true;
  Guarded(this, "Awake", [this] { Awake(); });
}

void Component::RefreshEnabledState() {
  if (destroyed_ || !node_) return;
  bool shouldBeEnabled = enabled_ && node_->activeInHierarchy();
  if (shouldBeEnabled && !awoken_) CallAwake();
  if (destroyed_) return;
  shouldBeEnabled = enabled_ && node_->activeInHierarchy();
  if (shouldBeEnabled && !enabledCalled_) {
    enabledCalled_ = true;
    Guarded(this, "OnEnable", [this] { OnEnable(); });
    if (!started_ && !queuedForStart_) {
      queuedForStart_ = true;
      g_pendingStart.emplace_back(this);
    }
  } else if (!shouldBeEnabled && enabledCalled_) {
    enabledCalled_ = false;
    Guarded(this, "OnDisable", [this] { OnDisable(); });
  }
}

void Component::CallDestroy() {
  if (destroyed_) return;
  if (enabledCalled_) {
    enabledCalled_ = false;
    Guarded(this, "OnDisable", [this] { OnDisable(); });
  }
  StopAllRoutines();
  destroyed_ = true;
  if (awoken_) Guarded(this, "OnDestroy", [this] { OnDestroy(); });
  ClearAliveToken();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!node_ || !node_->activeInHierarchy() || destroyed_) {
    Log::Warning("Routine not started: its node is inactive", this);
    return {};
  }
  return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

void Component::Destroy(Component* component) {
  if (!component || component->pendingDestroy_) return;
  component->pendingDestroy_ = true;
  g_componentsToDestroy.emplace_back(component);
}

std::string Component::DebugName() const {
  std::string type = typeid(*this).name();
  return node_ ? node_->Path() + " <" + type + ">" : type;
}

}  // namespace engine
