/*
 * Finds timers by a 32-bit code made from a text or from the object itself. The WaitFor overloads
 * all end in the one taking a code, which gives a matching timer a new countdown or adds a new
 * component. The components on the object are the only record of its timers, so each lookup walks
 * through them.
 */
#include "helpers/wait_for_class_extension_method.h"

#include <memory>

#include "engine/log.h"

WaitForClass* WaitForClassExtensionMethod::WaitFor(engine::Node* obj, std::string_view code, float wait,
                                                   Action action) {
  return WaitFor(obj, GenerateCode(code), wait, std::move(action));
}

WaitForClass* WaitForClassExtensionMethod::WaitFor(engine::Node* obj, float wait, Action action) {
  return WaitFor(obj, GenerateCode(obj), wait, std::move(action));
}

// A second call with the same code replaces the first action as well as the time: with 5 seconds
// asked for, then 5 again after 3, only the second action runs, about 8 seconds after the first
// call.
WaitForClass* WaitForClassExtensionMethod::WaitFor(engine::Node* obj, int32_t code, float wait, Action action) {
  if (!obj) {
    engine::Log::Error("WaitFor needs an object to put its timer on");
    return nullptr;
  }
  if (WaitForClass* existing = GetWaitClassWithCode(obj, code)) {
    Restart(existing, wait, std::move(action));
    return existing;
  }
  return Add(obj, code, wait, std::move(action));
}

IWait* WaitForClassExtensionMethod::GetIWait(engine::Node* obj, std::string_view code) {
  return GetWaitClassWithCode(obj, GenerateCode(code));
}

IWait* WaitForClassExtensionMethod::GetIWait(engine::Node* obj) { return GetWaitClassWithCode(obj, GenerateCode(obj)); }

// Does not look for the code first, so a direct call can add a second timer with the same code,
// which lookups will not reach while the first exists.
WaitForClass* WaitForClassExtensionMethod::Add(engine::Node* obj, int32_t code, float wait, Action action) {
  if (!obj) return nullptr;
  auto* waitClass = obj->AddComponent<WaitForClass>();
  waitClass->SetCode(code);
  waitClass->wait = std::make_shared<WaitForClass::TimedWait>(wait, std::move(action));
  waitClass->started = true;
  return waitClass;
}

void WaitForClassExtensionMethod::Restart(WaitForClass* waitClass, float wait, Action action) {
  if (!waitClass) return;
  // A new countdown instead of a reset one, so this may be called from the old one's onFinish:
  // WaitForClass::Update holds the old one until its step ends.
  waitClass->wait = std::make_shared<WaitForClass::TimedWait>(wait, std::move(action));
  waitClass->started = true;
}

WaitForClass* WaitForClassExtensionMethod::GetWaitClassWithCode(engine::Node* obj, int32_t code) {
  if (!obj) return nullptr;
  for (WaitForClass* waitClass : obj->GetComponents<WaitForClass>())
    if (waitClass->Code() == code) return waitClass;
  return nullptr;
}

int32_t WaitForClassExtensionMethod::GenerateCode(std::string_view code) {
  // FNV-1a, 32 bits.
  uint32_t hash = 2166136261u;
  // Taken as unsigned char so that bytes above 127 are not sign-extended before the xor.
  for (unsigned char c : code) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

int32_t WaitForClassExtensionMethod::GenerateCode(const engine::Node* obj) {
  if (!obj) return -1;
  auto id = static_cast<uint64_t>(obj->InstanceId());
  // Folds the upper half into the lower so both count: id 0x100000002 gives 2 ^ 1 = 3, while an id
  // below 2^32 keeps its bits.
  return static_cast<int32_t>(static_cast<uint32_t>(id ^ (id >> 32)));
}
