/*
 * Fetches one file over plain HTTP from a web server on the local machine and turns the raw answer
 * into a body or an error text. The constructor builds the request and a deadline, then hands the
 * bytes to a loopback exchange. Each poll advances that exchange; when the server closes the
 * connection, finish checks the collected answer. Failures go through fail, and the state leaves
 * Running once, so later polls return the same result. Base addresses are parsed strictly, so the
 * text put into the request line stays plain.
 */
#include "data/UrlLoader.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/Num.h"
#include "core/StringUtil.h"
#include "kit/Ascii.h"
#include "kit/LoopbackExchange.h"

namespace data {

namespace {

bool isUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// The value of a header line of the head (names compare without case), or
// nothing when absent.
std::optional<std::string> headerValue(std::string_view head, std::string_view name) {
  // Starting at the first line break skips the status line; a head without headers has no line
  // break and yields nothing.
  size_t start = head.find('\n');
  while (start != std::string_view::npos && start + 1 < head.size()) {
    const size_t end = head.find('\n', start + 1);
    std::string_view line =
        head.substr(start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t colon = line.find(':');
    // Only the header's side is lowered, so callers must pass the name in lower case. The first
    // match wins.
    if (colon != std::string_view::npos && StringUtil::toLowerAscii(line.substr(0, colon)) == name) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      return std::string(value);
    }
    start = end;
  }
  return std::nullopt;
}

}  // namespace

UrlLoader::Address UrlLoader::parseBaseUrl(std::string_view url) {
  const auto refuse = [&]() -> std::runtime_error {
    return std::runtime_error(
        "Development server must be an http address on this machine (127.0.0.1 or [::1]): " +
        std::string(url));
  };
  constexpr std::string_view kScheme = "http://";
  if (url.size() < kScheme.size() || StringUtil::toLowerAscii(url.substr(0, kScheme.size())) != kScheme)
    throw refuse();
  std::string_view rest = url.substr(kScheme.size());
  Address address;
  if (!rest.empty() && rest.front() == '[') {
    const size_t close = rest.find(']');
    if (close == std::string_view::npos || rest.substr(1, close - 1) != "::1") throw refuse();
    address.host = "::1";
    rest.remove_prefix(close + 1);
  } else {
    const size_t end = std::min(rest.find(':'), rest.find('/'));
    if (rest.substr(0, end) != "127.0.0.1") throw refuse();
    address.host = "127.0.0.1";
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  if (!rest.empty() && rest.front() == ':') {
    rest.remove_prefix(1);
    const size_t end = std::min(rest.find('/'), rest.size());
    const std::string_view digits = rest.substr(0, end);
    // Five digits at most keep the number at 99999 or below, so it fits an int32_t before the
    // range check.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      throw refuse();
    }
    const int32_t port = Num::parseInt(digits);
    if (port < 1 || port > 65535) throw refuse();
    address.port = static_cast<uint16_t>(port);
    rest.remove_prefix(end);
  }
  // Catches text straight after the bracket, as in "[::1]x".
  if (!rest.empty() && rest.front() != '/') throw refuse();
  // Spaces, line breaks, "?" and "%" are refused here, since the base path is later joined into a
  // request as it stands.
  if (!std::all_of(rest.begin(), rest.end(), [](char c) { return isUnreserved(c) || c == '/'; }))
    throw refuse();
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  address.basePath = std::string(rest);
  return address;
}

std::string UrlLoader::percentEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (isUnreserved(c) || c == '/') {
      out += c;
    } else {
      // The cast keeps bytes above 127 from turning negative where char is signed. A space becomes
      // "%20".
      kit::ascii::appendPercentEscape(out, static_cast<unsigned char>(c));
    }
  }
  return out;
}

UrlLoader::UrlLoader(const Address& address, std::string target, int32_t timeoutMs) : timeoutMs_(timeoutMs) {
  const bool v6 = address.host == "::1";
  const std::string hostPort = (v6 ? "[::1]" : "127.0.0.1") + std::string(":") + std::to_string(address.port);
  url_ = "http://" + hostPort + target;
  // The clock starts before the exchange is created, so connecting counts against the limit. A
  // negative timeout acts as 0 and fails at the first poll.
  deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  // An Address can be filled in without parseBaseUrl, so the host is checked again. On this path
  // exchange_ stays null, and the Failed state keeps poll from touching it.
  if (address.host != "127.0.0.1" && !v6) {
    fail("not an address on this machine");
    return;
  }
  // The head is small; anything beyond the body limit and a generous head
  // is refused before it fills the memory.
  exchange_ = std::make_unique<kit::LoopbackExchange>(
      v6, address.port, "GET " + target + " HTTP/1.0\r\nHost: " + hostPort + "\r\nConnection: close\r\n\r\n",
      kMaxBodyBytes + 65536);
  if (exchange_->state() == kit::LoopbackExchange::State::Failed) fail(exchange_->error());
}

