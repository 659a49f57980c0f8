/*
 * Keeps one process-wide table of scene builders and swaps scenes by emptying the scene root and
 * running the chosen builder. Load only records a name; ProcessPendingLoad later hands it to
 * LoadImmediate, which does the swap. Nodes under the persistent root survive a swap and go only
 * in Reset.
 */
#include "engine/scene.h"

#include <map>
#include <memory>

#include "engine/internal/registry.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {
struct SceneState {
  // The transparent comparator lets find and count take a string_view without building a string.
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  std::unique_ptr<Node> sceneRoot;
  std::unique_ptr<Node> persistentRoot;
  std::string active;
  std::string pending;
  bool hasPending = false;
  Event<const std::string&> loaded;
};
SceneState& S() {
  static SceneState s;
  return s;
}

// Node's constructor is private; the scene manager is its friend.
}  // namespace

Node* SceneManager::SceneRoot() {
  auto& s = S();
  if (!s.sceneRoot) s.sceneRoot = std::unique_ptr<Node>(new Node("Scene"));
  return s.sceneRoot.get();
}

Node* SceneManager::PersistentRoot() {
  auto& s = S();
  if (!s.persistentRoot) s.persistentRoot = std::unique_ptr<Node>(new Node("DontDestroyOnLoad"));
  return s.persistentRoot.get();
}

void SceneManager::Register(std::string name, Builder builder) { S().builders[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) { return S().builders.count(name) > 0; }

void SceneManager::Load(std::string_view name) {
  auto& s = S();
  if (!IsRegistered(name)) {
    Log::Error("Unknown scene: " + std::string(name));
    return;
  }
  s.pending = std::string(name);
  s.hasPending = true;
}

// Rereads the count after each destroy, so it ends only once every child has left the root; the
// root itself stays.
static void DestroyAllChildren(Node* root) {
  while (root->childCount() > 0) Node::DestroyImmediate(root->GetChild(root->childCount() - 1));
}

bool SceneManager::LoadImmediate(std::string_view name) {
  auto& s = S();
  auto it = s.builders.find(name);
  if (it == s.builders.end()) {
    Log::Error("Unknown scene: " + std::string(name));
    return false;
  }
  DestroyAllChildren(SceneRoot());
  ComponentRegistry::ProcessDestroyQueue();
  // Set before the builder runs, so ActiveSceneName already gives the new name inside it.
  s.active = std::string(name);
  Log::Info("Loading scene " + s.active);
  it->second();
  s.loaded.Raise(s.active);
  return true;
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }

Event<const std::string&>& SceneManager::onSceneLoaded() { return S().loaded; }

void SceneManager::ProcessPendingLoad() {
  auto& s = S();
  if (!s.hasPending) return;
  // Cleared before loading, so a Load called from the builder or a listener stays pending for the
  // next call.
  s.hasPending = false;
  LoadImmediate(s.pending);
}

// Builders and loaded listeners are kept, so scenes can be loaded again without registering them
// anew.
void SceneManager::Reset() {
  auto& s = S();
  DestroyAllChildren(SceneRoot());
  DestroyAllChildren(PersistentRoot());
  ComponentRegistry::ProcessDestroyQueue();
  s.active.clear();
  s.hasPending = false;
}

}  // namespace engine
