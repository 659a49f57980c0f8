/*
 * Runs HTTP transfers through libcurl, either on the caller's thread or on a small pool of
 * workers. A sent request is queued, taken by a worker, carried out by the same blocking routine
 * that Fetch uses, and its reply is posted to the main thread. Failures of every kind handled here
 * end up as text in the response's error, with the body emptied. One mutex guards the queue and
 * its counters and is released during a transfer; an atomic flag lets shutdown interrupt transfers
 * that are under way.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "engine/main_thread_dispatcher.h"

#if defined(__linux__) && !defined(__ANDROID__)
#define NONOGRAM_CURL_ON_FIRST_USE 1
#include <dlfcn.h>
#endif

namespace engine {
namespace {

// libcurl's entry points. On the Linux desktop the library (and the TLS stack
// it pulls in: about 6 MB of pages and a TLS set-up) loads with the first
// transfer instead of with the game, since most runs make none; elsewhere it
// is linked as usual.
struct CurlApi {
  // Either every pointer is set or none is, so Perform needs to test only easyInit before using
  // the rest.
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*perform)(CURL*) = nullptr;
  CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*cleanup)(CURL*) = nullptr;
  const char* (*strerror)(CURLcode) = nullptr;
  curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
  void (*slistFreeAll)(curl_slist*) = nullptr;
  std::string missing;  // why there is no HTTP, when there is none
};

// The static's initialiser runs once even when several workers arrive together; the others wait
// for it. That also keeps curl's global set-up to a single call. A failure is remembered too:
// later requests report the same reason without trying to load again.
const CurlApi& Curl() {
  static const CurlApi api = [] {
    CurlApi a;
#ifdef NONOGRAM_CURL_ON_FIRST_USE
    constexpr const char* LIBRARY = "libcurl.so.4";
    // RTLD_NOW makes unresolved symbols fail here, where the failure can be reported, and not in
    // the middle of a transfer. The handle is never closed, because the pointers taken from it are
    // used until the process ends.
    void* library = dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      a.missing = std::string("no HTTP library (") + (why ? why : LIBRARY) + ")";
      return a;
    }
    bool complete = true;
    // Casts each symbol to the type of the field it fills, so the field's declaration must match
    // the library's signature. One missing symbol leaves complete false for good.
    auto find = [&](auto& entry, const char* name) {
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
      complete = complete && entry;
    };
    find(a.globalInit, "curl_global_init");
    find(a.easyInit, "curl_easy_init");
    find(a.setopt, "curl_easy_setopt");
    find(a.perform, "curl_easy_perform");
    find(a.getinfo, "curl_easy_getinfo");
    find(a.cleanup, "curl_easy_cleanup");
    find(a.strerror, "curl_easy_strerror");
    find(a.slistAppend, "curl_slist_append");
    find(a.slistFreeAll, "curl_slist_free_all");
    if (!complete) {
      // Drops the pointers that were found, so that a half-filled table looks the same to Perform
      // as a library that did not load.
      a = CurlApi{};
      a.missing = std::string("no HTTP: ") + LIBRARY + " lacks an entry point";
      return a;
    }
#else
    a.globalInit = &curl_global_init;
    a.easyInit = &curl_easy_init;
    a.setopt = &curl_easy_setopt;
    a.perform = &curl_easy_perform;
    a.getinfo = &curl_easy_getinfo;
    a.cleanup = &curl_easy_cleanup;
    a.strerror = &curl_easy_strerror;
    a.slistAppend = &curl_slist_append;
    a.slistFreeAll = &curl_slist_free_all;
#endif
    a.globalInit(CURL_GLOBAL_DEFAULT);
    return a;
  }();
  return api;
}

// What the two curl callbacks share with Perform. It borrows the response body and the abort flag,
// so both must outlive the transfer; abort is null for a transfer that nobody can interrupt.
struct Transfer {
  std::string* body;
  std::size_t maxBytes;
  bool tooLarge = false;
  const std::atomic<bool>* abort;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  // Checked before appending, so the body never grows past the limit. With a limit of 100 and 90
  // bytes held, a chunk of 10 is accepted and one of 20 stops the transfer.
  if (t->body->size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body->append(data, n);
  return n;
}

// A non-zero return makes curl abandon the transfer, which Perform then reports as an error like
// any other.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->abort && t->abort->load() ? 1 : 0;
}

// Blocks until the transfer ends. The curl handle belongs to this call alone, so several threads
// can be in here at once.
HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* abort) {
  HttpResponse response;
  const CurlApi& api = Curl();
  if (!api.easyInit) {
    response.error = api.missing;
    return response;
  }
  CURL* curl = api.easyInit();
  if (!curl) {
    response.error = "could not start a transfer";
    return response;
  }
  Transfer transfer{&response.body, request.maxBytes, false, abort};
  curl_slist* headers = nullptr;
  for (const auto& h : request.headers) headers = api.slistAppend(headers, h.c_str());

  api.setopt(curl, CURLOPT_URL, request.url.c_str());
  api.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  api.setopt(curl, CURLOPT_MAXREDIRS, 3L);
  api.setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
  // setopt is variadic and reads a long for these options, hence the casts here and the L suffixes
  // on the constants. A timeout of 2.5 seconds is passed as 2500.
  api.setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
  api.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(request.connectTimeoutSeconds * 1000));
  api.setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  api.setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Curl leaves the progress callback uncalled by default; without this line the abort flag would
  // go unnoticed.
  api.setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api.setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  api.setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  if (headers) api.setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Any other method string is sent as a GET, and its body is ignored.
  if (request.method == "POST") {
    api.setopt(curl, CURLOPT_POST, 1L);
    // Curl keeps this pointer without copying the data, so request must stay alive until perform
    // returns. The explicit size lets a body contain zero bytes.
    api.setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    api.setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  CURLcode code = api.perform(curl);
  api.getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  // Tested first because curl itself would report only a general write error when OnData refuses a
  // chunk. The status test comes last, since it means something only after a transfer that
  // completed.
  if (transfer.tooLarge) {
    response.error = "reply larger than " + std::to_string(request.maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    response.error = api.strerror(code);
  } else if (response.status < 200 || response.status >= 300) {
    response.error = "HTTP status " + std::to_string(response.status);
  }
  if (!response.error.empty()) response.body.clear();  // never hand on half a file
  // Curl uses the header list during the transfer without copying it, so it can be freed only
  // after perform. A null list is fine here.
  api.slistFreeAll(headers);
  api.cleanup(curl);
  return response;
}

// A few worker threads over one queue; stopped and joined at exit, with any
// transfer still running aborted so the exit does not wait for a timeout.
class Workers {
 public:
  static constexpr int COUNT = 4;

  ~Workers() {
    {
      // The flags change under the mutex so that a worker cannot test its wait condition just
      // before the change and then sleep through the notification. The lock is released before
      // joining, because the workers need it to finish.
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
    // Threads start on demand: the first request starts one, and another starts only if no worker
    // is waiting and fewer than COUNT exist. With all four busy, a fifth request stays queued. A
    // new thread blocks on the mutex until this call returns, then finds the job already in the
    // queue.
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
      // The condition is tested before sleeping, so a job queued before this worker got here is
      // not missed.
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      --idle_;
      // Jobs still queued at shutdown are taken first; abort_ is already set by then, so their
      // transfers are cut short.
      if (queue_.empty()) return;  // stopping
      Job job = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      // The lock is not held here, so other workers and callers of Enqueue can proceed during a
      // slow transfer.
      HttpResponse response = Perform(job.request, &abort_);
      if (job.onDone) {
        MainThreadDispatcher::Post(
            [onDone = std::move(job.onDone), response = std::move(response)] { onDone(response); });
      }
      lock.lock();
      // Counted down only after the reply is posted, so when WaitIdle returns the replies are
      // already in the main thread's queue. They have not necessarily run yet.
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
  // Atomic because OnProgress reads it without holding mutex_.
  std::atomic<bool> abort_{false};
};

Workers& W() {
  static Workers workers;
  return workers;
}

}  // namespace

// Runs on the calling thread with no abort flag, so only its timeouts bound it. It does not count
// towards InFlight or WaitIdle.
HttpResponse HttpClient::Fetch(const HttpRequest& request) { return Perform(request, nullptr); }

void HttpClient::Send(HttpRequest request, Callback onDone) { W().Enqueue(std::move(request), std::move(onDone)); }

void HttpClient::WaitIdle() { W().WaitIdle(); }

int HttpClient::InFlight() { return W().InFlight(); }

}  // namespace engine
