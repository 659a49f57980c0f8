/*
 * Turns manifest text into a fully checked structure or one reason for refusing it. Small readers
 * fetch one member of a JSON object and throw `Refused` when it is missing, of the wrong kind or
 * out of range, with the event, stage or level in the message. `Parse` calls them from the top
 * down and returns only after the last entry has passed. The public function catches what they
 * throw, so its caller gets either a manifest or an error text.
 */
#include "events/event_pack_manifest.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "helpers/game_clock.h"

namespace {

using Json = nlohmann::json;

// Not derived from std::exception, so a refusal can be told apart from an error raised by the JSON
// library.
struct Refused {
  std::string why;
};

bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

// The returned reference points into the parsed document and is valid only while that lives.
const Json& Member(const Json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) throw Refused{where + ": no \"" + name + "\""};
  return *it;
}

// The fallback stands in for an absent member only; null, a text or 3.0 is refused. `min` and
// `max` must fit in 32 bits, since the result is cast down.
int32_t Int(const Json& object, const char* name, const std::string& where, std::optional<int32_t> fallback,
            int64_t min, int64_t max) {
  auto it = object.find(name);
  if (it == object.end()) {
    if (fallback) return *fallback;
    throw Refused{where + ": no \"" + name + "\""};
  }
  if (!it->is_number_integer()) throw Refused{where + ": \"" + name + "\" is not a whole number"};
  // An unsigned value above `max` becomes `max` + 1 before the signed read can wrap it. As an
  // event id, 18446744073709551615 would otherwise read as -1 and be accepted; here it becomes
  // 2147483648 and fails the range test.
  const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(max)
                        ? max + 1
                        : it->get<int64_t>();
  if (v < min || v > max) throw Refused{where + ": \"" + name + "\" is out of range"};
  return static_cast<int32_t>(v);
}

std::string Key(const Json& object, const char* name, const std::string& where) {
  const Json& v = Member(object, name, where);
  if (!v.is_string()) throw Refused{where + ": \"" + name + "\" is not a text"};
  const std::string key = v.get<std::string>();
  if (!IsPlainRelativeKey(key)) throw Refused{where + ": \"" + name + "\" is not a plain relative file name"};
  // The length test comes first because `size() - 4` would wrap on a shorter key. Case matters:
  // "a.PNG" is refused.
  if (key.size() < 5 || key.compare(key.size() - 4, 4, ".png") != 0)
    throw Refused{where + ": \"" + name + "\" is not a .png file"};
  return key;
}

