#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kit {
class LoopbackExchange;
}

namespace data {

// One GET request of the development reload: plain HTTP/1.0 to a web server
// on this machine, over the kit's non-blocking loopback exchange that the
// game's thread advances with poll(), so a slow or silent server never
// stalls a frame and the result arrives on the thread that handles
// everything else.
//
// Only the loopback addresses 127.0.0.1 and [::1] are accepted: the files
// fetched this way replace game data, so they may come from nowhere else.
class UrlLoader {
 public:
  // Where the development web server listens.
  struct Address {
    std::string host;  // "127.0.0.1" or "::1"
    uint16_t port = 80;
    std::string basePath;  // "" or a path starting with "/", without a trailing "/"
  };
  enum class State { Running, Complete, Failed };

  // The largest response body taken; a longer one fails the request.
  static constexpr size_t kMaxBodyBytes = 64u << 20;

  // Reads "http://127.0.0.1[:port][/path]" or "http://[::1][:port][/path]".
  // Any other form throws "Development server must be an http address on
  // this machine (127.0.0.1 or [::1]): " + the text.
  static Address parseBaseUrl(std::string_view url);
  // The text for a query value: letters, digits, "-", ".", "_", "~" and "/"
  // as they are, every other byte as "%" and two upper-case hex digits.
  static std::string percentEncode(std::string_view text);

  // Starts the request for `target` (path and query, already encoded). A
  // failure to start is reported by the first poll, like every other.
  UrlLoader(const Address& address, std::string target, int32_t timeoutMs);
  // Abandons a running request.
  ~UrlLoader();
  UrlLoader(const UrlLoader&) = delete;
  UrlLoader& operator=(const UrlLoader&) = delete;

  // Advances the request, waiting up to `waitMs` for the socket.
  State poll(int32_t waitMs = 0);
  State state() const { return state_; }
  // The response body once Complete.
  const std::string& data() const { return body_; }
  // Why the request failed, naming the address, once Failed.
  const std::string& error() const { return error_; }
  // "http://127.0.0.1:8000/..." for messages.
  const std::string& url() const { return url_; }

 private:
  void fail(const std::string& reason);
  void finish();

  std::string url_;
  std::unique_ptr<kit::LoopbackExchange> exchange_;
  std::string body_;
  std::string error_;
  State state_ = State::Running;
  std::chrono::steady_clock::time_point deadline_;
  int32_t timeoutMs_ = 0;
};

}  // namespace data
