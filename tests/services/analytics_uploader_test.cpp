// Analytics batches to a collector on the loopback interface: sent only with
// an address and the player's consent, kept on disk while the collector
// fails, bounded with the oldest dropped first, and sent after a restart.
#include "services/analytics_uploader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/main_thread_dispatcher.h"
#include "engine/net/http_client.h"
#include "services/analytics_manager.h"
#include "services/consent_screen.h"
#include "services/services_fixture.h"
#include "support/http_test_server.h"

namespace {

using Json = nlohmann::json;
using test_support::HttpTestServer;

// A collector that takes batches, or refuses them while `failing`.
class Collector {
 public:
  // The handler runs on a thread of the server, so it takes the mutex before it looks at `failing`
  // or adds a batch. A refused batch is not recorded: what Events() returns was answered with 204.
  Collector() {
    server.server().Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      if (failing) {
        res.status = 500;
        return;
      }
      batches.push_back(Json::parse(req.body));
      res.status = 204;
    });
    server.Start();
  }
  // Flattens the batches into "service:event" strings in order of arrival, so a test can compare
  // events without knowing how they were split into batches.
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const Json& batch : batches)
      for (const Json& e : batch.at("events")) out.push_back(e.at("service").get<std::string>() + ":" +
                                                            e.at("event").get<std::string>());
    return out;
  }
  HttpTestServer server;
  std::mutex mutex;
  bool failing = false;
  std::vector<Json> batches;
};

class AnalyticsUploaderTest : public ServicesFixture {
 protected:
  // The reload has to come after the variable is set, since the settings take the address from the
  // environment.
  void UseCollector(const std::string& url) {
    setenv("NONOGRAM_ANALYTICS_URL", url.c_str(), 1);
    ServiceSettings::Reload();
  }
  // Waits for the requests first and then runs what their completion posted to the main thread;
  // the other way round, an answer could arrive after the pending work had been run. A request
  // started by one of those callbacks is not waited for.
  static void Deliver() {
    engine::HttpClient::WaitIdle();
    engine::MainThreadDispatcher::RunPending();
  }
  static void Send(const std::string& name) {
    AnalyticsUploader::Enqueue(AnalyticsUploader::ANALYTICS, name, {{"Time", "3"}});
    Deliver();
  }
};

TEST_F(AnalyticsUploaderTest, EventsGoOnlyWithACollectorAndTheConsent) {
  Collector collector;
  struct Case {
    bool address;
    int consent;  // -1 never asked
    bool sent;
  } cases[] = {{false, 1, false}, {true, -1, false}, {true, 0, false}, {true, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.address) + " " + std::to_string(c.consent));
    // Each case starts with no stored answer. Otherwise the consent given in the first case could
    // still hold in the second, whose -1 means the player was never asked.
    engine::KeyValueStore::Current().DeleteAll();
    ResetServices();
    if (c.address) UseCollector(collector.server.Url("/collect"));
    if (c.consent >= 0) ConsentScreen::SetHasConsent(c.consent == 1);
    collector.batches.clear();
    Send("game_start");
    EXPECT_EQ(collector.Events().size(), c.sent ? 1u : 0u);
    // Zero in all four cases: an event without an address or consent is dropped rather than kept
    // for later, and a delivered one has left the queue.
    EXPECT_EQ(AnalyticsUploader::QueuedCount(), 0u);
    unsetenv("NONOGRAM_ANALYTICS_URL");
  }
}

