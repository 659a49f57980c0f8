#pragma once
// Base of every behaviour attached to a node. Hooks, in order:
//   Awake      once, when created on an active node (or when the node first becomes active)
//   OnEnable   each time it becomes enabled and its node active
//   Start      once, before its first Update
//   Update, LateUpdate   each frame while enabled and active
//   OnDisable  each time it stops being enabled-and-active (also before destruction)
//   OnDestroy  once, when destroyed (destruction is deferred to the end of the frame)
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Node;
class UiBehaviour;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its node active in the hierarchy.
  bool isActiveAndEnabled() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  // Deferred to the end of the frame.
  static void Destroy(Component* component);
  bool IsBeingDestroyed() const { return pendingDestroy_; }

  std::string DebugName() const override;
  // What a state dump shows of this component (a label's text, a toggle's
  // state); empty when there is nothing worth showing.
  virtual std::string DebugText() const { return {}; }

  // Shorthands for the node's lookups.
  template <typename T> T* GetComponent() const;

  // This component as a UI behaviour, or null: the UI walk visits every
  // component of every node several times a frame, and a cast there costs.
  UiBehaviour* AsUiBehaviour() const { return ui_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class FrameLoop;
  friend struct ComponentRegistry;
  friend class UiBehaviour;
  Node* node_ = nullptr;
  UiBehaviour* ui_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool pendingDestroy_ = false;
  bool destroyed_ = false;
  bool queuedForStart_ = false;
  // Whether the component's class (or one between it and Component) has its
  // own Update / LateUpdate: the frame calls only those, not the empty hooks
  // of every picture and label. Set by Node::AddComponent; on unless known.
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  size_t registryIndex_ = static_cast<size_t>(-1);
  // Places in the registry's lists of components with an Update (LateUpdate).
  size_t updateIndex_ = static_cast<size_t>(-1);
  size_t lateUpdateIndex_ = static_cast<size_t>(-1);

  void CallAwake();
  void RefreshEnabledState();  // calls OnEnable/OnDisable to match the current state
  void CallDestroy();
};

}  // namespace engine
