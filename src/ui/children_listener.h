#pragma once
// Tells its listeners when its node's children change: one added, one
// removed, or the order changed. The node has no hook for that, so the
// listener compares the children with what it saw last, once per frame and
// whenever Check() is called (after code that changes children and wants the
// news at once).
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

class ChildrenListener : public engine::Component {
 public:
  engine::Event<> onChange;

  // Raises onChange when the children differ from the last look.
  void Check();

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::vector<int64_t> Snapshot() const;
  std::vector<int64_t> seen_;
};
