#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// An error of a text reader. what() is the reader's exact message; line()
// and excerpt() say where it stopped, and enclosing() which lines the
// offending one stands under, so that a caller that knows the file can point
// a content author at the place (fileError prints them all), without
// changing the message itself.
// Content that reads, but almost certainly not as its writer meant: where
// (1-based line), what, and the line's text.
struct ParseWarning {
  int32_t line = 0;
  std::string message;
  std::string excerpt;
  bool operator==(const ParseWarning&) const = default;
};

class ParseError : public std::runtime_error {
 public:
  // A line of the text: its 1-based number and its text.
  struct Line {
    int32_t number = 0;
    std::string text;
    bool operator==(const Line&) const = default;
  };

  ParseError(const std::string& message, int32_t line, std::string excerpt, std::vector<Line> enclosing = {})
      : std::runtime_error(message),
        line_(line),
        excerpt_(std::move(excerpt)),
        enclosing_(std::move(enclosing)) {}

  // 1-based line of the text, 0 when the error has no line.
  int32_t line() const { return line_; }
  // The text of that line (or the start of the unread text), possibly cut.
  const std::string& excerpt() const { return excerpt_; }
  // The lines the offending one stands under, the nearest first; empty
  // when it stands under none or the reader has no tree.
  const std::vector<Line>& enclosing() const { return enclosing_; }

 private:
  int32_t line_ = 0;
  std::string excerpt_;
  std::vector<Line> enclosing_;
};
