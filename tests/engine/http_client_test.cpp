/*
 * Runs HttpClient against a small HTTP server inside the test, covering good replies, the ways a
 * request can fail, and the thread on which answers arrive. Fetch blocks and returns its response,
 * while Send works in the background and leaves its callback to MainThreadDispatcher, which a
 * frame empties. The fixture sets up the routes before starting the server, and at the end stops
 * it and clears out what is still under way.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/frame_loop.h"
#include "engine/main_thread_dispatcher.h"
#include "support/http_test_server.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using test_support::ClosedPort;
using test_support::HttpTestServer;

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FrameLoop::InitForTests();
    auto& s = server.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello there", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("got " + req.body, "text/plain");
    });
    // Promises 100 bytes, sends 10 and hangs up: a connection lost mid-file.
    s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0) sink.write("0123456789", 10);
                                 // True for the first piece, at offset 0; the next call comes at
                                 // offset 10 and returns false, which ends the reply 90 bytes
                                 // short.
                                 return offset == 0;
                               });
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Holds the reply back at the gate, so the client's timeout runs out first.
      server.WaitAtGate();
      res.set_content("late", "text/plain");
    });
    server.Start();
  }
  void TearDown() override {
    server.Stop();
    // Must come before Clear: a request still running could post its reply afterwards, and that
    // callback may refer to locals of a finished test.
    HttpClient::WaitIdle();
    engine::MainThreadDispatcher::Clear();
  }

  // Defaults to 5 seconds and 1 MiB (1 << 20 bytes), well above what the ordinary routes need.
  HttpResponse Get(const std::string& url, double timeout = 5, std::size_t maxBytes = 1 << 20) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeout;
    request.maxBytes = maxBytes;
    return HttpClient::Fetch(request);
  }

  HttpTestServer server;
};

TEST_F(HttpClientTest, AGoodReplyCarriesItsBody) {
  HttpResponse r = Get(server.Url("/hello"));
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello there");
}

TEST_F(HttpClientTest, APostSendsItsBody) {
  HttpRequest request;
  request.url = server.Url("/echo");
  request.method = "POST";
  request.body = R"({"n":1})";
  request.headers = {"Content-Type: application/json"};
  HttpResponse r = HttpClient::Fetch(request);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, R"(got {"n":1})");
}

TEST_F(HttpClientTest, FailuresAreErrorsAndNeverHandOnPartOfAFile) {
  ClosedPort closed;
  struct Case {
    const char* name;
    std::string url;
    double timeout;
    std::size_t maxBytes;
    // The status expected next to the error: 0 if no status line came, but 200 for a reply that
    // began well and then broke off or grew past its limit.
    long status;
  };
  const Case cases[] = {
      {"not found", server.Url("/missing"), 5, 1 << 20, 404},
      {"cut off mid-file", server.Url("/truncated"), 5, 1 << 20, 200},
      {"larger than allowed", server.Url("/big"), 5, 1024, 200},
      {"nothing listening", closed.Url("/hello"), 5, 1 << 20, 0},
      {"slower than the timeout", server.Url("/slow"), 0.2, 1 << 20, 0},
      {"not an http address", "file:///etc/hostname", 5, 1 << 20, 0},
  };
  for (const auto& c : cases) {
    HttpResponse r = Get(c.url, c.timeout, c.maxBytes);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
    // Bytes that did arrive, such as the 10 from /truncated, must not be handed on as if they were
    // the file.
    EXPECT_TRUE(r.body.empty()) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
  }
}

TEST_F(HttpClientTest, SentRequestsAnswerOnTheMainThreadInAFrame) {
  const auto mainThread = std::this_thread::get_id();
  int answered = 0;
  // Needs no lock, since the callbacks are expected to run on this thread, inside RunFrame.
  bool allOnMain = true;
  for (int i = 0; i < 6; ++i) {
    HttpRequest request;
    // Odd numbers get /hello and even ones /missing, three of each, so failed requests must be
    // answered too.
    request.url = server.Url(i % 2 ? "/hello" : "/missing");
    HttpClient::Send(request, [&](const HttpResponse& r) {
      ++answered;
      allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
      EXPECT_EQ(r.ok(), r.status == 200);
    });
  }
  // Waits for the transfers, not for the callbacks: the replies are queued by now, but none is
  // delivered before the frame.
  HttpClient::WaitIdle();
  EXPECT_EQ(HttpClient::InFlight(), 0);
  EXPECT_EQ(answered, 0) << "replies wait for the frame";
  engine::FrameLoop::RunFrame();
  EXPECT_EQ(answered, 6);
  EXPECT_TRUE(allOnMain);
}

TEST(MainThreadDispatcher, AJobPostedByAJobWaitsForTheNextRun) {
  // This test has no fixture, so it drops leftover jobs itself; the exact count below depends on
  // that.
  engine::MainThreadDispatcher::Clear();
  int runs = 0;
  engine::MainThreadDispatcher::Post([&] {
    ++runs;
    engine::MainThreadDispatcher::Post([&] { ++runs; });
  });
  // Runs only what was queued when it began, so a job that keeps posting itself cannot hold up a
  // frame forever.
  engine::MainThreadDispatcher::RunPending();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(engine::MainThreadDispatcher::PendingCount(), 1u);
  engine::MainThreadDispatcher::RunPending();
  EXPECT_EQ(runs, 2);
}

}  // namespace
