// The manifest of a pack from outside: a good one, and one refusal per kind
// of fault, each with nothing half read.
#include <gtest/gtest.h>

#include "events/event_pack_manifest.h"

namespace {

// The defaults make a valid manifest, and a test swaps one part to plant one fault. eventFields
// must have no comma at its ends, extraEvent must begin with one, and an empty level gives an
// empty list.
std::string Manifest(const std::string& eventFields = R"("eventIcon":"w/icon.png")",
                     const std::string& level = R"({"level":"w/l0.png","highRes":"w/h0.png"})",
                     const std::string& extraEvent = "") {
  return R"({"format":1,"events":[{"eventId":1,"eventName":"event-winter","startDate":"2026-12-01 00:00",)"
         R"("endDate":"2027-01-06 00:00",)" +
         eventFields + R"(,"eventStages":[{"coverImage":"w/cover.png","levels":[)" + level + "]}]}" + extraEvent +
         "]}";
}

TEST(EventPackManifest, GoodManifestGivesEveryField) {
  auto r = ParseEventPackManifest(Manifest());
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(r.manifest->events.size(), 1u);
  const auto& e = r.manifest->events[0];
  EXPECT_EQ(e.eventId, 1);
  EXPECT_EQ(e.eventName, "event-winter");
  // Date takes day, month, year, the reverse of the order in the text.
  EXPECT_EQ(e.startDate, Date(1, 12, 2026));
  EXPECT_EQ(e.endDate, Date(6, 1, 2027));
  // The manifest text has no price, so this is the value used when the field is left out.
  EXPECT_EQ(e.price, 1500);
  ASSERT_EQ(e.eventStages.size(), 1u);
  EXPECT_EQ(e.eventStages[0].levels[0].highRes, "w/h0.png");
  // The order is the icon, then the stage's cover, then the level picture followed by its high
  // resolution one.
  EXPECT_EQ(r.manifest->Keys(), (std::vector<std::string>{"w/icon.png", "w/cover.png", "w/l0.png", "w/h0.png"}));
}

TEST(EventPackManifest, FaultsAreRefusedWithAReason) {
  // Valid apart from its id, which repeats the 1 of the event in Manifest. The leading comma joins
  // it to that event.
  const std::string dup = R"(,{"eventId":1,"eventName":"event-b","startDate":"2026-01-01 00:00",)"
                          R"("endDate":"2026-01-02 00:00","eventIcon":"b.png","eventStages":[{"coverImage":"c.png",)"
                          R"("levels":[{"level":"l.png","highRes":"h.png"}]}]})";
  std::string manyLevels;
  // Builds 37 levels, more than a stage may have; the first has no comma before it.
  for (int i = 0; i < 37; ++i) manyLevels += std::string(i ? "," : "") + R"({"level":"l.png","highRes":"h.png"})";
  // In the backslash case JSON turns each pair into one, so the key checked is w\..\icon.png. The
  // id 9999999999 is a proper number but does not fit in 32 bits.
  const std::pair<std::string, std::string> cases[] = {
      {"not JSON", "{"},
      {"a list", "[]"},
      {"wrong format", R"({"format":2,"events":[]})"},
      {"key leaving the folder", Manifest(R"("eventIcon":"../../prefs.db")")},
      {"absolute key", Manifest(R"("eventIcon":"/etc/passwd.png")")},
      {"dot part", Manifest(R"("eventIcon":"w/./icon.png")")},
      {"backslash", Manifest(R"("eventIcon":"w\\..\\icon.png")")},
      {"not a png", Manifest(R"("eventIcon":"w/icon.svg")")},
      {"hidden file", Manifest(R"("eventIcon":".icon.png")")},
      {"id twice", Manifest(R"("eventIcon":"w/icon.png")", R"({"level":"l.png","highRes":"h.png"})", dup)},
      {"too many levels", Manifest(R"("eventIcon":"w/icon.png")", manyLevels)},
      {"no levels", Manifest(R"("eventIcon":"w/icon.png")", "")},
      {"level key not text", Manifest(R"("eventIcon":"w/icon.png")", R"({"level":3,"highRes":"h.png"})")},
      {"price out of range", Manifest(R"("eventIcon":"w/icon.png","price":-5)")},
      {"id not a number", R"({"format":1,"events":[{"eventId":"1"}]})"},
      {"id too large", R"({"format":1,"events":[{"eventId":9999999999}]})"},
  };
  for (const auto& [what, text] : cases) {
    auto r = ParseEventPackManifest(text);
    EXPECT_FALSE(r) << what;
    // An empty error would leave the log without a reason for the refusal.
    EXPECT_FALSE(r.error.empty()) << what;
  }
}

TEST(EventPackManifest, DatesMustExistAndBeInOrder) {
  // Puts the two dates into an otherwise valid manifest, so the dates alone decide the result.
  auto with = [](const std::string& start, const std::string& end) {
    return R"({"format":1,"events":[{"eventId":1,"eventName":"e","startDate":")" + start + R"(","endDate":")" + end +
           R"(","eventIcon":"i.png","eventStages":[{"coverImage":"c.png","levels":[{"level":"l.png","highRes":"h.png"}]}]}]})";
  };
  // 2028 is a leap year, so 29 February exists; the first refused pair uses the same day in 2027,
  // when it does not.
  EXPECT_TRUE(ParseEventPackManifest(with("2028-02-29 10:30", "2028-03-01 00:00")));
  // The other pairs fail by an hour of 24, a missing time, an end one minute before the start, and
  // a month of 13.
  for (auto [start, end] : {std::pair{"2027-02-29 00:00", "2027-03-01 00:00"}, std::pair{"2026-12-01 24:00", "2026-12-02 00:00"},
                            std::pair{"2026-12-01", "2026-12-02 00:00"}, std::pair{"2026-12-02 00:00", "2026-12-01 23:59"},
                            std::pair{"2026-13-01 00:00", "2027-01-01 00:00"}})
    EXPECT_FALSE(ParseEventPackManifest(with(start, end))) << start << " " << end;
}

TEST(EventPackManifest, PlainKeys) {
  for (const char* good : {"a.png", "winter/stage-1/level_01.png", "A9.png"}) EXPECT_TRUE(IsPlainRelativeKey(good)) << good;
  // A parent step is refused in the middle too, although a/../b.png would stay inside the folder.
  // Empty parts, a trailing slash, spaces, colons and letters outside ASCII are refused as well.
  for (const char* bad : {"", "/a.png", "a//b.png", "../a.png", "a/../b.png", "a/.", "a b.png", "a\\b.png", "a/", "é.png",
                          "C:x.png"})
    EXPECT_FALSE(IsPlainRelativeKey(bad)) << bad;
  // The characters are fine here, so it is the length of 129 that is refused.
  EXPECT_FALSE(IsPlainRelativeKey(std::string(129, 'a')));
}

}  // namespace
