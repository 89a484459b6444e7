#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game's logger. The levels log, info, warn, error and verbose print
// nothing: they take any values and never format them, so passing pieces
// (Trace::log("read ", n, " rows")) instead of a joined text costs nothing.
// Code that would build a costly text for verbose checks showVerbose first.
//
// userError and callstack print plain lines on standard output while
// `enabled` is true; customPrint always prints.
class Trace {
 public:
  // A value printed by userError, callstack and customPrint: a text, a
  // number or a missing value ("null").
  class Value {
   public:
    Value(std::string_view text) : text_(text) {}
    Value(const std::string& text) : text_(text) {}
    Value(const char* text) : text_(text != nullptr ? text : "null") {}
    Value(std::nullptr_t) : text_("null") {}
    Value(const std::optional<std::string>& text) : text_(text ? *text : "null") {}
    Value(bool value) : text_(value ? "true" : "false") {}
    Value(int32_t value) : text_(std::to_string(value)) {}
    Value(int64_t value) : text_(std::to_string(value)) {}
    Value(uint32_t value) : text_(std::to_string(value)) {}
    Value(uint64_t value) : text_(std::to_string(value)) {}
    Value(double value);
    const std::string& text() const { return text_; }

   private:
    std::string text_;
  };

  // Gives the current call stack, one description per frame, innermost
  // first. The kit's (kit::System::getCallStackFrames: demangled names with
  // their file and line, or their module where no line is known) unless a
  // test replaces it.
  using CallStackProvider = std::function<std::vector<std::string>()>;

  static inline bool enabled = true;
  static inline bool showVerbose = false;

  template <class... Args>
  static void log(const Args&...) {}
  template <class... Args>
  static void info(const Args&...) {}
  template <class... Args>
  static void warn(const Args&...) {}
  template <class... Args>
  static void error(const Args&...) {}
  template <class... Args>
  static void verbose(const Args&...) {}

  // One line, the value's text, while `enabled`.
  static void userError(const Value& value);
  // While `enabled`: the value's line, then the call stack as a second
  // write: for each frame a line break and "Called from " + the frame, and
  // a final line break.
  static void callstack(const Value& value);
  // One line, the value's text, always.
  static void customPrint(const Value& value);

  static void setCallStackProvider(CallStackProvider provider);
  // enabled = true, showVerbose = false, the kit's call stack.
  static void reset();
};
