/*
 * Checks the text of an address before passing it on to be opened; refusals are logged by purpose,
 * without the address.
 */
#include "ui/external_link.h"

#include <string>

#include "engine/application.h"
#include "helpers/game_debug.h"

bool ExternalLink::IsSafeAddress(std::string_view address) {
  const bool http = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
  if (!http) return false;
  const size_t host = address.find("//") + 2;
  if (host >= address.size() || address[host] == '/') return false;
  // Unsigned, so bytes above 0x7f are not taken for negative values below 0x20.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  return true;
}

bool ExternalLink::Open(std::string_view address, std::string_view what) {
  if (address.empty()) {
    GameDebug::LogWarning("No address is set for the " + std::string(what));
    return false;
  }
  if (!IsSafeAddress(address)) {
    GameDebug::LogWarning("The address of the " + std::string(what) + " is not a web address; not opened");
    return false;
  }
  return engine::Application::OpenURL(std::string(address));
}
