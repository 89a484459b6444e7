#pragma once

#include <string>

// The plain system error box of the game's error reports. Shows it through
// the platform (kit::System::showMessageBox: SDL's box over the window, or
// standard error where no box can be shown) and returns when it is closed.
// Bytes that are no UTF-8, and control characters, are shown escaped
// (StringUtil::escapeForMessage).
class MessageBox {
 public:
  static void show(const std::string& title, const std::string& message);
};
