#pragma once

#include <functional>
#include <stdexcept>
#include <string>

// Runs `action` and gives the text of the std::runtime_error it throws, ""
// when it throws none. Any other exception goes on and fails the test.
inline std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}
