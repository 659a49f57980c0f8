/*
 * Keeps a queue of event records in memory with a copy on disk, and sends it from the front in
 * batches, one at a time. Enqueue loads the queue, adds a record, saves it and calls Flush unless
 * a retry wait is running; Flush hands a batch to the sender, and the reply either removes it and
 * sends the next or sets a longer wait. All of this shares one state without a lock, so calls and
 * replies must come on the same thread.
 */
#include "services/analytics_uploader.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/net/http_client.h"
#include "services/analytics_log.h"
#include "services/install_id.h"
#include "services/service_keys.h"
#include "services/service_settings.h"

namespace {

using Json = nlohmann::ordered_json;

struct UploaderState {
  bool loaded = false;
  std::string loadedFrom;
  std::deque<std::string> lines;
  bool inFlight = false;
  // How many records at the front of lines belong to the batch in flight; it shrinks when the size
  // limit removes some of them.
  size_t inFlightCount = 0;
  // Events still to come before the next try after a failure.
  int waitEvents = 0;
  int lastWait = 0;
  AnalyticsUploader::Sender sender;
  bool reportedWriteError = false;
};

UploaderState& Uploader() {
  static UploaderState state;
  return state;
}

bool Consented() {
  auto& store = engine::KeyValueStore::Current();
  return store.HasKey(ConsentScreenKeys::CONSENT_PREF_KEY) && store.GetInt(ConsentScreenKeys::CONSENT_PREF_KEY) == 1;
}

// The queue of the current data folder, read once; lines that are not JSON
// objects (a torn last write) are dropped with one log line.
void Load() {
  UploaderState& s = Uploader();
  const std::string path = AnalyticsUploader::QueuePath();
  // A changed data folder has another queue file, so the path is compared as well as the flag.
  if (s.loaded && s.loadedFrom == path) return;
  s.loaded = true;
  s.loadedFrom = path;
  s.lines.clear();
  std::ifstream in(path, std::ios::binary);
  std::string line;
  size_t dropped = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // Without exceptions a bad line comes back as a discarded value, so one damaged line does not
    // end the load.
    Json record = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded() || !record.is_object()) {
      ++dropped;
      continue;
    }
    // The text is kept as read; Flush parses it again and can rely on this check.
    s.lines.push_back(line);
  }
  if (dropped) engine::Log::Warning("Analytics queue: " + std::to_string(dropped) + " damaged line(s) dropped");
  while (s.lines.size() > AnalyticsUploader::MAX_QUEUED) s.lines.pop_front();
}

void ReportWriteError(const std::string& path) {
  if (Uploader().reportedWriteError) return;
  Uploader().reportedWriteError = true;
  engine::Log::Warning("Analytics queue cannot be written: " + path);
}

// The whole queue, through a new file moved over the old one, so a crash
// leaves either the old queue or the new one.
void Rewrite() {
  const std::string path = AnalyticsUploader::QueuePath();
  const std::string temp = path + ".new";
  {
    // The inner block closes the stream, and so flushes its buffer, before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const std::string& line : Uploader().lines) out << line << '\n';
    if (!out) {
      ReportWriteError(path);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) ReportWriteError(path);
}

// Adds only the new record, so the usual event does not cost a rewrite of the whole queue.
void Append(const std::string& line) {
  const std::string path = AnalyticsUploader::QueuePath();
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << line << '\n';
  if (!out) ReportWriteError(path);
}

void HttpSender(const std::string& url, const std::string& body, std::function<void(bool)> done) {
  engine::HttpRequest request;
  request.url = url;
  request.method = "POST";
  request.body = body;
  request.headers = {"Content-Type: application/json"};
  request.timeoutSeconds = AnalyticsUploader::TIMEOUT_SECONDS;
  request.maxBytes = 64 * 1024;
  engine::HttpClient::Send(std::move(request),
                           [done = std::move(done)](const engine::HttpResponse& response) { done(response.ok()); });
}

}  // namespace

std::string AnalyticsUploader::QueuePath() {
  return engine::Application::persistentDataPath() + "/" + std::string(QUEUE_FILE);
}

