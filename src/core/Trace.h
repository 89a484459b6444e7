#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/TextValue.h"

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
  // number (a fraction too) or a missing value ("null"), or a switch
  // ("true", "false").
  class Value : public TextValue {
   public:
    using TextValue::TextValue;
    Value(bool value) : TextValue(value ? "true" : "false") {}
    Value(double value);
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
