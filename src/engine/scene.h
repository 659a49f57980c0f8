#pragma once
// Scenes are built by code: a builder registered under a name creates the
// scene's nodes. Loading a scene tears the current one down (except the
// persistent root) and runs the builder.
#include <functional>
#include <string>
#include <string_view>

#include "engine/event.h"

namespace engine {

class Node;

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);
  // Deferred to the end of the current frame, as engines usually do.
  static void Load(std::string_view name);
  // Tears down and builds at once. For start-up and tests; never from a hook.
  static bool LoadImmediate(std::string_view name);
  static const std::string& ActiveSceneName();

  // Hidden containers: the current scene's root and the persistent root.
  static Node* SceneRoot();
  static Node* PersistentRoot();

  // Raised after a scene has been built, with its name.
  static Event<const std::string&>& onSceneLoaded();

  // Frame loop: performs a pending Load.
  static void ProcessPendingLoad();
  // Destroys everything, persistent nodes included (tests, shutdown).
  static void Reset();
};

}  // namespace engine
