/*
 * Answers the game's platform questions from POSIX calls, /proc and environment variables. The
 * clocks, the address opener and the message box can be replaced through one shared set of hooks,
 * which is read at each call, so a change takes effect at once. Folder and address calls throw
 * runtime_error on failure, while the language and memory calls fall back to "en" and 0. Opening
 * an address runs through a chain: check the text, find the program, then start it detached.
 */
#include "kit/System.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "kit/Ascii.h"
#include "kit/CallStack.h"

extern char** environ;

namespace kit {

namespace {

// Taken when the program is loaded, so getTimer counts from the start.
const std::chrono::steady_clock::time_point kStartTime = std::chrono::steady_clock::now();

const char* const kDefaultUrlOpener = "xdg-open";

struct Hooks {
  std::function<int32_t()> timeSource;
  std::function<double()> wallTimeSource;
  std::string urlOpener = kDefaultUrlOpener;
  std::function<void(const std::string&, const std::string&)> messageBox;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

std::string osError(int err) { return std::strerror(err); }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && ascii::toLower(text.substr(0, prefix.size())) == prefix;
}

// The executable that PATH names for `program` (or `program` itself when it
// holds a slash); empty when there is none.
std::string findProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* env = std::getenv("PATH");
  // An empty PATH counts as unset and gets the same default list.
  const std::string path = (env && *env) ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // The test is <= so that a trailing colon still yields its last, empty entry: "/bin:" gives
  // "/bin", then "" at start 5, and the loop ends at 6.
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    // An empty PATH entry means the current folder.
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Starts `path` with `args` without a shell and without waiting for it: a
// short-lived child starts the program and exits at once, so the program is
// adopted by init and never left as a zombie of ours. Only async-signal-safe
// calls run between fork and exec.
void spawnDetached(const std::string& path, const std::vector<std::string>& args, const std::string& what) {
  // Built before the fork, because allocating memory is not async-signal-safe. The pointers borrow
  // from args, which must outlive the calls below; execve does not write through them.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("Could not open the address " + what + ": " + osError(errno));
  if (child == 0) {
    const pid_t grandchild = fork();
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written a second time.
    if (grandchild < 0) _exit(1);
    if (grandchild == 0) {
      execve(path.c_str(), argv.data(), environ);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // The wait is short, since this child exits right after its own fork. A signal can interrupt it,
  // so EINTR means try again.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      throw std::runtime_error("Could not open the address " + what + ": " + osError(errno));
  }
  // A non-zero status comes from a failed second fork; the outcome of execve is not seen here.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("Could not open the address " + what + ": the browser could not be started");
  }
}

// A relative HOME is ignored in favour of the user database. The found folder points into buf, so
// it is copied into the returned string before buf goes away. Empty means neither source gave an
// absolute path.
std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "";
}

// Each name must stay a single path component: a slash or ".." would lead elsewhere, and a zero
// byte would cut the path short in C calls.
void checkFolderName(std::string_view name, const char* what) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    throw std::runtime_error(std::string("Invalid ") + what + " name for the storage folder: \"" +
                             std::string(name) + "\"");
  }
}

// The frames above the public call are dropped by name rather than by
// count, since inlining and sanitizers change how many there are.
std::vector<std::string> callStack() {
  std::vector<std::string> out = describeCallStack();
  // Searching from the outer end finds the last matching frame, and it goes together with all
  // frames inside it. The prefix also matches getCallStackFrames, so both public calls are
  // covered. With no match the list stays whole.
  for (size_t i = out.size(); i-- > 0;) {
    if (out[i].starts_with("kit::System::getCallStack")) {
      out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      break;
    }
  }
  return out;
}

}  // namespace

int32_t System::getTimer() {
  if (hooks().timeSource) return hooks().timeSource();
  // The casts keep the low 32 bits, so 2147483647 is followed by -2147483648. An installed time
  // source bypasses this and its value is returned as it is.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStartTime)
          .count();
  // A 32-bit counter, as the platform's: it wraps after 24.8 days.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

void System::setTimeSource(std::function<int32_t()> source) { hooks().timeSource = std::move(source); }

double System::getWallTime() {
  if (hooks().wallTimeSource) return hooks().wallTimeSource();
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  // Dividing as double keeps the microseconds as a fraction: 1500 becomes 1.5 ms.
  return static_cast<double>(us) / 1000.0;
}

void System::setWallTimeSource(std::function<double()> source) { hooks().wallTimeSource = std::move(source); }

std::string System::getProgramFolder() {
  std::vector<char> buf(512);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) throw std::runtime_error("Could not find the program folder: " + osError(errno));
    // readlink cuts a long path without an error and adds no terminator. A completely filled
    // buffer may therefore hold a cut path, so it is doubled and read again.
    if (static_cast<size_t>(n) < buf.size()) {
      std::string path(buf.data(), static_cast<size_t>(n));
      const size_t slash = path.rfind('/');
      return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    }
    buf.resize(buf.size() * 2);
  }
}

