#pragma once
// Timer operations on a scene object: named or per-object countdowns, and
// adding timer or condition-wait components that the caller drives.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/node.h"
#include "helpers/i_wait.h"
#include "helpers/wait_for_class.h"
#include "helpers/wait_while_class.h"

class WaitForClassExtension {
 public:
  using Action = std::function<void()>;

  static WaitForClass* WaitFor(engine::Node* obj, std::string_view code, float wait, Action action);
  static WaitForClass* WaitFor(engine::Node* obj, float wait, Action action);

  static IWait* GetWaitForClass(engine::Node* obj, std::string_view code);
  static IWait* GetWaitForClass(engine::Node* obj);

  // A new timer holding `wait`: code -1, not started.
  static WaitForClass* AddWaitClass(engine::Node* obj, std::shared_ptr<WaitForClass::TimedWait> wait);
  static WaitWhileClass* AddWaitWhileClass(engine::Node* obj, std::shared_ptr<WaitWhileClass::While> waitWhile);
};
