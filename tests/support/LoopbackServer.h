#pragma once
// Servers on 127.0.0.1 at a port the system picks, for tests of code that sends HTTP requests.
//   LoopbackServer: answers GET /collect with 200 and keeps each request line
//                   ("GET /collect?... HTTP/1.1") in arrival order.
//   DeadServer:     takes connections and never answers (nor reads).
//   FloodServer:    answers every request with `head` and then `filler` over and over, until
//                   the client goes away: an endless body, or endless header lines.

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/collect", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      lines_.push_back(request.method + " " + request.target + " " + request.version);
      response.status = 200;
    });
    // One request per connection, so stopping never waits for a client's idle connection.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Runs `step` (one frame) until `count` requests have arrived or `maxSteps` ran, pausing a
  // millisecond between steps so the server thread gets its turn. Returns the lines.
  std::vector<std::string> AwaitLines(size_t count, const std::function<void()>& step, int maxSteps = 5000) const {
    for (int i = 0; i < maxSteps && Lines().size() < count; ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Lines();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

class DeadServer {
 public:
  DeadServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 256);  // the kernel completes connections into the backlog; nobody accepts
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~DeadServer() { ::close(socket_); }
  DeadServer(const DeadServer&) = delete;
  DeadServer& operator=(const DeadServer&) = delete;

  std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

class FloodServer {
 public:
  FloodServer(std::string head, std::string filler) : head_(std::move(head)), filler_(std::move(filler)) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 16);
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FloodServer() {
    stop_ = true;
    ::shutdown(socket_, SHUT_RDWR);  // wakes the accept
    thread_.join();
    ::close(socket_);
  }
  FloodServer(const FloodServer&) = delete;
  FloodServer& operator=(const FloodServer&) = delete;

  std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

 private:
  void Serve() {
    while (!stop_) {
      const int client = ::accept(socket_, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      bool open = ::send(client, head_.data(), head_.size(), MSG_NOSIGNAL) >= 0;
      while (open && !stop_) open = ::send(client, filler_.data(), filler_.size(), MSG_NOSIGNAL) >= 0;
      ::close(client);
    }
  }

  std::string head_, filler_;
  int socket_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

}  // namespace testing_support