UrlLoader::~UrlLoader() = default;

// url_ must be set before this is called, because the message quotes it.
void UrlLoader::fail(const std::string& reason) {
  error_ = "Request to " + url_ + " failed: " + reason;
  state_ = State::Failed;
  if (exchange_) exchange_->abandon();
}

UrlLoader::State UrlLoader::poll(int32_t waitMs) {
  using Clock = std::chrono::steady_clock;
  if (state_ != State::Running) return state_;
  const Clock::time_point now = Clock::now();
  if (now >= deadline_) {
    fail("no answer within " + std::to_string(timeoutMs_) + " ms");
    return state_;
  }
  const auto untilDeadline = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - now).count();
  // The wait is cut to the time left: 50 ms asked with 20 ms remaining waits 20.
  const auto wait = static_cast<int32_t>(std::min<int64_t>(std::max(waitMs, 0), untilDeadline));
  switch (exchange_->poll(wait)) {
    case kit::LoopbackExchange::State::Closed:
      finish();
      break;
    case kit::LoopbackExchange::State::Failed:
      fail(exchange_->overflowed() ? "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes"
                                   : exchange_->error());
      break;
    case kit::LoopbackExchange::State::Running:
      // Checked again after the wait, so a timeout reached during it is reported by this call, not
      // the next.
      if (Clock::now() >= deadline_) fail("no answer within " + std::to_string(timeoutMs_) + " ms");
      break;
  }
  return state_;
}

void UrlLoader::finish() {
  const std::string& response = exchange_->received();
  size_t headEnd = response.find("\r\n\r\n");
  size_t bodyStart = headEnd == std::string::npos ? std::string::npos : headEnd + 4;
  // Servers that end lines with a bare line feed are accepted too.
  if (headEnd == std::string::npos) {
    headEnd = response.find("\n\n");
    bodyStart = headEnd == std::string::npos ? std::string::npos : headEnd + 2;
  }
  const std::string_view head = std::string_view(response).substr(0, headEnd);
  const std::string_view statusLine = head.substr(0, std::min(head.find_first_of("\r\n"), head.size()));
  // The shortest accepted line is "HTTP/1.1 200", 12 characters: the space is at index 8 and the
  // status starts at 9.
  if (headEnd == std::string::npos || statusLine.substr(0, 7) != "HTTP/1." || statusLine.size() < 12 ||
      statusLine[8] != ' ') {
    fail("the answer is not an HTTP response");
    return;
  }
  const std::string_view status = statusLine.substr(9);
  if (status.substr(0, 3) != "200") {
    fail("HTTP status " + std::string(status));
    return;
  }
  // A chunked body would carry its chunk sizes among the data, and nothing here decodes them.
  if (const auto encoding = headerValue(head, "transfer-encoding");
      encoding && StringUtil::toLowerAscii(*encoding) != "identity") {
    fail("the answer's transfer encoding \"" + *encoding + "\" is not supported");
    return;
  }
  std::string body = response.substr(bodyStart);
  // Without a length, the closing of the connection alone marks the end of the body.
  if (const auto length = headerValue(head, "content-length")) {
    const auto expected = Num::tryParseInt(*length);
    if (!expected || *expected < 0) {
      fail("the answer's length \"" + *length + "\" is not a number");
      return;
    }
    if (body.size() < static_cast<size_t>(*expected)) {
      fail("the answer was cut short (" + std::to_string(body.size()) + " of " + std::to_string(*expected) +
           " bytes)");
      return;
    }
    // The body is at least this long by now, so this only drops bytes beyond the stated length.
    body.resize(static_cast<size_t>(*expected));
  }
  // The exchange's limit includes 65536 bytes for the head, so a short head can leave room for a
  // body over the limit.
  if (body.size() > kMaxBodyBytes) {
    fail("the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes");
    return;
  }
  body_ = std::move(body);
  state_ = State::Complete;
}

}  // namespace data