// "2026-12-24 00:00": a day that exists and a time of day.
Date ParseDate(const Json& object, const char* name, const std::string& where) {
  const Json& v = Member(object, name, where);
  // Anything but a text becomes an empty string and fails the length test, which also makes the
  // fixed indexes below valid.
  const std::string text = v.is_string() ? v.get<std::string>() : std::string();
  if (text.size() != 16 || text[10] != ' ' || text[13] != ':') throw Refused{where + ": \"" + name + "\" is not a date"};
  const auto day = GameClock::ParseDate(std::string_view(text).substr(0, 10));
  // Two digits as a number, or -1, which the range tests below refuse.
  auto digits = [&](size_t at) {
    if (text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9') return -1;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
  };
  const int hour = digits(11), minute = digits(14);
  if (!day || hour < 0 || hour > 23 || minute < 0 || minute > 59)
    throw Refused{where + ": \"" + name + "\" is not a date"};
  // The order is day, month, year: "2026-12-24 00:00" gives 24, 12, 2026.
  Date date(static_cast<int>(static_cast<unsigned>(day->day())), static_cast<int>(static_cast<unsigned>(day->month())),
            static_cast<int>(day->year()));
  date.SetHour(hour);
  date.SetMinute(minute);
  return date;
}

const Json& Array(const Json& object, const char* name, const std::string& where, size_t min, size_t max) {
  const Json& v = Member(object, name, where);
  if (!v.is_array()) throw Refused{where + ": \"" + name + "\" is not a list"};
  if (v.size() < min || v.size() > max) throw Refused{where + ": \"" + name + "\" has too few or too many entries"};
  return v;
}

EventPackManifest Parse(std::string_view text) {
  // Comes before parsing, so an oversized text costs no parsing work.
  if (text.size() > EventPackLimits::MAX_MANIFEST_BYTES) throw Refused{"the manifest is too large"};
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) throw Refused{"the manifest is not JSON"};
  if (!root.is_object()) throw Refused{"the manifest is not an object"};
  if (Int(root, "format", "manifest", std::nullopt, 0, 1000) != EventPackManifest::FORMAT)
    throw Refused{"the manifest's format is not " + std::to_string(EventPackManifest::FORMAT)};
  const Json& events = Array(root, "events", "manifest", 0, EventPackLimits::MAX_EVENTS);

  EventPackManifest out;
  std::set<int32_t> ids;
  size_t files = 0;
  for (size_t e = 0; e < events.size(); ++e) {
    const Json& ev = events[e];
    // Messages name the event by position until its id has been read, then by id.
    std::string where = "event " + std::to_string(e);
    if (!ev.is_object()) throw Refused{where + " is not an object"};
    EventPackManifest::Event event;
    event.eventId = Int(ev, "eventId", where, std::nullopt, std::numeric_limits<int32_t>::min(),
                        std::numeric_limits<int32_t>::max());
    where = "event " + std::to_string(event.eventId);
    if (!ids.insert(event.eventId).second) throw Refused{where + ": the id is used twice"};
    const Json& name = Member(ev, "eventName", where);
    if (!name.is_string()) throw Refused{where + ": \"eventName\" is not a text"};
    event.eventName = name.get<std::string>();
    if (event.eventName.empty() || event.eventName.size() > EventPackLimits::MAX_NAME_LENGTH ||
        !std::all_of(event.eventName.begin(), event.eventName.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; }))
      throw Refused{where + ": \"eventName\" is not a text id"};
    event.startDate = ParseDate(ev, "startDate", where);
    event.endDate = ParseDate(ev, "endDate", where);
    if (event.endDate < event.startDate) throw Refused{where + ": it ends before it starts"};
    event.price = Int(ev, "price", where, 1500, 0, 1'000'000'000);
    event.hintsRewards = Int(ev, "hintsRewards", where, 3, 0, 1'000'000'000);
    event.coinsRewards = Int(ev, "coinsRewards", where, 1500, 0, 1'000'000'000);
    event.eventIcon = Key(ev, "eventIcon", where);
    const Json& stages = Array(ev, "eventStages", where, 1, EventPackLimits::MAX_STAGES);
    files += 1;
    for (size_t s = 0; s < stages.size(); ++s) {
      const std::string at = where + " stage " + std::to_string(s);
      if (!stages[s].is_object()) throw Refused{at + " is not an object"};
      EventPackManifest::Stage stage;
      stage.coverImage = Key(stages[s], "coverImage", at);
      const Json& levels = Array(stages[s], "levels", at, 1, EventPackLimits::MAX_LEVELS_PER_STAGE);
      for (size_t l = 0; l < levels.size(); ++l) {
        const std::string lat = at + " level " + std::to_string(l);
        if (!levels[l].is_object()) throw Refused{lat + " is not an object"};
        stage.levels.push_back({Key(levels[l], "level", lat), Key(levels[l], "highRes", lat)});
      }
      // Counts names, not distinct files: a cover and two pictures per level here, and one icon
      // per event above. A stage of 36 levels adds 73 and an event of 8 such stages 585, so the
      // fourth such event passes the limit of 2048. A picture named twice counts twice, unlike in
      // `Keys`.
      files += 1 + 2 * levels.size();
      if (files > EventPackLimits::MAX_FILES) throw Refused{"the manifest names too many files"};
      event.eventStages.push_back(std::move(stage));
    }
    out.events.push_back(std::move(event));
  }
  return out;
}

}  // namespace

bool IsPlainRelativeKey(std::string_view key) {
  if (key.empty() || key.size() > EventPackLimits::MAX_KEY_LENGTH) return false;
  size_t start = 0;
  // With `<=` the loop also sees the empty part after a trailing slash: "a/" runs again at start 2
  // and is refused, while "a/b" ends with start 4.
  while (start <= key.size()) {
    const size_t end = std::min(key.find('/', start), key.size());
    const std::string_view part = key.substr(start, end - start);
    // A leading dot also rules out "." and "..", and hidden files.
    if (part.empty() || part.front() == '.') return false;
    if (!std::all_of(part.begin(), part.end(), IsKeyChar)) return false;
    start = end + 1;
  }
  return true;
}

std::vector<std::string> EventPackManifest::Keys() const {
  std::vector<std::string> keys;
  // Only answers whether a key was met before; the vector keeps the order of first appearance.
  std::set<std::string> seen;
  auto add = [&](const std::string& k) {
    if (seen.insert(k).second) keys.push_back(k);
  };
  for (const auto& e : events) {
    add(e.eventIcon);
    for (const auto& s : e.eventStages) {
      add(s.coverImage);
      for (const auto& l : s.levels) {
        add(l.level);
        add(l.highRes);
      }
    }
  }
  return keys;
}

EventPackManifestResult ParseEventPackManifest(std::string_view json) {
  EventPackManifestResult result;
  try {
    // If `Parse` throws, the assignment never happens and `manifest` stays empty, so the result
    // tests as false.
    result.manifest = Parse(json);
  } catch (const Refused& refused) {
    result.error = refused.why;
  } catch (const std::exception& e) {
    // The JSON library's own type errors: the text is not what we expect.
    result.error = std::string("the manifest is malformed: ") + e.what();
  }
  return result;
}
