#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The operating-system services the game asks of its platform: clocks,
// folders, the browser, the system language, memory, the call stack and the
// error box. Static, like the platform calls it stands in for. The replaceable
// parts (time sources, the browser program, the message box) are hooks that a
// backend or a test installs and resets.
class System {
 public:
  // Whole milliseconds since the program started. Read from the installed
  // time source, so that a headless run can step virtual time.
  static int32_t getTimer();
  // Installs the source of getTimer; an empty function restores the real
  // steady clock.
  static void setTimeSource(std::function<int32_t()> source);

  // Milliseconds since 1970-01-01 UTC, with a fraction.
  static double getWallTime();
  // Installs the source of getWallTime; an empty function restores the
  // system clock.
  static void setWallTimeSource(std::function<double()> source);

  // The folder of the program file, ending with "/".
  static std::string getProgramFolder();
  // The per-user folder where a program of this company and file name keeps
  // its data, ending with "/": $XDG_DATA_HOME (when it is an absolute path)
  // or ~/.local/share, then company/file. The folder is not created. Throws
  // when a name is empty, ".", ".." or holds a "/", or no home is known.
  static std::string getStorageFolder(std::string_view company, std::string_view file);

  // The process's current folder (without a trailing "/", as the system
  // gives it) and changing it; failures throw naming the folder.
  static std::string getCurrentFolder();
  static void setCurrentFolder(const std::string& path);

  // Opens a web address in the user's browser. Only http:, https: and mailto:
  // addresses without control characters are accepted; anything else throws
  // "Refused to open the address: " + url. The browser program is started
  // directly with the address as its one argument (no shell) and is not
  // waited for.
  static void openUrl(const std::string& url);
  // The program openUrl starts ("xdg-open" by default, searched in PATH);
  // an empty text restores the default.
  static void setUrlOpener(const std::string& program);

  // The system language as a lower-case two-letter code, "zh-cn" or "zh-tw"
  // for the Chinese forms, "en" when none is known; taken from LC_ALL,
  // LC_MESSAGES or LANG, the first that is set and not empty.
  static std::string getLanguage();
  // The same rule applied to one locale text such as "de_DE.UTF-8".
  static std::string languageFromLocale(std::string_view locale);

  // Resident memory of the process in bytes; 0 when it cannot be read.
  static int64_t getProcessMemory();

  // The current call stack, innermost frame first, without this call itself;
  // one description per frame: "function (file:line)" where the debug
  // information knows the line, else "function (module)" (see
  // kit/CallStack.h).
  static std::vector<std::string> getCallStackFrames();
  // The frames joined with line breaks.
  static std::string getCallStack();

  // Shows a modal error box. The windowed backend installs the native box;
  // by default (and in headless runs) the title and message go to standard
  // error. An empty function restores the default.
  static void showMessageBox(const std::string& title, const std::string& message);
  static void setMessageBoxHook(std::function<void(const std::string&, const std::string&)> hook);

  // Restores every hook above to its default (for tests).
  static void reset();
};

}  // namespace kit
