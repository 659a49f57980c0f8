/*
 * Destroys the component's whole node on enable outside development builds.
 */
#include "helpers/debug_object.h"

#include "engine/application.h"
#include "engine/node.h"

void DebugObject::OnEnable() {
  if (!engine::Application::isDevelopmentBuild()) engine::Node::Destroy(node());
}
