#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/main_thread_dispatcher.h"

namespace engine {
namespace {

void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::string* body;
  std::size_t maxBytes;
  bool tooLarge = false;
  const std::atomic<bool>* abort;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (t->body->size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body->append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->abort && t->abort->load() ? 1 : 0;
}

HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* abort) {
  GlobalInitOnce();
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "could not start a transfer";
    return response;
  }
  Transfer transfer{&response.body, request.maxBytes, false, abort};
  curl_slist* headers = nullptr;
  for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(request.connectTimeoutSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  if (transfer.tooLarge) {
    response.error = "reply larger than " + std::to_string(request.maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    response.error = curl_easy_strerror(code);
  } else if (response.status < 200 || response.status >= 300) {
    response.error = "HTTP status " + std::to_string(response.status);
  }
  if (!response.error.empty()) response.body.clear();  // never hand on half a file
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

// A few worker threads over one queue; stopped and joined at exit, with any
// transfer still running aborted so the exit does not wait for a timeout.
class Workers {
 public:
  static constexpr int COUNT = 4;

  ~Workers() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      abort_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  void Enqueue(HttpRequest request, HttpClient::Callback onDone) {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(request), std::move(onDone)});
    ++inFlight_;
    if (threads_.size() < COUNT && idle_ == 0) threads_.emplace_back([this] { Loop(); });
    wake_.notify_one();
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return inFlight_ == 0; });
  }

  int InFlight() {
    std::lock_guard lock(mutex_);
    return inFlight_;
  }

 private:
  struct Job {
    HttpRequest request;
    HttpClient::Callback onDone;
  };

  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      --idle_;
      if (queue_.empty()) return;  // stopping
      Job job = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      HttpResponse response = Perform(job.request, &abort_);
      if (job.onDone) {
        MainThreadDispatcher::Post(
            [onDone = std::move(job.onDone), response = std::move(response)] { onDone(response); });
      }
      lock.lock();
      --inFlight_;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Job> queue_;
  std::vector<std::thread> threads_;
  int inFlight_ = 0;
  int idle_ = 0;
  bool stopping_ = false;
  std::atomic<bool> abort_{false};
};

Workers& W() {
  static Workers workers;
  return workers;
}

}  // namespace

HttpResponse HttpClient::Fetch(const HttpRequest& request) { return Perform(request, nullptr); }

void HttpClient::Send(HttpRequest request, Callback onDone) { W().Enqueue(std::move(request), std::move(onDone)); }

void HttpClient::WaitIdle() { W().WaitIdle(); }

int HttpClient::InFlight() { return W().InFlight(); }

}  // namespace engine
