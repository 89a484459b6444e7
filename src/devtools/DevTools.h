#pragma once

// The development tools' side of the shell's hooks (shell/DevHooks): the
// soak tester, the title page's hidden switches and the fast test booth.
class DevTools {
 public:
  // Installs the hooks; the program's entry calls it before the game
  // starts, the tests before each test.
  static void install();
};
