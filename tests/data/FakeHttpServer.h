#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A web server on the loopback address for one test: it serves a given
// number of connections one after another on a port of the system's
// choosing, answering each request with what the handler returns for it,
// and then stops. A connection that sends nothing gets the handler's
// answer for the empty request. It gives up waiting after 10 s, so that a
// broken client fails its test instead of hanging it.
class FakeHttpServer {
 public:
  using Handler = std::function<std::string(const std::string& request)>;

  FakeHttpServer(Handler handler, int connections, bool v6 = false) : handler_(std::move(handler)) {
    listen_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) throw std::runtime_error("no socket");
    int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    int bound = -1;
    if (v6) {
      sockaddr_in6 at{};
      at.sin6_family = AF_INET6;
      at.sin6_addr = in6addr_loopback;
      bound = ::bind(listen_, reinterpret_cast<sockaddr*>(&at), sizeof at);
    } else {
      sockaddr_in at{};
      at.sin_family = AF_INET;
      at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bound = ::bind(listen_, reinterpret_cast<sockaddr*>(&at), sizeof at);
    }
    if (bound != 0 || ::listen(listen_, 16) != 0) {
      ::close(listen_);
      throw std::runtime_error("cannot listen on the loopback address");
    }
    sockaddr_storage at{};
    socklen_t size = sizeof at;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&at), &size);
    port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&at)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&at)->sin_port);
    thread_ = std::thread([this, connections] { serve(connections); });
  }
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;
  ~FakeHttpServer() { join(); }

  uint16_t port() const { return port_; }
  // Waits for the server to finish.
  void join() {
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
  }
  // The requests received, in order (join first).
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  // A port on which nothing listens (it was free a moment ago).
  static uint16_t closedPort() {
    FakeHttpServer unused([](const std::string&) { return std::string(); }, 0);
    return unused.port();
  }

 private:
  void serve(int connections) {
    for (int i = 0; i < connections; ++i) {
      pollfd entry{listen_, POLLIN, 0};
      if (::poll(&entry, 1, 10000) <= 0) return;
      const int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 10000) <= 0) break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      const std::string answer = handler_(request);
      for (size_t sent = 0; sent < answer.size();) {
        const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      ::close(client);
    }
  }

  Handler handler_;
  int listen_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};
