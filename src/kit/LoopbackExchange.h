#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kit {

// One TCP exchange with a server on this machine: connect to the loopback
// address (127.0.0.1 or ::1) and a port, send one request, read until the
// server closes. The socket never blocks: the caller advances the exchange
// with poll(), so a slow or silent server never stalls a frame. Nothing but
// the loopback address can be reached through it.
class LoopbackExchange {
 public:
  enum class State { Running, Closed, Failed };

  // Starts connecting; a failure to start shows in state() and error()
  // at once. At most `maxBytes` are taken: a longer answer fails the
  // exchange with overflowed() set.
  LoopbackExchange(bool ipv6, uint16_t port, std::string request, size_t maxBytes);
  // Abandons a running exchange.
  ~LoopbackExchange();
  LoopbackExchange(const LoopbackExchange&) = delete;
  LoopbackExchange& operator=(const LoopbackExchange&) = delete;

  // Advances the exchange, waiting up to `waitMs` for the socket.
  State poll(int32_t waitMs);
  State state() const { return state_; }
  // What the server sent so far (all of it once Closed).
  const std::string& received() const { return received_; }
  // The system's reason once Failed.
  const std::string& error() const { return error_; }
  bool overflowed() const { return overflowed_; }
  // Closes the socket and fails a running exchange.
  void abandon();

 private:
  enum class Step { Connecting, Sending, Receiving };

  void fail(const std::string& reason);
  void closeSocket();

  std::string request_;
  size_t sent_ = 0;
  size_t maxBytes_ = 0;
  std::string received_;
  std::string error_;
  bool overflowed_ = false;
  int socket_ = -1;
  Step step_ = Step::Connecting;
  State state_ = State::Running;
};

}  // namespace kit
