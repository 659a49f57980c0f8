#include "helpers/helper_object.h"

engine::Node* HelperObject::MainObject() {
  engine::Node* node = mainObject.Get();
  // A node waiting for its end-of-frame destruction is as good as gone.
  if (!node || node->IsBeingDestroyed()) {
    node = engine::Node::Create(NAME);
    engine::Node::DontDestroyOnLoad(node);
    mainObject = node;
  }
  return node;
}
