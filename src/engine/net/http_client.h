#pragma once
// HTTP(S) over libcurl. `Fetch` blocks and is for worker threads; `Send`
// runs the request on one of a few worker threads and hands the reply to the
// main thread through MainThreadDispatcher, so a frame never waits on the
// network. Only http and https addresses are followed (also on redirects), a
// reply larger than `maxBytes` is cut off and reported as an error, and TLS
// certificates are verified.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
  std::string url;
  std::string method = "GET";  // "GET" or "POST"
  std::string body;            // sent with POST
  std::vector<std::string> headers;  // "Name: value"
  double timeoutSeconds = 10;        // the whole transfer
  double connectTimeoutSeconds = 5;
  std::size_t maxBytes = 16u << 20;
};

struct HttpResponse {
  long status = 0;    // the HTTP status; 0 when no reply came
  std::string body;
  std::string error;  // empty when the transfer completed
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  static HttpResponse Fetch(const HttpRequest& request);
  // The callback runs on the main thread at the start of a later frame.
  static void Send(HttpRequest request, Callback onDone);
  // Blocks until every request sent so far has finished and its reply has
  // been posted to the main thread (tests, and an orderly exit).
  static void WaitIdle();
  // Requests sent and not yet posted back.
  static int InFlight();
};

}  // namespace engine
