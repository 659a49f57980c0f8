#pragma once
// This install's id: 32 lower-case hexadecimal digits, made once at random
// and kept in the store. The attribution service reports it and the analytics
// collector's batches carry it.
#include <string>
#include <string_view>

#include "services/service_keys.h"

class InstallId {
 public:
  static constexpr std::string_view KEY = LocalSavedKeys::INSTALL_ID;

  // Made and stored on the first call; a stored id that is not of the form
  // above is replaced (logged).
  static std::string Get();
  static bool IsValid(const std::string& text);
};
