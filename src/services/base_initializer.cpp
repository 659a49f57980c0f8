/*
 * Turns the outcome of a service's start-up into a stored status, an event and a log line, in that
 * order.
 */
#include "services/base_initializer.h"

#include <utility>

#include "engine/log.h"

InitializationStatus::InitializationStatus(bool success, std::string errorMessage)
    : initialized(success), done(true), error(std::move(errorMessage)) {}

void BaseInitializer::InitializedSDK(std::string_view name, bool success, std::string_view errorMessage) {
  std::string error(errorMessage);
  if (!success && error.empty()) error = "Unknown error";
  if (success) error.clear();
  // Stored before the event is raised, so handlers can already read the status and its error text.
  initializationStatus = InitializationStatus(success, error);
  OnInitialized.Raise(success);
  if (success)
    engine::Log::Info("SDKS: Initialized " + std::string(name));
  else
    engine::Log::Error("SDKS: Failed to initialize " + std::string(name) + ": " + error);
}
