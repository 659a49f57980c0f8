#pragma once
// Opens a web address in the system's browser, for the links of the
// settings and consent screens. Addresses come from settings outside the
// code, so only a plain http or https address with no spaces or control
// characters is handed on; anything else opens nothing and is logged
// (without the address, which may carry keys).
#include <string_view>

class ExternalLink {
 public:
  ExternalLink() = delete;

  static bool IsSafeAddress(std::string_view address);
  // True when the browser was asked to open it.
  static bool Open(std::string_view address, std::string_view what);
};
