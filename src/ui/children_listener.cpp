#include "ui/children_listener.h"

#include "engine/node.h"

std::vector<int64_t> ChildrenListener::Snapshot() const {
  std::vector<int64_t> ids;
  if (!node()) return ids;
  ids.reserve(node()->childCount());
  // A child on its way out counts as gone already: it leaves at the end of the frame.
  for (auto& child : node()->children())
    if (!child->IsBeingDestroyed()) ids.push_back(child->InstanceId());
  return ids;
}

void ChildrenListener::Awake() { seen_ = Snapshot(); }

// Changes made while disabled are reported when it comes back.
void ChildrenListener::OnEnable() { Check(); }

void ChildrenListener::LateUpdate() { Check(); }

void ChildrenListener::Check() {
  auto now = Snapshot();
  if (now == seen_) return;
  seen_ = std::move(now);
  onChange.Raise();
}
