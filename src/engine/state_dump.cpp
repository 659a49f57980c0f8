/*
 * Builds JSON text from the live node trees and the current key-value store. The helpers assemble
 * ordered JSON values recursively, so fields come out in the order they are assigned, and the
 * exported functions choose the parts and serialise them with a one-space indent. Nothing is
 * cached: each call asks for the roots and the store again.
 */
#include "engine/state_dump.h"

#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

Json NodeJson(const Node& node) {
  Json j;
  j["name"] = node.name();
  j["active"] = node.activeSelf();
  // Left out when true. A node switched on below an inactive parent shows "active" true and
  // "activeInHierarchy" false.
  if (!node.activeInHierarchy()) j["activeInHierarchy"] = false;
  Rect r = node.WorldRect();
  j["rect"] = {r.x, r.y, r.width, r.height};
  Json texts = Json::array();
  for (auto& c : node.components()) {
    std::string t = c->DebugText();
    if (!t.empty()) texts.push_back(t);
  }
  if (!texts.empty()) j["text"] = texts;
  if (node.childCount() > 0) {
    Json children = Json::array();
    for (auto& child : node.children()) children.push_back(NodeJson(*child));
    j["children"] = children;
  }
  return j;
}

// Skips the root itself, which must not be null. Starting from an array makes an empty tree []
// instead of null.
Json ChildrenJson(const Node* root) {
  Json list = Json::array();
  for (auto& child : root->children()) list.push_back(NodeJson(*child));
  return list;
}

Json StoreJson() {
  auto& store = KeyValueStore::Current();
  Json j = Json::object();
  for (auto& key : store.Keys()) {
    // The stored kind picks the getter, so the integer 3 is written as 3 and the string 3 as "3".
    switch (store.KindOf(key)) {
      case KeyValueStore::Kind::Int: j[key] = store.GetInt(key); break;
      case KeyValueStore::Kind::Float: j[key] = store.GetFloat(key); break;
      case KeyValueStore::Kind::String: j[key] = store.GetString(key); break;
    }
  }
  return j;
}

}  // namespace

std::string DumpSceneTreeJson() { return ChildrenJson(SceneManager::SceneRoot()).dump(1); }

std::string DumpStoreJson() { return StoreJson().dump(1); }

std::string DumpStateJson() {
  Json j;
  j["scene"] = SceneManager::ActiveSceneName();
  j["tree"] = ChildrenJson(SceneManager::SceneRoot());
  j["persistent"] = ChildrenJson(SceneManager::PersistentRoot());
  j["store"] = StoreJson();
  // Stored texts may hold anything; never let a bad byte abort the dump.
  return j.dump(1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
