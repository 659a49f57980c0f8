/*
 * Drives the life of components, from waking and enabling through start and frame updates to
 * disabling and destruction. A change of enabled state runs the matching hooks and queues the
 * first start, which a later pass carries out. Destruction is queued as well and done in its own
 * pass. Leaving a registry list only blanks the slot, so hooks may remove components while a pass
 * walks the list; the gaps are closed separately, which must not happen during such a pass.
 */
#include "engine/component.h"

#include <exception>
#include <typeinfo>

#include "engine/internal/registry.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {
std::vector<Component*> g_all;
// Those of g_all whose class declares Update (LateUpdate), in the same order:
// a frame's passes walk these, not every component of every screen built.
std::vector<Component*> g_updaters;
std::vector<Component*> g_lateUpdaters;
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

namespace {
void Add(std::vector<Component*>& list, size_t& index, Component* c) {
  index = list.size();
  list.push_back(c);
}

// The stored index finds the slot without a search, and comparing the pointer makes removal
// harmless for a component not in this list. Resetting the index lets a second call do nothing.
void Remove(std::vector<Component*>& list, size_t& index, const Component* c) {
  if (index < list.size() && list[index] == c) {
    list[index] = nullptr;
    g_needsCompact = true;
  }
  index = static_cast<size_t>(-1);
}

// Closes the gaps in order and renews each stored index: A, null, B, null, C becomes A, B, C at 0,
// 1, 2. The write position never passes the read position, so no unread entry is lost.
void CompactList(std::vector<Component*>& list, size_t Component::*index) {
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (!list[r]) continue;
    list[w] = list[r];
    list[w]->*index = w;
    ++w;
  }
  list.resize(w);
}
}  // namespace

// The two flags are read only here, so they must be set before registering.
void ComponentRegistry::Register(Component* c) {
  Add(g_all, c->registryIndex_, c);
  if (c->hasUpdate_) Add(g_updaters, c->updateIndex_, c);
  if (c->hasLateUpdate_) Add(g_lateUpdaters, c->lateUpdateIndex_, c);
}

void ComponentRegistry::Unregister(Component* c) {
  Remove(g_all, c->registryIndex_, c);
  Remove(g_updaters, c->updateIndex_, c);
  Remove(g_lateUpdaters, c->lateUpdateIndex_, c);
}

void ComponentRegistry::Compact() {
  if (!g_needsCompact) return;
  CompactList(g_all, &Component::registryIndex_);
  CompactList(g_updaters, &Component::updateIndex_);
  CompactList(g_lateUpdaters, &Component::lateUpdateIndex_);
  g_needsCompact = false;
}

void ComponentRegistry::RunStarts() {
  // Starts may create components that also need starting this frame.
  while (!g_pendingStart.empty()) {
    // The batch is moved out because a Start hook may append to the queue, which would upset a
    // loop over it.
    auto batch = std::move(g_pendingStart);
    g_pendingStart.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c) continue;
      // Cleared before the checks below, so that a component skipped as inactive can be queued
      // again.
      c->queuedForStart_ = false;
      if (c->started_ || c->destroyed_) continue;
      if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
      // Set before the call: a Start that throws is logged and not tried again.
      c->started_ = true;
      Guarded(c, "Start", [c] { c->Start(); });
    }
  }
}

void ComponentRegistry::RunUpdates(bool late) {
  const std::vector<Component*>& list = late ? g_lateUpdaters : g_updaters;
  // Components created during this pass wait for the next frame.
  size_t count = list.size();
  // Walks by index, since a hook that creates components may make the vector reallocate and break
  // iterators.
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    Component* c = list[i];
    // Requiring started_ keeps Update from running before Start.
    if (!c || !c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    if (late)
      Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
    else
      Guarded(c, "Update", [c] { c->Update(); });
  }
}

void ComponentRegistry::ProcessDestroyQueue() {
  while (!g_componentsToDestroy.empty() || !g_nodesToDestroy.empty()) {
    // OnDestroy hooks may queue more, so each round takes the queues as they stand and the outer
    // loop repeats until both are empty.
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
  // Set first, so that Awake runs once even if the hook leads back here.
  awoken_ = true;
  Guarded(this, "Awake", [this] { Awake(); });
}

void Component::RefreshEnabledState() {
  if (destroyed_ || !node_) return;
  bool shouldBeEnabled = enabled_ && node_->activeInHierarchy();
  if (shouldBeEnabled && !awoken_) CallAwake();
  if (destroyed_) return;
  // Worked out again because Awake may have disabled the component or its node.
  shouldBeEnabled = enabled_ && node_->activeInHierarchy();
  if (shouldBeEnabled && !enabledCalled_) {
    // The flag changes before the hook, so a nested call sees the new state. If OnEnable disables
    // its own component, OnDisable runs inside it; the start is still queued, but RunStarts skips
    // it.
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
  // Comes after OnDisable, so routines started by that hook are stopped too. Once destroyed_ is
  // set, StartRoutine refuses new ones.
  StopAllRoutines();
  destroyed_ = true;
  // A component that never woke gets no OnDestroy.
  if (awoken_) Guarded(this, "OnDestroy", [this] { OnDestroy(); });
  ClearAliveToken();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // enabled_ is not asked: a disabled component on an active node may still start routines.
  if (!node_ || !node_->activeInHierarchy() || destroyed_) {
    Log::Warning("Routine not started: its node is inactive", this);
    return {};
  }
  return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

void Component::Destroy(Component* component) {
  if (!component || component->pendingDestroy_) return;
  // Keeps a component from being queued twice. Until the queue is processed it is not yet
  // destroyed_ and still gets its updates.
  component->pendingDestroy_ = true;
  g_componentsToDestroy.emplace_back(component);
}

std::string Component::DebugName() const {
  std::string type = typeid(*this).name();
  return node_ ? node_->Path() + " <" + type + ">" : type;
}

}  // namespace engine
