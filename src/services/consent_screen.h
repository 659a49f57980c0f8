#pragma once
// The consent panel: accept, decline, and the terms-of-service and privacy
// pages opened in the system's browser. The answer is stored as
// "ads-consent" (1 accepted, 0 declined, absent never asked) and handed to the
// ad network and the attribution service when they start.
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"

class ConsentScreen : public engine::Component {
 public:
  static constexpr std::string_view CONSENT_PREF_KEY = "ads-consent";

  // Addresses of the two pages (settings: ServiceSettings TERMS_URL and
  // PRIVACY_URL, set by the scene from them).
  std::string TermsAndServiceLink;
  std::string PrivacyPolicyLink;
  // Told the answer.
  engine::Event<bool> OnGivenConsent;

  void OnClick_Accept();
  void OnClick_Reject();
  void OnClick_TermsAndService();
  void OnClick_PrivacyPolicy();

  static bool AskedForConsent();
  static bool HasConsent();
  static void SetHasConsent(bool consent);
  // The device's region code: the setting NONOGRAM_REGION when set, else the
  // country of the preferred locale ("de-DE", "pt_PT.UTF-8"), else empty.
  static std::string Region();
  // Logs "My Region : " + region; whether it is one of the 27 regions of the
  // data-protection rule, without regard to letter case.
  static bool DoesGDPRApplies();
  static bool IsGDPRRegion(std::string_view region);
  // The region part of a locale text; empty when it has none.
  static std::string RegionOfLocale(std::string_view locale);

 private:
  static void Open(const std::string& url, std::string_view what);
};
