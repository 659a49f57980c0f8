/*
 * Stores the player's answer to the consent question, opens the two legal pages and works out
 * whether the region is on the GDPR list. The answer lives in the key-value store, so the static
 * queries need no screen. The region comes from a setting or else from the system locale, and is
 * put in upper case before it is compared.
 */
#include "services/consent_screen.h"

#include <array>

#include "engine/application.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "services/service_settings.h"

namespace {

constexpr std::array<std::string_view, 27> GDPR_REGIONS = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
    "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE"};

// Changes only a to z, so the result does not depend on the process locale.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

void ConsentScreen::OnClick_Accept() {
  // Stored before the event is raised, so a listener that calls HasConsent sees the new answer.
  SetHasConsent(true);
  OnGivenConsent.Raise(true);
}

void ConsentScreen::OnClick_Reject() {
  SetHasConsent(false);
  OnGivenConsent.Raise(false);
}

void ConsentScreen::Open(const std::string& url, std::string_view what) {
  if (url.empty()) {
    engine::Log::Warning("No address set for the " + std::string(what) + " page");
    return;
  }
  // OpenURL opens only web addresses.
  engine::Log::Info("Opening the " + std::string(what) + " page");
  engine::Application::OpenURL(url);
}

void ConsentScreen::OnClick_TermsAndService() { Open(TermsAndServiceLink, "terms of service"); }
void ConsentScreen::OnClick_PrivacyPolicy() { Open(PrivacyPolicyLink, "privacy policy"); }

// A refusal is stored as 0, so it counts as asked too.
bool ConsentScreen::AskedForConsent() { return engine::KeyValueStore::Current().HasKey(CONSENT_PREF_KEY); }

bool ConsentScreen::HasConsent() {
  auto& store = engine::KeyValueStore::Current();
  return store.HasKey(CONSENT_PREF_KEY) && store.GetInt(CONSENT_PREF_KEY) == 1;
}

void ConsentScreen::SetHasConsent(bool consent) {
  engine::KeyValueStore::Current().SetInt(CONSENT_PREF_KEY, consent ? 1 : 0);
}

std::string ConsentScreen::RegionOfLocale(std::string_view locale) {
  // "pt_PT.UTF-8@euro" -> "pt_PT"; then the part after the language.
  locale = locale.substr(0, locale.find_first_of(".@"));
  const size_t cut = locale.find_first_of("-_");
  // A locale such as "C" has no separator and so no region.
  if (cut == std::string_view::npos) return {};
  std::string_view rest = locale.substr(cut + 1);
  // "zh-Hans-CN": the region is the last part of two letters or three digits.
  while (true) {
    const size_t next = rest.find_first_of("-_");
    std::string_view part = rest.substr(0, next);
    // In "zh-Hans-CN", "Hans" has four letters and is passed over, then "CN" fits; "es-419" gives
    // "419".
    if (part.size() == 2 || (part.size() == 3 && part.find_first_not_of("0123456789") == std::string_view::npos))
      return Upper(part);
    if (next == std::string_view::npos) return {};
    rest = rest.substr(next + 1);
  }
}

std::string ConsentScreen::Region() {
  // The setting wins and is not checked for form, only put in upper case.
  if (std::string region = ServiceSettings::Get(ServiceSettings::REGION); !region.empty()) return Upper(region);
  return RegionOfLocale(engine::Application::SystemLocale());
}

bool ConsentScreen::IsGDPRRegion(std::string_view region) {
  const std::string code = Upper(region);
  for (std::string_view r : GDPR_REGIONS)
    if (r == code) return true;
  return false;
}

bool ConsentScreen::DoesGDPRApplies() {
  // Read once, so the logged region is the one that is tested. An empty region matches no entry
  // and gives false.
  const std::string region = Region();
  engine::Log::Info("My Region : " + region);
  return IsGDPRRegion(region);
}