TEST_F(AnalyticsUploaderTest, AFailingCollectorKeepsTheQueueOnDiskUntilItTakesItAfterARestart) {
  Collector collector;
  collector.failing = true;
  UseCollector(collector.server.Url("/collect"));
  ConsentScreen::SetHasConsent(true);
  engine::Log::Capture log;
  for (const char* name : {"game_start", "game_lose", "game_restart"}) Send(name);
  EXPECT_EQ(AnalyticsUploader::QueuedCount(), 3u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "did not take the batch"));
  // The collector listens on the loopback address, so finding it in a log line would mean the
  // collector's address had been written to the log.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("127.0.0.1"), std::string::npos) << line.text;

  // A restart: the queue is read back from the data folder.
  AnalyticsUploader::Reset();
  collector.failing = false;
  AnalyticsUploader::Flush();
  Deliver();
  EXPECT_EQ(collector.Events(), (std::vector<std::string>{"analytics:game_start", "analytics:game_lose",
                                                          "analytics:game_restart"}));
  EXPECT_EQ(AnalyticsUploader::QueuedCount(), 0u);
  // The three events failed in separate sends, yet they arrive as one batch, because the flush
  // sends the queue it read back as a whole. The indexing below relies on this batch being there.
  ASSERT_EQ(collector.batches.size(), 1u);
  EXPECT_EQ(collector.batches[0].at("install_id"), AttributionService::GetInstallId());
  EXPECT_EQ(collector.batches[0]["events"][0]["parameters"]["Time"], "3");
}

TEST_F(AnalyticsUploaderTest, TheQueueIsBoundedAndDropsTheOldestFirst) {
  // An address and consent are needed for events to be queued at all. The sender installed below
  // answers in place of a collector, with a failure each time.
  setenv("NONOGRAM_ANALYTICS_URL", "http://127.0.0.1:9/collect", 1);
  ServiceSettings::Reload();
  ConsentScreen::SetHasConsent(true);
  int tries = 0;
  AnalyticsUploader::SetSender([&](const std::string&, const std::string&, std::function<void(bool)> done) {
    ++tries;
    done(false);
  });
  // With 25 events more than fit, e0 to e24 have to go and e25 becomes the oldest one left.
  const size_t total = AnalyticsUploader::MAX_QUEUED + 25;
  for (size_t i = 0; i < total; ++i)
    AnalyticsUploader::Enqueue(AnalyticsUploader::ANALYTICS, "e" + std::to_string(i), {});
  const auto lines = AnalyticsUploader::QueuedLines();
  ASSERT_EQ(lines.size(), AnalyticsUploader::MAX_QUEUED);
  EXPECT_EQ(Json::parse(lines.front()).at("event"), "e25");
  EXPECT_EQ(Json::parse(lines.back()).at("event"), "e" + std::to_string(total - 1));
  // A collector that is down is asked less and less often.
  EXPECT_LT(tries, 30);
  // And so is the file.
  AnalyticsUploader::Reset();
  // Reset forgets the queue in memory, so this count is taken from what was on disk.
  EXPECT_EQ(AnalyticsUploader::QueuedCount(), AnalyticsUploader::MAX_QUEUED);
}

TEST_F(AnalyticsUploaderTest, ADamagedQueueLineIsDroppedAndTheRestKept) {
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the count below reads it. The middle line breaks off inside a string, as an interrupted
  // write would leave it.
  std::ofstream(dir / "analytics-queue.jsonl") << R"({"service":"analytics","event":"a","parameters":{}})" << "\n"
                                               << "{\"service\":\"analy" << "\n"
                                               << R"({"service":"analytics","event":"b","parameters":{}})" << "\n";
  engine::Log::Capture log;
  EXPECT_EQ(AnalyticsUploader::QueuedCount(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "1 damaged line(s) dropped"));
}

TEST_F(AnalyticsUploaderTest, TheManagerSendsEveryEventToTheCloudAndTheAttributionService) {
  Collector collector;
  UseCollector(collector.server.Url("/collect"));
  ConsentScreen::SetHasConsent(true);
  SDKInitializer::Initialize();
  Deliver();
  // Whatever the start-up itself sent is delivered and then cleared, so the list below holds
  // game_win alone.
  collector.batches.clear();
  AnalyticsManager::SendEvent("game_win");
  Deliver();
  // A second round, because a callback run in the first may start another request, which that
  // round does not wait for.
  Deliver();
  EXPECT_EQ(collector.Events(), (std::vector<std::string>{"analytics:game_win", "attribution:game_win"}));
}

}  // namespace