std::string System::getStorageFolder(std::string_view company, std::string_view file) {
  checkFolderName(company, "company");
  checkFolderName(file, "file");
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is skipped as if it were unset.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const std::string home = homeFolder();
    if (home.empty())
      throw std::runtime_error("No storage folder: neither XDG_DATA_HOME nor a home folder is set");
    base = home + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // Trailing slashes are gone by now except for the root itself, so "/data//" becomes "/data/" and
  // "/" is not doubled.
  if (base != "/") base += '/';
  return base + std::string(company) + "/" + std::string(file) + "/";
}

std::string System::getCurrentFolder() {
  std::vector<char> buf(512);
  for (;;) {
    if (getcwd(buf.data(), buf.size())) return buf.data();
    // ERANGE only means the buffer was too small; other errors are final.
    if (errno != ERANGE) throw std::runtime_error("Could not read the current folder: " + osError(errno));
    buf.resize(buf.size() * 2);
  }
}

void System::setCurrentFolder(const std::string& path) {
  if (chdir(path.c_str()) != 0) {
    throw std::runtime_error("Could not change the current folder to " + path + ": " + osError(errno));
  }
}

void System::openUrl(const std::string& url) {
  bool accepted = false;
  for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
    if (startsWithNoCase(url, scheme) && url.size() > scheme.size()) accepted = true;
  }
  // Read as unsigned, since UTF-8 bytes above 0x7f could be negative as plain char and would then
  // count as control characters.
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) accepted = false;
  }
  if (!accepted) throw std::runtime_error("Refused to open the address: " + url);
  const std::string program = hooks().urlOpener;
  const std::string path = findProgram(program);
  if (path.empty())
    throw std::runtime_error("Could not open the address " + url + ": " + program + " was not found");
  // The program gets its configured name as argv[0], while the resolved path is what is executed.
  spawnDetached(path, {program, url}, url);
}

void System::setUrlOpener(const std::string& program) {
  hooks().urlOpener = program.empty() ? kDefaultUrlOpener : program;
}

// Only a two-letter code followed by the end or a separator counts: "de_DE.UTF-8" gives "de",
// while "C" and "POSIX" give "en". For Chinese the next run of letters decides: "zh_TW.UTF-8" and
// "zh-Hant" give "zh-tw", and plain "zh" gives "zh-cn".
std::string System::languageFromLocale(std::string_view locale) {
  size_t n = 0;
  while (n < locale.size() && isAsciiLetter(locale[n])) ++n;
  const bool ends =
      n == locale.size() || locale[n] == '_' || locale[n] == '-' || locale[n] == '.' || locale[n] == '@';
  if (n != 2 || !ends) return "en";
  const std::string code = ascii::toLower(locale.substr(0, 2));
  if (code != "zh") return code;
  // Chinese: the traditional script is used in Taiwan, Hong Kong and Macao.
  std::string_view rest = locale.substr(2);
  if (!rest.empty() && (rest[0] == '_' || rest[0] == '-')) {
    rest.remove_prefix(1);
    size_t m = 0;
    while (m < rest.size() && isAsciiLetter(rest[m])) ++m;
    const std::string region = ascii::toLower(rest.substr(0, m));
    if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return "zh-tw";
  }
  return "zh-cn";
}

std::string System::getLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty variable settles it, even when its value is "C" and the result is "en";
    // later ones are not tried.
    if (value && *value) return languageFromLocale(value);
  }
  return "en";
}

int64_t System::getProcessMemory() {
  std::ifstream in("/proc/self/statm");
  long long size = 0;
  long long resident = 0;
  // statm counts in pages, total size first and resident second, hence the multiplication by the
  // page size below.
  if (!(in >> size >> resident)) return 0;
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<int64_t>(resident) * page : 0;
}

std::vector<std::string> System::getCallStackFrames() { return callStack(); }

std::string System::getCallStack() {
  std::string out;
  for (const std::string& frame : callStack()) {
    if (!out.empty()) out += '\n';
    out += frame;
  }
  return out;
}

void System::showMessageBox(const std::string& title, const std::string& message) {
  if (hooks().messageBox) {
    hooks().messageBox(title, message);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  std::fflush(stderr);
}

void System::setMessageBoxHook(std::function<void(const std::string&, const std::string&)> hook) {
  hooks().messageBox = std::move(hook);
}

// Assigning a fresh object restores every field's default initializer, so a new hook needs only a
// default there. The start time is separate, and the real timer keeps counting.
void System::reset() { hooks() = Hooks(); }

}  // namespace kit
