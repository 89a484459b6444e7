#pragma once

#include <stdexcept>

// Runs f and swallows the errors a reader reports (std::runtime_error): a
// fuzz target calls what may fail on bad input through it, so that only
// crashes, hangs and other exceptions count as faults.
template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (const std::runtime_error&) {
  }
}
