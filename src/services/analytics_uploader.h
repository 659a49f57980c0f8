#pragma once
// Sends analytics events to the collector in batches, over HTTP(S), when a
// collector address is set (ServiceSettings::ANALYTICS_URL) and the player
// consented ("ads-consent" is 1). Events wait in a bounded queue on disk,
// "analytics-queue.jsonl" in the data folder, one JSON object a line, so they
// survive a restart; past MAX_QUEUED the oldest go first. A collector that is
// down costs nothing but the queue: after a failed send the next try waits for
// twice as many new events as the last wait, up to RETRY_CAP.
//
// A batch is POSTed as {"install_id": ..., "events": [records]}; a 2xx reply
// takes the batch off the queue, anything else keeps it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics_parameters.h"

class AnalyticsUploader {
 public:
  static constexpr std::string_view ANALYTICS = "analytics";
  static constexpr std::string_view ATTRIBUTION = "attribution";
  static constexpr std::string_view QUEUE_FILE = "analytics-queue.jsonl";
  static constexpr size_t MAX_QUEUED = 1000;
  static constexpr size_t BATCH_SIZE = 50;
  static constexpr int RETRY_CAP = 64;
  static constexpr double TIMEOUT_SECONDS = 10;

  // The transport: POST `body` to `url`, then `done(success)` on the main
  // thread. Tests and the engine's HTTP client plug in here.
  using Sender = std::function<void(const std::string& url, const std::string& body, std::function<void(bool)> done)>;

  // Queues one event for `service` (ANALYTICS or ATTRIBUTION) and sends when due.
  static void Enqueue(std::string_view service, std::string_view eventName,
                      const AnalyticsParameters& parameters);
  // Sends the oldest batch now unless a send is in flight or nothing may go.
  static void Flush();

  static size_t QueuedCount();
  static std::vector<std::string> QueuedLines();
  static bool SendInFlight();
  static std::string QueuePath();

  // Null: the engine's HTTP client.
  static void SetSender(Sender sender);
  // Forget the loaded queue and every retry state; the file stays (tests).
  static void Reset();
};
