/*
 * Numbers objects and keeps their liveness token.
 */
#include "engine/object.h"

namespace engine {

namespace {
int64_t g_nextInstanceId = 1;
}

Object::Object() : alive_(std::make_shared<Object*>(this)), instanceId_(g_nextInstanceId++) {}

// Token copies may outlive the object.
Object::~Object() { *alive_ = nullptr; }

}  // namespace engine
