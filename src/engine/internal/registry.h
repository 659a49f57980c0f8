#pragma once
// Engine-internal bookkeeping shared by nodes, components and the frame loop.
#include <vector>

#include "engine/object.h"

namespace engine {

class Component;
class Node;

struct ComponentRegistry {
  static std::vector<Component*>& All();
  static std::vector<Ref<Component>>& PendingStart();
  static std::vector<Ref<Node>>& NodesToDestroy();
  static std::vector<Ref<Component>>& ComponentsToDestroy();
  static void Register(Component* c);
  static void Unregister(Component* c);
  static void Compact();
  static void RunStarts();
  static void RunUpdates(bool late);
  static void ProcessDestroyQueue();
};

}  // namespace engine
