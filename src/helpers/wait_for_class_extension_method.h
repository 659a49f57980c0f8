#pragma once
// Named timers on a scene object: WaitFor restarts the object's timer with
// that code, or adds one. Timers are never removed; a fired one stays, done,
// until the next WaitFor with its code.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/node.h"
#include "helpers/i_wait.h"
#include "helpers/wait_for_class.h"

class WaitForClassExtensionMethod {
 public:
  using Action = std::function<void()>;

  static WaitForClass* WaitFor(engine::Node* obj, std::string_view code, float wait, Action action);
  static WaitForClass* WaitFor(engine::Node* obj, float wait, Action action);
  static WaitForClass* WaitFor(engine::Node* obj, int32_t code, float wait, Action action);

  static IWait* GetIWait(engine::Node* obj, std::string_view code);
  static IWait* GetIWait(engine::Node* obj);

  static WaitForClass* Add(engine::Node* obj, int32_t code, float wait, Action action);
  // Drops the old countdown (fired or not) for a new one and starts it.
  static void Restart(WaitForClass* waitClass, float wait, Action action);
  // The first timer of obj with that code, in component order.
  static WaitForClass* GetWaitClassWithCode(engine::Node* obj, int32_t code);

  // Codes live only in memory, so any stable hash will do.
  static int32_t GenerateCode(std::string_view code);
  static int32_t GenerateCode(const engine::Node* obj);
};
