#pragma once
// The one persistent node that run-long helper components live on (deferred
// calls, auto-created managers). Made on first use, survives scene loads and
// is made again if something destroyed it.
#include "engine/node.h"

class HelperObject {
 public:
  static constexpr const char* NAME = "HelperObject";
  static engine::Node* MainObject();

 private:
  static inline engine::Ref<engine::Node> mainObject;
};
