/*
 * Runs one request and its answer over a non-blocking socket as a small state machine. The
 * constructor opens the socket and begins the connect; each turn of the loop in poll() then waits
 * for the one event the current step needs and does one piece of work, so step_ goes from
 * Connecting to Sending to Receiving. Errors that end the exchange pass through fail(), which also
 * closes the socket, so a finished exchange holds no descriptor.
 */
#include "kit/LoopbackExchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace kit {

namespace {

std::string systemError(int error) { return std::strerror(error); }

}  // namespace

LoopbackExchange::LoopbackExchange(bool ipv6, uint16_t port, std::string request, size_t maxBytes)
    : request_(std::move(request)), maxBytes_(maxBytes) {
  socket_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_ < 0) {
    fail(systemError(errno));
    return;
  }
  int result = -1;
  if (ipv6) {
    sockaddr_in6 to{};
    to.sin6_family = AF_INET6;
    to.sin6_port = htons(port);
    to.sin6_addr = in6addr_loopback;
    result = ::connect(socket_, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  } else {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    result = ::connect(socket_, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  if (result == 0) {
    // A connect that succeeds at once leaves no result to collect, so the Connecting step is
    // skipped.
    step_ = Step::Sending;
  } else if (errno != EINPROGRESS) {
    fail(systemError(errno));
  }
}

LoopbackExchange::~LoopbackExchange() { closeSocket(); }

void LoopbackExchange::closeSocket() {
  if (socket_ >= 0) ::close(socket_);
  // The -1 makes a second call do nothing, as when the destructor follows fail().
  socket_ = -1;
}

void LoopbackExchange::fail(const std::string& reason) {
  error_ = reason;
  state_ = State::Failed;
  closeSocket();
}

void LoopbackExchange::abandon() {
  if (state_ == State::Running) fail("abandoned");
  closeSocket();
}

LoopbackExchange::State LoopbackExchange::poll(int32_t waitMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point callEnd = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
  while (state_ == State::Running) {
    const auto waitFor =
        std::chrono::duration_cast<std::chrono::milliseconds>(callEnd - Clock::now()).count();
    pollfd entry{};
    entry.fd = socket_;
    entry.events = step_ == Step::Receiving ? POLLIN : POLLOUT;
    const int ready = ::poll(&entry, 1, static_cast<int>(std::max<int64_t>(waitFor, 0)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      fail(systemError(errno));
      break;
    }
    if (ready == 0) {
      // The remaining time is cut to whole milliseconds: with 0.4 ms left the wait is 0 and comes
      // back early, so the clock decides whether the call is over.
      if (Clock::now() >= callEnd) break;
      continue;
    }
    if (step_ == Step::Connecting) {
      int error = 0;
      socklen_t size = sizeof error;
      // Writable only means that the connect has finished, well or badly; SO_ERROR tells which.
      if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
      if (error != 0) {
        fail(systemError(error));
        break;
      }
      step_ = Step::Sending;
    } else if (step_ == Step::Sending) {
      // MSG_NOSIGNAL turns a connection closed by the server into an EPIPE error instead of a
      // SIGPIPE that would end the process. A partial send resumes at sent_.
      const ssize_t n = ::send(socket_, request_.data() + sent_, request_.size() - sent_, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        fail(systemError(errno));
        break;
      }
      sent_ += static_cast<size_t>(n);
      if (sent_ == request_.size()) step_ = Step::Receiving;
    } else {
      char buffer[65536];
      const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        fail(systemError(errno));
        break;
      }
      if (n == 0) {
        state_ = State::Closed;
        closeSocket();
        break;
      }
      received_.append(buffer, static_cast<size_t>(n));
      // Refused before it fills the memory.
      if (received_.size() > maxBytes_) {
        // Exactly maxBytes_ still passes: with a limit of 100, the 101st byte fails the exchange
        // and drops what was received.
        overflowed_ = true;
        received_.clear();
        fail("more than " + std::to_string(maxBytes_) + " bytes");
        break;
      }
    }
  }
  return state_;
}

}  // namespace kit