void AnalyticsUploader::Enqueue(std::string_view service, std::string_view eventName,
                                const AnalyticsParameters& parameters) {
  // Without an address or consent the event is not even queued, so it is not sent later when
  // either arrives.
  if (ServiceSettings::Get(ServiceSettings::ANALYTICS_URL).empty() || !Consented()) return;
  Load();
  UploaderState& s = Uploader();
  Json record;
  record["time"] = AnalyticsLog::UtcNow();
  record["service"] = std::string(service);
  record["event"] = std::string(eventName);
  Json values = Json::object();
  for (const auto& [name, value] : parameters) values[name] = value;
  record["parameters"] = std::move(values);
  s.lines.push_back(record.dump(-1, ' ', false, Json::error_handler_t::replace));
  if (s.lines.size() > MAX_QUEUED) {
    // The oldest go first; a batch in flight is among them, and its reply
    // must not take newer events off the queue.
    const size_t drop = s.lines.size() - MAX_QUEUED;
    s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(drop));
    // With 1000 queued and 50 in flight, one more event drops the oldest, and 49 of the batch
    // remain for the reply to remove.
    s.inFlightCount = s.inFlightCount > drop ? s.inFlightCount - drop : 0;
    Rewrite();
  } else {
    Append(s.lines.back());
  }
  // After a first failure the wait is 1: the next event is only queued, and the one after it
  // reaches Flush.
  if (s.waitEvents > 0) {
    --s.waitEvents;
    return;
  }
  Flush();
}

void AnalyticsUploader::Flush() {
  UploaderState& s = Uploader();
  // One batch at a time: a second would take the same records from the front. The retry wait is
  // not looked at here, so a direct call sends despite it.
  if (s.inFlight) return;
  const std::string url = ServiceSettings::Get(ServiceSettings::ANALYTICS_URL);
  if (url.empty() || !Consented()) return;
  Load();
  if (s.lines.empty()) return;
  const size_t count = std::min(s.lines.size(), BATCH_SIZE);
  Json batch;
  batch["install_id"] = InstallId::Get();
  Json events = Json::array();
  for (size_t i = 0; i < count; ++i) events.push_back(Json::parse(s.lines[i], nullptr, false));
  batch["events"] = std::move(events);
  // Set before the sender runs, since a sender may call done before it returns.
  s.inFlight = true;
  s.inFlightCount = count;
  const std::string folder = s.loadedFrom;
  Sender send = s.sender ? s.sender : HttpSender;
  // Takes only the folder along and fetches the state anew, so the reply finds whatever queue is
  // loaded by then.
  send(url, batch.dump(), [folder](bool ok) {
    UploaderState& st = Uploader();
    // Cleared before the folder check, or a reply for an old folder would block sending for the
    // new one.
    st.inFlight = false;
    // The data folder changed meanwhile (tests): the reply is not about this queue.
    if (st.loadedFrom != folder) return;
    if (!ok) {
      // Failures in a row wait 1, 2, 4 and so on up to 64 events; a success starts again from 1.
      st.lastWait = st.lastWait == 0 ? 1 : std::min(st.lastWait * 2, RETRY_CAP);
      st.waitEvents = st.lastWait;
      engine::Log::Warning("Analytics collector did not take the batch; " + std::to_string(st.lines.size()) +
                           " event(s) stay queued");
      return;
    }
    st.lastWait = 0;
    st.waitEvents = 0;
    const size_t sent = std::min(st.inFlightCount, st.lines.size());
    st.lines.erase(st.lines.begin(), st.lines.begin() + static_cast<std::ptrdiff_t>(sent));
    st.inFlightCount = 0;
    // Saved before the next batch starts. A stop between the reply and this save leaves the batch
    // in the file, and it is sent again after a restart.
    Rewrite();
    // More waiting: the next batch.
    if (!st.lines.empty()) Flush();
  });
}

size_t AnalyticsUploader::QueuedCount() {
  Load();
  return Uploader().lines.size();
}

std::vector<std::string> AnalyticsUploader::QueuedLines() {
  Load();
  return {Uploader().lines.begin(), Uploader().lines.end()};
}

bool AnalyticsUploader::SendInFlight() { return Uploader().inFlight; }

void AnalyticsUploader::SetSender(Sender sender) { Uploader().sender = std::move(sender); }

void AnalyticsUploader::Reset() {
  // The sender is carried over, so a test's transport outlives the reset; with loaded false again,
  // the next use reads the file anew.
  Sender sender = std::move(Uploader().sender);
  Uploader() = UploaderState{};
  Uploader().sender = std::move(sender);
}
