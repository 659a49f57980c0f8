#pragma once
// A real HTTP server on the loopback interface for tests of code that talks to
// the network: a free port, its own thread, handlers set before Start().
// Slow replies wait on a gate the test opens, never on a clock.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

class HttpTestServer {
 public:
  HttpTestServer() { port_ = server_.bind_to_any_port("127.0.0.1"); }
  ~HttpTestServer() { Stop(); }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Add handlers here before Start().
  httplib::Server& server() { return server_; }
  // Serves the files of `dir` under `mount` ("/" or "/packs").
  void ServeFolder(const std::string& dir, const std::string& mount = "/") {
    server_.set_mount_point(mount, dir);
  }

  // The socket is already listening after construction, so a client may
  // connect at once; this starts answering.
  void Start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  void Stop() {
    OpenGate();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // For handlers that must hang: they call WaitAtGate(), the test (or Stop) opens it.
  void WaitAtGate() {
    std::unique_lock lock(gateMutex_);
    gateCv_.wait(lock, [this] { return gateOpen_; });
  }
  void OpenGate() {
    {
      std::lock_guard lock(gateMutex_);
      gateOpen_ = true;
    }
    gateCv_.notify_all();
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex gateMutex_;
  std::condition_variable gateCv_;
  bool gateOpen_ = false;
};

// A loopback address where nothing answers: the port is bound by this object
// and never listened on, so a connection is refused at once and no other
// process can take the port while the test runs.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~ClosedPort() { ::close(fd_); }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace test_support
