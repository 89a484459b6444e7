#include "core/Trace.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/Num.h"

namespace {

std::vector<std::string> libraryCallStack() {
  void* frames[64];
  const int count = backtrace(frames, 64);
  std::vector<std::string> out;
  char** names = backtrace_symbols(frames, count);
  if (names == nullptr) return out;
  // Frame 0 is this function.
  for (int i = 1; i < count; ++i) out.emplace_back(names[i]);
  std::free(names);
  return out;
}

Trace::CallStackProvider& provider() {
  static Trace::CallStackProvider instance = libraryCallStack;
  return instance;
}

void write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

Trace::Value::Value(double value) : text_(Num::formatFloat(value)) {}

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
  stack += "\n";
  write(stack);
}

void Trace::customPrint(const Value& value) { write(value.text() + "\n"); }

void Trace::setCallStackProvider(CallStackProvider stackProvider) {
  provider() = stackProvider ? std::move(stackProvider) : CallStackProvider(libraryCallStack);
}

void Trace::reset() {
  enabled = true;
  showVerbose = false;
  provider() = libraryCallStack;
}
