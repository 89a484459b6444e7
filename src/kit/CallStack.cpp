#include "kit/CallStack.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#if CHECKPOINT_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

namespace kit {

namespace {

constexpr int kMaxFrames = 128;

std::string demangle(const std::string& name) {
  if (!name.starts_with("_Z")) return name;
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
  return (status == 0 && demangled) ? std::string(demangled.get()) : name;
}

// "function (module)" from the dynamic symbol table (the programs export
// their symbols), or the address in its module when no symbol covers it.
std::string describeBySymbol(uintptr_t pc) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(pc), &info) == 0) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%zx", static_cast<size_t>(pc));
    return text;
  }
  const std::string module = info.dli_fname != nullptr ? info.dli_fname : "?";
  if (info.dli_sname == nullptr) {
    char offset[32];
    std::snprintf(offset, sizeof offset, "+0x%zx",
                  static_cast<size_t>(pc - reinterpret_cast<uintptr_t>(info.dli_fbase)));
    return "?? (" + module + offset + ")";
  }
  return demangle(info.dli_sname) + " (" + module + ")";
}

#if CHECKPOINT_HAVE_LIBBACKTRACE

void ignoreError(void*, const char*, int) {}

// The program's debug information, read on the first call stack and kept
// for the program's life (the library can give nothing back).
backtrace_state* debugInfo() {
  static backtrace_state* const state = backtrace_create_state(nullptr, 1, ignoreError, nullptr);
  return state;
}

int addAddress(void* data, uintptr_t pc) {
  auto& pcs = *static_cast<std::vector<uintptr_t>*>(data);
  // The unwinder ends with an address of 0 - 1.
  if (pc != 0 && pc != UINTPTR_MAX) pcs.push_back(pc);
  return pcs.size() >= kMaxFrames ? 1 : 0;
}

// The frames at one address: the functions inlined there, innermost first,
// then the function that holds them.
struct Lines {
  uintptr_t pc = 0;
  struct Frame {
    std::string function;  // empty when the debug information names none
    std::string place;     // "file:line"
  };
  std::vector<Frame> frames;
};

int addLine(void* data, uintptr_t, const char* file, int line, const char* function) {
  auto& lines = *static_cast<Lines*>(data);
  if (file == nullptr) return 0;
  lines.frames.push_back({function != nullptr ? demangle(function) : std::string(),
                          std::string(file) + ":" + std::to_string(line)});
  return 0;
}

// The exported function whose code holds pc, demangled, with its scope and
// parameters; empty for a function the program does not export.
std::string exportedName(uintptr_t pc) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(pc), &info) == 0 || info.dli_sname == nullptr) return {};
  return demangle(info.dli_sname);
}

std::vector<std::string> describe() {
  std::vector<std::string> out;
  backtrace_state* const state = debugInfo();
  std::vector<uintptr_t> pcs;
  if (state == nullptr || backtrace_simple(state, 0, addAddress, ignoreError, &pcs) != 0 || pcs.empty()) {
    return {};
  }
  for (const uintptr_t pc : pcs) {
    Lines lines;
    lines.pc = pc;
    backtrace_pcinfo(state, pc, addLine, ignoreError, &lines);
    if (lines.frames.empty()) {
      out.push_back(describeBySymbol(pc));
      continue;
    }
    // The holding function goes by its exported name where it has one:
    // debug information of line tables only (clang's -gline-tables-only)
    // names a function without its class or namespace ("TestBody").
    Lines::Frame& holder = lines.frames.back();
    if (std::string exported = exportedName(pc); !exported.empty()) holder.function = std::move(exported);
    for (const Lines::Frame& frame : lines.frames) {
      out.push_back((frame.function.empty() ? describeBySymbol(pc) : frame.function) + " (" + frame.place +
                    ")");
    }
  }
  return out;
}

#endif

// Drops the frames up to this file's public function, found by name since
// inlining and sanitizers change how many there are.
std::vector<std::string> fromCaller(std::vector<std::string> frames) {
  for (size_t i = frames.size(); i-- > 0;) {
    if (frames[i].starts_with("kit::describeCallStack")) {
      frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      break;
    }
  }
  return frames;
}

}  // namespace

std::vector<std::string> describeCallStack() {
#if CHECKPOINT_HAVE_LIBBACKTRACE
  std::vector<std::string> frames = describe();
  if (!frames.empty()) return fromCaller(std::move(frames));
#endif
  void* addresses[kMaxFrames];
  const int count = backtrace(addresses, kMaxFrames);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    // A return address points after its call; one back lies inside it.
    out.push_back(describeBySymbol(reinterpret_cast<uintptr_t>(addresses[i]) - 1));
  }
  return fromCaller(std::move(out));
}

}  // namespace kit
