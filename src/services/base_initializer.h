#pragma once
// What every outside service's start-up reports: its status, an event with
// the success flag, and the common log line.
#include <string>
#include <string_view>

#include "engine/event.h"

struct InitializationStatus {
  bool initialized = false;
  bool done = false;
  std::string error;

  InitializationStatus() = default;
  InitializationStatus(bool success, std::string errorMessage);
};

class BaseInitializer {
 public:
  virtual ~BaseInitializer() = default;

  InitializationStatus initializationStatus;
  // Raised with the success flag when the start-up reports.
  engine::Event<bool> OnInitialized;

  virtual void Init() {}
  // The common report: status, callback, then "SDKS: Initialized <name>" or
  // the error line "SDKS: Failed to initialize <name>: <error>".
  void InitializedSDK(std::string_view name, bool success, std::string_view errorMessage = {});
};
