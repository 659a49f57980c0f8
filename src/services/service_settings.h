#pragma once
// Addresses the services use, as settings of this install rather than text in
// the sources: the remote configuration's address, the analytics collector,
// the store page of the rating prompt and the two consent links.
//
// Each is read, first found wins, from the environment variable of its name,
// then the member of that name in "services.json" in the player's data
// folder, then the shipped asset "service_settings.json". Empty means "not
// set": no fetch, no upload, a link that opens nothing. Addresses may carry
// keys, so they are never logged.
#include <string>
#include <string_view>

class ServiceSettings {
 public:
  static constexpr std::string_view REMOTE_CONFIG_URL = "NONOGRAM_REMOTE_CONFIG_URL";
  static constexpr std::string_view ANALYTICS_URL = "NONOGRAM_ANALYTICS_URL";
  static constexpr std::string_view STORE_PAGE_URL = "NONOGRAM_STORE_PAGE_URL";
  static constexpr std::string_view TERMS_URL = "NONOGRAM_TERMS_URL";
  static constexpr std::string_view PRIVACY_URL = "NONOGRAM_PRIVACY_URL";
  // The data protection region, when the device's locale should not decide.
  static constexpr std::string_view REGION = "NONOGRAM_REGION";

  static constexpr std::string_view DATA_FILE = "services.json";
  static constexpr std::string_view SHIPPED_ASSET = "service_settings.json";

  static std::string Get(std::string_view name);
  // Forget what was read (tests, a changed data folder).
  static void Reload();
};
