// The remote configuration fetched from a real HTTP server on the loopback
// interface: good values, the server down, a server too slow for the time
// limit, a reply that is no JSON object, values of the wrong type.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/main_thread_dispatcher.h"
#include "engine/net/http_client.h"
#include "services/services_fixture.h"
#include "support/http_test_server.h"

namespace {

using test_support::ClosedPort;
using test_support::HttpTestServer;

// Runs the manager against the real HTTP client. The address goes in through the environment, and
// the cache is a file in the fixture's folder that tests can write beforehand and compare
// afterwards.
class RemoteConfigHttpTest : public ServicesFixture {
 protected:
  void UseAddress(const std::string& url) {
    // The last argument lets a later case replace the address of an earlier one. The reload makes
    // the settings take up the new value.
    setenv("NONOGRAM_REMOTE_CONFIG_URL", url.c_str(), 1);
    ServiceSettings::Reload();
  }
  // Init, then the reply delivered as a frame would deliver it.
  void FetchAndDeliver() {
    // The order matters: the reply is handed to the main thread only when the request has ended,
    // so running the pending work before WaitIdle could find nothing to deliver.
    RemoteConfigManager::Init();
    engine::HttpClient::WaitIdle();
    engine::MainThreadDispatcher::RunPending();
  }
  // A missing file reads as an empty text, so a comparison fails instead of the test breaking off.
  std::string Cache() const {
    std::ifstream in(dir / "remote_config_cache.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Empty when the key is unknown or its value is no integer; comparing that with a number simply
  // fails the check.
  static std::optional<int64_t> Value(const char* key) { return RemoteConfigManager::GetValue(key).LongValue(); }
};

TEST_F(RemoteConfigHttpTest, GoodValuesAreLaidOverTheShippedOnesAndCached) {
  HttpTestServer server;
  server.server().Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"gallery_price": 250, "privacy_screen_enabled": false, "new_key": "x"})", "application/json");
  });
  server.Start();
  UseAddress(server.Url("/config.json"));
  RemoteConfigManager::Init();
  // This holds however fast the server answers, because the result is taken over only when the
  // pending main thread work runs.
  EXPECT_FALSE(RemoteConfigManager::ConfigLoaded()) << "the fetch runs off the main thread";
  engine::HttpClient::WaitIdle();
  engine::MainThreadDispatcher::RunPending();
  ASSERT_TRUE(RemoteConfigManager::ConfigLoaded());
  EXPECT_EQ(Value("gallery_price"), 250);
  EXPECT_EQ(Value("price_game_hard"), 300) << "shipped";
  EXPECT_EQ(RemoteConfigManager::GetValue("privacy_screen_enabled").BooleanValue(), false);
  // The cache holds the reply alone, not the merged values: price_game_hard is absent, while
  // new_key is kept although nothing shipped has it.
  EXPECT_EQ(Cache(), R"({"gallery_price":250,"privacy_screen_enabled":false,"new_key":"x"})");
}

TEST_F(RemoteConfigHttpTest, WithoutAUsableReplyTheCachedValuesStandIn) {
  // The handler waits at the gate, so its reply cannot come within the 0.3 s limit set below.
  HttpTestServer slow;
  slow.server().Get("/config.json", [&slow](const httplib::Request&, httplib::Response& res) {
    slow.WaitAtGate();
    res.set_content(R"({"gallery_price": 1})", "application/json");
  });
  slow.Start();
  HttpTestServer garbage;
  garbage.server().Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>not here</html>", "text/html");
  });
  // A list is valid JSON but no object, so this case gets past the parser and must be turned down
  // by its shape.
  garbage.server().Get("/list.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("[1, 2, 3]", "application/json");
  });
  garbage.server().Get("/missing.json", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
  garbage.Start();
  ClosedPort down;

  struct Case {
    const char* name;
    std::string url;
    const char* logged;
  } cases[] = {
      {"server down", down.Url("/config.json"), "Remote config fetch failed"},
      {"slower than the time limit", slow.Url("/config.json"), "Remote config fetch failed"},
      {"status 503", garbage.Url("/missing.json"), "Remote config fetch failed (HTTP status 503)"},
      {"no JSON", garbage.Url("/config.json"), "Remote config reply is not a JSON object"},
      {"a list", garbage.Url("/list.json"), "Remote config reply is not a JSON object"},
  };
  // The price of 260 differs from the shipped 200 and from the 1 of the slow server, so the value
  // read shows where it came from.
  const std::string cached = R"({"gallery_price":260})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A second Init does nothing, so each case needs the manager reset first. The time limit, the
    // cache file and the address must then be in place before the fetch starts.
    ResetServices();
    RemoteConfigManager::SetFetchTimeout(0.3);
    std::ofstream(dir / "remote_config_cache.json") << cached;
    UseAddress(c.url);
    engine::Log::Capture log;
    FetchAndDeliver();
    ASSERT_TRUE(RemoteConfigManager::ConfigLoaded()) << "announced whatever the outcome";
    EXPECT_EQ(Value("gallery_price"), 260);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged));
    EXPECT_EQ(Cache(), cached) << "kept as it was";
    // Failure messages may give the status or the reason, but not the address that was asked.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("127.0.0.1"), std::string::npos) << line.text;
  }
  // Lets the waiting handler finish; otherwise it would still be held when the server is taken
  // down at the end of the test.
  slow.OpenGate();
}

TEST_F(RemoteConfigHttpTest, ValuesOfTheWrongTypeKeepTheHeldValuesInOneLine) {
  HttpTestServer server;
  // One good value between two bad ones: a text where a number is held, and the number 1 where a
  // boolean is held. Only 350 is taken over.
  server.server().Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"gallery_price": "cheap", "price_game_hard": 350, "privacy_screen_enabled": 1})",
                    "application/json");
  });
  server.Start();
  UseAddress(server.Url("/config.json"));
  engine::Log::Capture log;
  FetchAndDeliver();
  EXPECT_EQ(Value("gallery_price"), 200) << "shipped";
  EXPECT_EQ(Value("price_game_hard"), 350);
  EXPECT_EQ(RemoteConfigManager::GetValue("privacy_screen_enabled").BooleanValue(), true) << "shipped";
  // Two keys are refused, yet there is one warning that names both.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("wrong type keep the held values: gallery_price, privacy_screen_enabled"));
}

TEST_F(RemoteConfigHttpTest, WithNoAddressTheLocalValuesLoadAtOnce) {
  RemoteConfigManager::Init();
  EXPECT_TRUE(RemoteConfigManager::ConfigLoaded());
  EXPECT_EQ(Value("gallery_price"), 200);
  // Without an address Init announces the local values before it returns, and no request is left
  // running.
  EXPECT_EQ(engine::HttpClient::InFlight(), 0);
}

}  // namespace
