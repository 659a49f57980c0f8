/*
 * Implements a tree of nodes in which each parent owns its children and each node owns its
 * components. Creation, reparenting and destruction move unique_ptrs between child lists, while
 * activity flows down from the parent and is cached in each node. Component hooks can run in the
 * middle of these changes, so the order of flag updates, hooks and list edits matters. Layout is
 * not cached: every query walks up to a layout root and computes transforms on the way back down.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/internal/registry.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children and components go with their node; hooks already ran in DestroyNow.
  ClearAliveToken();
}

// The parent owns the new node; the returned pointer does not. The active state can simply be
// copied from the parent, since there are no components to notify yet.
Node* Node::Create(std::string name, Node* parent) {
  if (!parent) parent = SceneManager::SceneRoot();
  auto node = std::unique_ptr<Node>(new Node(std::move(name)));
  Node* raw = node.get();
  raw->parent_ = parent;
  raw->activeInHierarchy_ = parent->activeInHierarchy_;
  parent->children_.push_back(std::move(node));
  return raw;
}

// Only marks and queues the node, which stays in the tree and can still be found until the queue
// is processed. The mark keeps a second call from queueing it twice.
void Node::Destroy(Node* node) {
  if (!node || node->pendingDestroy_) return;
  node->pendingDestroy_ = true;
  ComponentRegistry::NodesToDestroy().emplace_back(node);
}

void Node::DestroyImmediate(Node* node) {
  // destroying_ also stops a hook that runs during DestroyNow from destroying the same node again.
  if (!node || node->destroying_) return;
  if (!node->parent_) {
    Log::Error("A root container cannot be destroyed", node);
    return;
  }
  node->DestroyNow();
  Node* parent = node->parent_;
  auto& siblings = parent->children_;
  // Looked up after the hooks have run, because they may have changed the sibling list.
  auto it = std::find_if(siblings.begin(), siblings.end(), [node](auto& c) { return c.get() == node; });
  if (it != siblings.end()) {
    // Move out first so a destructor never sees a half-erased vector.
    std::unique_ptr<Node> doomed = std::move(*it);
    siblings.erase(it);
  }
}

// Runs the hooks for the whole subtree but frees nothing: the nodes stay in their lists until
// DestroyImmediate lets go of the topmost one.
void Node::DestroyNow() {
  destroying_ = true;
  // Children first, so a parent's OnDestroy may still read its own state.
  for (auto& child : children_) child->DestroyNow();
  bool wasActive = activeInHierarchy_;
  // Cleared before the components are refreshed, so that they see an inactive node and can be
  // disabled before they are destroyed.
  activeInHierarchy_ = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (wasActive) c->RefreshEnabledState();
    c->CallDestroy();
  }
  ClearAliveToken();
}

void Node::DontDestroyOnLoad(Node* node) {
  if (!node) return;
  node->SetParent(SceneManager::PersistentRoot());
}

// The scene is searched before the persistent root, so a scene node hides a persistent one with
// the same path.
Node* Node::Find(std::string_view path) {
  if (Node* n = SceneManager::SceneRoot()->FindChild(path)) return n;
  return SceneManager::PersistentRoot()->FindChild(path);
}

// Takes one name per level: "Menu/Play" finds the direct child Menu, then its direct child Play.
// The first child with a matching name is followed without going back, so a second Menu is not
// tried if the first has no Play. An empty path gives null, and nodes already being destroyed are
// skipped.
Node* Node::FindChild(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& child : current->children_)
      if (child->name_ == part && !child->destroying_) { next = child.get(); break; }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Node*>(current);
}

// Leaves out the root's name, so the result can be passed to Find: Play under Menu under the root
// gives "Menu/Play". A root returns its own name.
std::string Node::Path() const {
  if (!parent_) return name_;
  std::string path = name_;
  for (const Node* n = parent_; n && n->parent_; n = n->parent_) path = n->name_ + "/" + path;
  return path;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// A node whose effective state does not change ends the walk, since its descendants depend on
// nothing higher up. Otherwise its own components are told first, then its children. Indexed loops
// are used because hooks may add components.
void Node::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroying_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!now) {
    // Deactivation stops routines, like the usual engine contract.
    for (size_t i = 0; i < components_.size(); ++i) {
      components_[i]->RefreshEnabledState();
      components_[i]->StopAllRoutines();
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshEnabledState();
  }
  // Index loop: hooks may add children.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void Node::SetParent(Node* newParent) {
  if (!newParent) newParent = SceneManager::SceneRoot();
  // Refuses moves that would make a node its own ancestor, and moves of a root, which has no
  // parent list to be taken from.
  if (newParent == parent_ || newParent == this || newParent->IsChildOf(this) || !parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  // Comes after the move, so that hooks fired by a change of activity see the new parent.
  UpdateActiveInHierarchy(newParent->activeInHierarchy_);
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  int from = SiblingIndex();
  // to is the index the node ends up with, counted after its removal. Moving A to 2 in A, B, C
  // leaves B, C, and inserting at 2 gives B, C, A.
  int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == to) return;
  auto self = std::move(s[from]);
  s.erase(s.begin() + from);
  s.insert(s.begin() + to, std::move(self));
}

// The large index is clamped to the last position.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

// Takes ownership. The component is registered even on an inactive node, but Awake runs here only
// if the node is active, and before the enabled state is refreshed. On a node being destroyed it
// is stored without either.
void Node::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->node_ = this;
  components_.push_back(std::move(component));
  if (UiBehaviour* ui = c->AsUiBehaviour()) uiBehaviours_.push_back(ui);
  ComponentRegistry::Register(c);
  if (destroying_) return;
  if (activeInHierarchy_) {
    c->CallAwake();
    c->RefreshEnabledState();
  }
}

void Node::RemoveComponentNow(Component* c) {
  c->CallDestroy();
  auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
  if (it != components_.end()) {
    // uiBehaviours_ holds plain pointers into components_, so the entry must go before the
    // component is freed.
    std::erase(uiBehaviours_, c->AsUiBehaviour());
    std::unique_ptr<Component> doomed = std::move(*it);
    components_.erase(it);
  }
}

// --- layout ---

Node::LayoutInfo Node::ComputeLayout() const {
  if (layoutRoot_ || !parent_) {
    Rect r = layoutRoot_ ? rootRect_ : Rect(0, 0, 0, 0);
    Vector2 s = layoutRoot_ ? rootScale_ : Vector2{1, 1};
    if (!layoutRoot_) {
      // Hidden scene roots: unscaled, covering nothing; canvases set real roots.
      return {LayoutTransform{{0, 0}, {1, 1}}, {0, 0}, {0, 0}};
    }
    // Converts the root's size from world units to its own: a width of 1080 at scale 2 is 540
    // local units. A zero scale gives a size of 0 instead of a division by zero.
    Vector2 size{s.x == 0 ? 0 : r.width / s.x, s.y == 0 ? 0 : r.height / s.y};
    Vector2 pivot = rect.pivot;
    // A transform's origin is the node's pivot, not its corner, so local (0, 0) is the pivot
    // throughout these methods.
    LayoutTransform t{{r.x + r.width * pivot.x, r.y + r.height * pivot.y}, s};
    return {t, size, pivot};
  }
  LayoutInfo p = parent_->ComputeLayout();
  Vector2 size = rect.SizeIn(p.size);
  Vector2 local = rect.PivotIn(p.size, p.pivot);
  // Scales multiply down the tree: a node at 0.5 under a parent at 2 ends up at 1.
  LayoutTransform t{p.transform.Apply(local), p.transform.scale * rect.scale};
  return {t, size, rect.pivot};
}

LayoutTransform Node::WorldTransform() const { return ComputeLayout().transform; }

Vector2 Node::LocalSize() const { return ComputeLayout().size; }

Rect Node::LocalRect() const {
  LayoutInfo info = ComputeLayout();
  // Measured from the pivot: a width of 100 with pivot 0.5 runs from -50 to 50.
  return {-info.size.x * info.pivot.x, -info.size.y * info.pivot.y, info.size.x, info.size.y};
}

Rect Node::WorldRect() const {
  LayoutInfo info = ComputeLayout();
  Vector2 min = info.transform.Apply({-info.size.x * info.pivot.x, -info.size.y * info.pivot.y});
  Vector2 max = info.transform.Apply({info.size.x * (1 - info.pivot.x), info.size.y * (1 - info.pivot.y)});
  // A negative scale swaps the corners, so they are sorted again to keep the width and height from
  // going negative.
  return {std::min(min.x, max.x), std::min(min.y, max.y), std::fabs(max.x - min.x), std::fabs(max.y - min.y)};
}

bool Node::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
  LayoutTransform t = WorldTransform();
  // A zero scale cannot be inverted; localPoint is then left untouched.
  if (t.scale.x == 0 || t.scale.y == 0) return false;
  localPoint = t.Inverse(screenPoint);
  return true;
}

bool Node::ContainsScreenPoint(Vector2 screenPoint) const {
  Vector2 local;
  if (!ScreenPointToLocalPoint(screenPoint, local)) return false;
  return LocalRect().Contains(local);
}

void Node::SetWorldPosition(Vector2 worldPosition) {
  Vector2 current = WorldTransform().origin;
  LayoutTransform parentT = parent_ ? parent_->WorldTransform() : LayoutTransform{};
  Vector2 deltaWorld = worldPosition - current;
  Vector2 s = parentT.scale;
  // The anchored position is in the parent's units, so the world distance is divided by the
  // parent's scale: 10 world units under a scale of 2 add 5. An axis with zero scale is left as it
  // was.
  rect.anchoredPosition += Vector2{s.x == 0 ? 0 : deltaWorld.x / s.x, s.y == 0 ? 0 : deltaWorld.y / s.y};
}

void Node::SetLayoutRoot(Rect worldRect, Vector2 unitScale) {
  layoutRoot_ = true;
  rootRect_ = worldRect;
  rootScale_ = unitScale;
}

}  // namespace engine
