/*
 * Destroys the whole node, not just this component; without a node nothing happens.
 */
#include "ui/object_destroyer.h"

#include "engine/node.h"

void ObjectDestroyer::Destroy() {
  if (node()) engine::Node::Destroy(node());
}
