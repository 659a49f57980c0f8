/*
 * Forwards the named and per-object timer calls to WaitForClassExtensionMethod, where codes are
 * made and timers are found or added. The two adding calls attach a fresh component each time
 * instead, without looking for an existing one, and give it the countdown or condition the caller
 * built.
 */
#include "helpers/wait_for_class_extension.h"

#include "helpers/wait_for_class_extension_method.h"

WaitForClass* WaitForClassExtension::WaitFor(engine::Node* obj, std::string_view code, float wait, Action action) {
  return WaitForClassExtensionMethod::WaitFor(obj, code, wait, std::move(action));
}

WaitForClass* WaitForClassExtension::WaitFor(engine::Node* obj, float wait, Action action) {
  return WaitForClassExtensionMethod::WaitFor(obj, wait, std::move(action));
}

IWait* WaitForClassExtension::GetWaitForClass(engine::Node* obj, std::string_view code) {
  return WaitForClassExtensionMethod::GetIWait(obj, code);
}

IWait* WaitForClassExtension::GetWaitForClass(engine::Node* obj) { return WaitForClassExtensionMethod::GetIWait(obj); }

// The timer stays idle until the caller calls Begin, because its Update steps only a started one.
WaitForClass* WaitForClassExtension::AddWaitClass(engine::Node* obj, std::shared_ptr<WaitForClass::TimedWait> wait) {
  if (!obj) return nullptr;
  auto* waitClass = obj->AddComponent<WaitForClass>();
  waitClass->wait = std::move(wait);
  return waitClass;
}

// Needs no start call, unlike the timer: a While built with a test is already running.
WaitWhileClass* WaitForClassExtension::AddWaitWhileClass(engine::Node* obj,
                                                          std::shared_ptr<WaitWhileClass::While> waitWhile) {
  if (!obj) return nullptr;
  auto* waitWhileClass = obj->AddComponent<WaitWhileClass>();
  waitWhileClass->waitWhile = std::move(waitWhile);
  return waitWhileClass;
}
