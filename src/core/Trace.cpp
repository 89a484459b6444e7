/*
 * Prints values and call stacks on standard output. All printing goes through one write that
 * flushes at once, and the stack comes from a replaceable provider that starts as the kit's.
 */
#include "core/Trace.h"

#include <cstdio>
#include <utility>

#include "core/Num.h"
#include "kit/System.h"

namespace {

// The kit's call stack (demangled function names with their file and line,
// or their module), starting at the caller of Trace::callstack.
std::vector<std::string> kitCallStack() {
  std::vector<std::string> frames = kit::System::getCallStackFrames();
  for (size_t i = 0; i < frames.size(); ++i) {
    // Drops the frames up to and including the logger's own, so its caller comes first; without a
    // match the list stays whole.
    if (frames[i].starts_with("Trace::callstack")) {
      frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      break;
    }
  }
  return frames;
}

Trace::CallStackProvider& provider() {
  // Built on first use, so even a call during static initialization finds it ready.
  static Trace::CallStackProvider instance = kitCallStack;
  return instance;
}

void write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

Trace::Value::Value(double value) : TextValue(Num::formatFloat(value)) {}

void Trace::userError(const Value& value) {
  if (!enabled) return;
  write(value.text() + "\n");
}

void Trace::callstack(const Value& value) {
  if (!enabled) return;
  write(value.text() + "\n");
  std::string stack;
  const std::vector<std::string> frames = provider() ? provider()() : std::vector<std::string>{};
  for (const std::string& frame : frames) {
    stack += "\nCalled from ";
    stack += frame;
  }
  // Frames a and b give "\nCalled from a\nCalled from b\n"; no frames give a lone line break.
  stack += "\n";
  write(stack);
}

void Trace::customPrint(const Value& value) { write(value.text() + "\n"); }

void Trace::setCallStackProvider(CallStackProvider stackProvider) {
  // An empty function brings back the kit's stack.
  provider() = stackProvider ? std::move(stackProvider) : CallStackProvider(kitCallStack);
}

void Trace::reset() {
  enabled = true;
  showVerbose = false;
  provider() = kitCallStack;
}
