#pragma once
// A pool of inactive copies of one template, handed out in blocks and taken
// back all at once. The board keeps its squares here so a new puzzle reuses
// the last one's squares instead of building new ones.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/template.h"
#include "helpers/on_destroy_listener.h"

template <typename T>
class ObjectPool {
 public:
  ObjectPool(int initialSize, engine::Template<T> objectTemplate, engine::Node* parent)
      : state_(std::make_shared<State>()) {
    state_->objectTemplate = std::move(objectTemplate);
    state_->parent = parent;
    state_->objects.reserve(static_cast<size_t>(std::max(0, initialSize)) * 5 / 2);
    AddSquares(initialSize);
  }

  // Makes `amount` new inactive copies at the end of the pool.
  void AddSquares(int amount) {
    State& s = *state_;
    for (int i = 0; i < amount; ++i) {
      T* copy = s.objectTemplate.Instantiate(s.parent.Get());
      if (!copy || !copy->node()) {
        engine::Log::Error("Object pool: the template made no copy");
        return;
      }
      engine::Node* node = copy->node();
      node->SetActive(false);
      auto* listener = node->template AddComponent<OnDestroyListener>();
      std::weak_ptr<State> weak = state_;
      int64_t id = copy->InstanceId();
      listener->onDestroy.Add([weak, id] {
        if (auto alive = weak.lock()) Forget(*alive, id);
      });
      s.objects.push_back({copy, id});
    }
  }

  // The next `count` copies, still inactive; the caller activates and places them.
  std::vector<T*> Get(int count) {
    State& s = *state_;
    DropDead(s);
    count = std::max(0, count);
    int missing = s.poolIndex + count - static_cast<int>(s.objects.size());
    if (missing > 0) AddSquares(missing);
    // Fewer only when the template failed to make copies (logged above).
    int end = std::min(s.poolIndex + count, static_cast<int>(s.objects.size()));
    std::vector<T*> out;
    out.reserve(static_cast<size_t>(std::max(0, end - s.poolIndex)));
    for (int i = s.poolIndex; i < end; ++i) out.push_back(s.objects[static_cast<size_t>(i)].ref.Get());
    s.poolIndex = end;
    return out;
  }

  // Takes every copy back and deactivates all of them, handed out or not.
  void Reset() {
    State& s = *state_;
    DropDead(s);
    s.poolIndex = 0;
    for (auto& entry : s.objects)
      if (T* t = entry.ref.Get()) t->node()->SetActive(false);
  }

  int PoolIndex() const { return state_->poolIndex; }
  size_t Count() const { return state_->objects.size(); }
  T* At(size_t index) const { return index < state_->objects.size() ? state_->objects[index].ref.Get() : nullptr; }
  engine::Node* Parent() const { return state_->parent.Get(); }

 private:
  struct Entry {
    engine::Ref<T> ref;
    int64_t id;
  };
  // Shared with the copies' destroy handlers, which may outlive the pool.
  struct State {
    std::vector<Entry> objects;
    engine::Ref<engine::Node> parent;
    engine::Template<T> objectTemplate;
    int poolIndex = 0;
  };

  // A copy destroyed by anyone: a handed-out one shortens the handed-out run.
  static void Forget(State& s, int64_t id) {
    auto it = std::find_if(s.objects.begin(), s.objects.end(), [id](const Entry& e) { return e.id == id; });
    if (it == s.objects.end()) return;
    if (it - s.objects.begin() < s.poolIndex) --s.poolIndex;
    s.objects.erase(it);
  }

  // The engine only reports the destruction of nodes that were ever active,
  // so copies destroyed before their first use are found here instead.
  static void DropDead(State& s) {
    for (size_t i = s.objects.size(); i-- > 0;) {
      if (s.objects[i].ref) continue;
      if (static_cast<int>(i) < s.poolIndex) --s.poolIndex;
      s.objects.erase(s.objects.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  std::shared_ptr<State> state_;
};
