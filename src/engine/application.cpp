/*
 * Holds the application's notifications and passes system requests to the platform object, with
 * fallbacks while none is set. Each event is built on first use, so subscribing works at any point
 * of startup.
 */
#include "engine/application.h"

#include "engine/log.h"

namespace engine {

Event<bool>& Application::onApplicationPause() {
  static Event<bool> e;
  return e;
}
Event<>& Application::onBackPressed() {
  static Event<> e;
  return e;
}
Event<>& Application::onQuit() {
  static Event<> e;
  return e;
}

bool Application::OpenURL(const std::string& url) {
  // Only web addresses: a URL comes from content and must not start programs.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("mailto:", 0) != 0) {
    Log::Warning("Refusing to open a non-web address: " + url);
    return false;
  }
  if (!platformImpl_) {
    Log::Info("Open URL: " + url);
    return false;
  }
  return platformImpl_->OpenURL(url);
}

std::string Application::SystemLocale() { return platformImpl_ ? platformImpl_->Locale() : std::string(); }

void Application::SetPaused(bool paused) {
  if (paused_ == paused) return;
  // Set before the event, so handlers that ask isPaused see the new state.
  paused_ = paused;
  onApplicationPause().Raise(paused);
}

// Platform, data path and event subscribers stay as they are.
void Application::ResetForTests() {
  targetFrameRate_ = -1;
  paused_ = false;
  quitRequested_ = false;
}

}  // namespace engine
