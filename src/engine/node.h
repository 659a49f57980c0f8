#pragma once
// A scene object: a name, an active flag, ordered children, a layout
// rectangle and components. Nodes belong to the current scene unless moved
// to the persistent root, which survives scene loads.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/layout_rect.h"
#include "engine/object.h"

namespace engine {

class Node : public Object {
 public:
  // parent == nullptr puts the node at the root of the current scene.
  static Node* Create(std::string name, Node* parent = nullptr);
  // Deferred to the end of the frame; children go with it.
  static void Destroy(Node* node);
  // At once (scene teardown, tests). Never call on a node from inside its own hooks.
  static void DestroyImmediate(Node* node);
  // Moves a node to the persistent root, which survives scene loads.
  static void DontDestroyOnLoad(Node* node);
  // Finds by path of names ("Canvas/Board/Square 3"), searching scene then persistent roots.
  static Node* Find(std::string_view path);

  ~Node() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::string Path() const;
  std::string DebugName() const override { return Path(); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsBeingDestroyed() const { return pendingDestroy_; }

  // Hierarchy.
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Node* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  Node* FindChild(std::string_view pathFromHere) const;  // "A/B" under this node
  void SetParent(Node* newParent);  // keeps the layout values, not the world position
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Node* ancestor) const;

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    raw->hasUpdate_ = DeclaresUpdate<T>();
    raw->hasLateUpdate_ = DeclaresLateUpdate<T>();
    Attach(std::move(component));
    return raw;
  }
  // Whether T, or a class between it and Component, declares Update
  // (LateUpdate): only Component's own is named Component::Update. An
  // override this cannot see (private) counts as one.
  template <typename T>
  static constexpr bool DeclaresUpdate() {
    if constexpr (requires { &T::Update; })
      return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
      return true;
  }
  template <typename T>
  static constexpr bool DeclaresLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
      return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
      return true;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This node first, then its descendants depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The components that are UI behaviours, in the same order: the UI walk
  // looks at these on every node several times a frame, and fetching every
  // other component only to find it is none was most of its time.
  const std::vector<UiBehaviour*>& uiBehaviours() const { return uiBehaviours_; }

  // Layout.
  LayoutRect rect;
  // World (screen pixel) rectangle, including the scale of every ancestor.
  Rect WorldRect() const;
  LayoutTransform WorldTransform() const;
  // Own size in local units.
  Vector2 LocalSize() const;
  // Own rectangle in local units, relative to the pivot (as Unity's rect).
  Rect LocalRect() const;
  // Screen point to a point relative to this rect's pivot, in local units.
  // False when the transform cannot be inverted (a zero scale).
  bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // Pivot's world position; setting it moves anchoredPosition.
  Vector2 WorldPosition() const { return WorldTransform().origin; }
  void SetWorldPosition(Vector2 worldPosition);
  // Makes this node a layout root: its rect is worldRect (pixels), unitScale
  // pixels per local unit. Canvases use this.
  void SetLayoutRoot(Rect worldRect, Vector2 unitScale);
  void ClearLayoutRoot() { layoutRoot_ = false; }
  bool IsLayoutRoot() const { return layoutRoot_; }

 private:
  friend class Component;
  friend class SceneManager;
  friend struct ComponentRegistry;
  friend class FrameLoop;
  explicit Node(std::string name);

  void Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  void DestroyNow();
  void RemoveComponentNow(Component* component);
  struct LayoutInfo {
    LayoutTransform transform;
    Vector2 size;
    Vector2 pivot;
  };
  LayoutInfo ComputeLayout() const;

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  bool destroying_ = false;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<UiBehaviour*> uiBehaviours_;
  bool layoutRoot_ = false;
  Rect rootRect_;
  Vector2 rootScale_{1, 1};
};

template <typename T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}

}  // namespace engine
