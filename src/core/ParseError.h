#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// An error of a text reader. what() is the reader's exact message; line()
// and excerpt() say where it stopped, so that a caller that knows the file
// can point a content author at the place ("Days.csv: Unclosed quote from
// ..."), without changing the message itself.
class ParseError : public std::runtime_error {
 public:
  ParseError(const std::string& message, int32_t line, std::string excerpt)
      : std::runtime_error(message), line_(line), excerpt_(std::move(excerpt)) {}

  // 1-based line of the text, 0 when the error has no line.
  int32_t line() const { return line_; }
  // The text of that line (or the start of the unread text), possibly cut.
  const std::string& excerpt() const { return excerpt_; }

 private:
  int32_t line_ = 0;
  std::string excerpt_;
};
