// The events pack manifest: JSON from a file host, so any text at all.
//
// Checked: an accepted manifest keeps every limit the loader relies on (counts,
// ids once each, an end not before the start, plain relative .png keys), and
// written back as JSON it parses to the same manifest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "events/event_pack_manifest.h"
#include "fuzz_check.h"

namespace {

using Json = nlohmann::json;

// Pads each part, as in "2021-03-05 09:07". Anything finer than a minute is dropped, so the round
// trip holds only if accepted dates carry no more than that.
std::string DateText(const Date& date) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", date.Y(), date.M(), date.D(), date.h(), date.m());
  return text;
}

// Rebuilds the JSON from the inside out: levels, then stages, then events. The key names must be
// those the parser reads, and a new manifest field has to be added both here and in SameManifest
// for the round trip to cover it. dump throws on text that is not valid UTF-8.
std::string Written(const EventPackManifest& manifest) {
  // An explicit array, so that a manifest without events is written as [] and not as null.
  Json events = Json::array();
  for (const auto& e : manifest.events) {
    Json stages = Json::array();
    for (const auto& s : e.eventStages) {
      Json levels = Json::array();
      // Pairs that each start with a string make the braces a JSON object, not a nested array.
      for (const auto& l : s.levels) levels.push_back({{"level", l.level}, {"highRes", l.highRes}});
      stages.push_back({{"coverImage", s.coverImage}, {"levels", levels}});
    }
    events.push_back({{"eventId", e.eventId},
                      {"eventName", e.eventName},
                      {"startDate", DateText(e.startDate)},
                      {"endDate", DateText(e.endDate)},
                      {"price", e.price},
                      {"hintsRewards", e.hintsRewards},
                      {"coinsRewards", e.coinsRewards},
                      {"eventIcon", e.eventIcon},
                      {"eventStages", stages}});
  }
  return Json{{"format", EventPackManifest::FORMAT}, {"events", events}}.dump();
}

// Compares by position, so the same events in another order count as different. Each list's size
// is compared before its items are indexed, which keeps the second manifest's indexes in range.
bool SameManifest(const EventPackManifest& a, const EventPackManifest& b) {
  if (a.events.size() != b.events.size()) return false;
  for (size_t i = 0; i < a.events.size(); ++i) {
    const auto &x = a.events[i], &y = b.events[i];
    if (x.eventId != y.eventId || x.eventName != y.eventName || !(x.startDate == y.startDate) ||
        !(x.endDate == y.endDate) || x.price != y.price || x.hintsRewards != y.hintsRewards ||
        x.coinsRewards != y.coinsRewards || x.eventIcon != y.eventIcon || x.eventStages.size() != y.eventStages.size())
      return false;
    for (size_t s = 0; s < x.eventStages.size(); ++s) {
      const auto &p = x.eventStages[s], &q = y.eventStages[s];
      if (p.coverImage != q.coverImage || p.levels.size() != q.levels.size()) return false;
      for (size_t l = 0; l < p.levels.size(); ++l)
        if (p.levels[l].level != q.levels[l].level || p.levels[l].highRes != q.levels[l].highRes) return false;
    }
  }
  return true;
}

// An empty event list passes, but each event needs at least one stage and each stage at least one
// level.
void CheckLimits(const EventPackManifest& manifest) {
  fuzz::Check(manifest.events.size() <= EventPackLimits::MAX_EVENTS, "too many events");
  std::set<int32_t> ids;
  for (const auto& e : manifest.events) {
    // insert reports false in second when the id is already in the set.
    fuzz::Check(ids.insert(e.eventId).second, "an event id twice");
    // Uses only the less-than operator, so an event that ends at the moment it starts passes.
    fuzz::Check(!(e.endDate < e.startDate), "an event ends before it starts");
    fuzz::Check(!e.eventName.empty() && e.eventName.size() <= EventPackLimits::MAX_NAME_LENGTH, "a bad event name");
    fuzz::Check(e.price >= 0 && e.hintsRewards >= 0 && e.coinsRewards >= 0, "a negative price or reward");
    fuzz::Check(!e.eventStages.empty() && e.eventStages.size() <= EventPackLimits::MAX_STAGES, "stage count");
    for (const auto& s : e.eventStages)
      fuzz::Check(!s.levels.empty() && s.levels.size() <= EventPackLimits::MAX_LEVELS_PER_STAGE, "level count");
  }
  const auto keys = manifest.Keys();
  fuzz::Check(keys.size() <= EventPackLimits::MAX_FILES, "too many files");
  for (const std::string& key : keys) {
    // Both tests are needed: "../a.png" has the right ending too. The ending is case-sensitive, so
    // "a.PNG" fails.
    fuzz::Check(IsPlainRelativeKey(key), "a key that can leave the pack folder", key);
    fuzz::Check(key.ends_with(".png"), "a key that is not a picture", key);
  }
}

}  // namespace

// The input is a view of size bytes with no terminating zero, and it may be empty. Refused text is
// a normal outcome and ends the run early; accepted text goes through the limits and then the
// round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const EventPackManifestResult parsed = ParseEventPackManifest(text);
  // Either a manifest with an empty error or no manifest with an error text; the other two
  // combinations fail.
  fuzz::Check(parsed.manifest.has_value() == parsed.error.empty(), "a result both refused and accepted");
  if (!parsed) return 0;
  CheckLimits(*parsed.manifest);
  const std::string written = Written(*parsed.manifest);
  const EventPackManifestResult again = ParseEventPackManifest(written);
  // Must come before the comparison, which dereferences again.manifest. The parsed values are
  // compared, not the texts, because spacing and key order in the input may differ from what
  // Written produces.
  fuzz::Check(again.manifest.has_value(), "the written manifest is refused", again.error);
  fuzz::Check(SameManifest(*again.manifest, *parsed.manifest), "the written manifest parses differently", written);
  return 0;
}
