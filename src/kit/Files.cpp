#include "kit/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

namespace kit {

namespace {

std::function<void(const std::string&)>& replaceHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::function<void(const std::string&)>& folderSyncHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kSuffixLength = 10;

std::runtime_error failure(const char* what, const std::string& path, int err) {
  return std::runtime_error(std::string(what) + " " + path + ": " + std::strerror(err));
}

// Closes a descriptor that is still open when its scope is left early. It
// only closes: data is written and checked before, never here.
struct FileHandle {
  int fd = -1;
  FileHandle() = default;
  explicit FileHandle(int f) : fd(f) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
  // Closes now and reports the result (a delayed write error shows here).
  int close() {
    const int f = fd;
    fd = -1;
    return ::close(f);
  }
};

struct DirHandle {
  DIR* dir = nullptr;
  explicit DirHandle(DIR* d) : dir(d) {}
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;
  ~DirHandle() {
    if (dir) closedir(dir);
  }
};

// Writes all of `data`; false with errno set on failure.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Why what a path's stat shows cannot be read as a file; empty for a file.
std::string whyNotAFile(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "Is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "Is a socket, not a file";
  return "Is a device, not a file";
}

// Reads a whole file into a vector of bytes or a string.
template <typename Bytes>
Bytes readWhole(const std::string& path, int64_t maxBytes) {
  const auto refuse = [&path](const std::string& reason) {
    return std::runtime_error("Could not read " + path + ": " + reason);
  };
  const auto tooLong = [&](int64_t size) {
    return refuse("it is " + std::to_string(size) + " bytes long, more than " + std::to_string(maxBytes));
  };
  // What is no file is refused before it is opened: opening a FIFO for
  // reading waits for a writer, and a device may never end.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) throw failure("Could not read", path, errno);
  if (const std::string why = whyNotAFile(named.st_mode); !why.empty()) throw refuse(why);
  if (named.st_size > maxBytes) throw tooLong(named.st_size);
  // Not blocking, in case something else took the name since.
  FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.fd < 0) throw failure("Could not read", path, errno);
  struct stat st {};
  if (fstat(file.fd, &st) != 0) throw failure("Could not read", path, errno);
  if (const std::string why = whyNotAFile(st.st_mode); !why.empty()) throw refuse(why);
  if (st.st_size > maxBytes) throw tooLong(st.st_size);
  // The size is a hint only (files under /proc report 0, and a file may
  // grow while it is read): the bytes are read straight into the result,
  // and once it is full a small buffer finds the end or what follows.
  Bytes out(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0, 0);
  size_t done = 0;
  char more[65536];
  for (;;) {
    const bool full = done == out.size();
    const ssize_t n =
        full ? ::read(file.fd, more, sizeof more) : ::read(file.fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw failure("Could not read", path, errno);
    }
    if (n == 0) break;
    if (full) {
      if (static_cast<int64_t>(done) + n > maxBytes) throw tooLong(static_cast<int64_t>(done) + n);
      out.insert(out.end(), more, more + n);
    }
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return out;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string randomSuffix() {
  // File names only: no game draw, so not the game's random source.
  static std::mt19937_64 generator{std::random_device{}()};
  static const char* const digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string out;
  uint64_t v = generator() ^ static_cast<uint64_t>(::getpid());
  for (size_t i = 0; i < kSuffixLength; ++i) {
    out += digits[v % 36];
    v /= 36;
  }
  return out;
}

// Flushes a folder's names to the disk; `path` is what the caller wrote and
// names the problem.
Files::Durability syncFolderFor(const std::string& folder, const std::string& path) {
  Files::Durability result;
  auto problem = [&](const std::string& reason) {
    result.confirmed = false;
    result.problem = "Could not confirm " + path + " on the disk: " + reason;
    return result;
  };
  if (folderSyncHook()) {
    try {
      folderSyncHook()(folder);
    } catch (const std::exception& e) {
      return problem(e.what());
    }
  }
  FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return problem(std::strerror(errno));
  // Some file systems cannot flush a folder (EINVAL); what they hold is as
  // safe as they can make it.
  if (fsync(dir.fd) != 0 && errno != EINVAL && errno != EROFS) return problem(std::strerror(errno));
  return result;
}

Files::Durability replaceWhole(const std::string& path, const uint8_t* data, size_t size) {
  if (path.empty() || path.back() == '/') throw failure("Could not write", path, EISDIR);
  // The name is replaced, never what a link of that name points to: the
  // rename puts the new file in the link's place. Written through, a link
  // to nothing made files outside the folder (or failed for good when its
  // folder was missing), and one to a file changed that file.
  const std::string folder = folderOf(path);
  // Keep the mode of the file being replaced (or of the one a link led
  // to); a new file gets the usual mode less the umask.
  struct stat old {};
  const bool hadFile = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  std::string temp;
  FileHandle file;
  for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
    temp = (folder == "/" ? std::string() : folder) + "/." + nameOf(path) + std::string(kTempMark) +
           randomSuffix();
    file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file.fd < 0) {
      if (errno != EEXIST) throw failure("Could not write", path, errno);
      continue;
    }
    // The lock tells removeAbandonedTemporaries that a writer owns the
    // file. Taken already means a clean-up got there between the open and
    // the lock and is about to delete it: leave it that one and start anew.
    if (flock(file.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) file.close();
  }
  if (file.fd < 0) throw failure("Could not write", path, EEXIST);

  // Until the rename every failure removes the temporary file (while still
  // holding its lock) and leaves the old file as it was.
  auto fail = [&](const std::string& reason) {
    ::unlink(temp.c_str());
    if (file.fd >= 0) file.close();
    return std::runtime_error("Could not write " + path + ": " + reason);
  };
  if (hadFile && fchmod(file.fd, old.st_mode & 07777) != 0) throw fail(std::strerror(errno));
  if (!writeAll(file.fd, data, size)) throw fail(std::strerror(errno));
  if (fsync(file.fd) != 0) throw fail(std::strerror(errno));
  if (replaceHook()) {
    try {
      replaceHook()(temp);
    } catch (const std::exception& e) {
      throw fail(e.what());
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) throw fail(std::strerror(errno));

  // The new content is in place: from here on a failure only means that
  // the disk did not confirm it.
  Files::Durability result;
  if (file.close() != 0) {
    result.confirmed = false;
    result.problem = "Could not confirm " + path + " on the disk: " + std::strerror(errno);
  }
  const Files::Durability folderResult = syncFolderFor(folder, path);
  return result.confirmed ? folderResult : result;
}

bool isTemporary(std::string_view name) {
  if (name.size() < 1 + kTempMark.size() + kSuffixLength + 1 || name.front() != '.') return false;
  const std::string_view suffix = name.substr(name.size() - kSuffixLength);
  if (name.substr(name.size() - kSuffixLength - kTempMark.size(), kTempMark.size()) != kTempMark)
    return false;
  return std::all_of(suffix.begin(), suffix.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Why a symbolic link at the path cannot be followed (the error stat
// gives: ENOENT for a link to nothing, ELOOP for one that loops); 0 when
// the path is no link or the link leads somewhere.
int linkFollowError(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
  return ::stat(path.c_str(), &st) == 0 ? 0 : errno;
}

}  // namespace

std::vector<uint8_t> Files::readBytes(const std::string& path, int64_t maxBytes) {
  return readWhole<std::vector<uint8_t>>(path, maxBytes);
}

std::string Files::readText(const std::string& path, int64_t maxBytes) {
  return readWhole<std::string>(path, maxBytes);
}

void Files::writeBytes(const std::string& path, std::span<const uint8_t> data) {
  FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.fd < 0) throw failure("Could not write", path, errno);
  if (!writeAll(file.fd, data.data(), data.size())) throw failure("Could not write", path, errno);
  if (file.close() != 0) throw failure("Could not write", path, errno);
}

void Files::writeText(const std::string& path, std::string_view text) {
  writeBytes(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Files::Durability Files::replaceBytes(const std::string& path, std::span<const uint8_t> data) {
  return replaceWhole(path, data.data(), data.size());
}

Files::Durability Files::replaceText(const std::string& path, std::string_view text) {
  return replaceWhole(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool Files::isTemporaryName(std::string_view name) { return isTemporary(name); }

int32_t Files::removeAbandonedTemporaries(const std::string& folder) {
  if (!isFolder(folder)) return 0;
  const std::string base = folder.back() == '/' ? folder : folder + "/";
  int32_t removed = 0;
  for (const Entry& entry : list(folder)) {
    if (entry.isFolder || !isTemporary(entry.name)) continue;
    const std::string path = base + entry.name;
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) continue;
    struct stat opened {};
    if (fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    // A running writer holds the lock until its rename is done.
    if (flock(file.fd, LOCK_EX | LOCK_NB) != 0) continue;
    // Still the same file under that name (a writer that finished has
    // renamed it away)?
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino ||
        named.st_dev != opened.st_dev) {
      continue;
    }
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

std::vector<Files::Entry> Files::list(const std::string& path) {
  DirHandle dir(opendir(path.c_str()));
  if (!dir.dir) throw failure("Could not list folder", path, errno);
  std::vector<Entry> entries;
  for (;;) {
    errno = 0;
    const dirent* d = readdir(dir.dir);
    if (!d) {
      if (errno != 0) throw failure("Could not list folder", path, errno);
      break;
    }
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    bool folder = d->d_type == DT_DIR;
    if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
      struct stat st {};
      folder = ::stat((path + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({name, folder});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

Files::Durability Files::makeFolders(const std::string& path) {
  if (path.empty()) throw failure("Could not create folder", path, ENOENT);
  Durability result;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    const std::string prefix = path.substr(0, pos);
    if (prefix.empty() || prefix.back() == '/') continue;
    if (::mkdir(prefix.c_str(), 0777) == 0) {
      // A new folder is a new name in its parent: flush the parent, or the
      // folder (and every save in it) may vanish with the power.
      const Durability synced = syncFolderFor(folderOf(prefix), prefix);
      if (result.confirmed) result = synced;
      continue;
    }
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && ::stat(prefix.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      throw failure("Could not create folder", path, ENOTDIR);
    }
    throw failure("Could not create folder", path, err);
  }
  return result;
}

void Files::remove(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) throw failure("Could not delete", path, errno);
  const int result = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
  if (result != 0) throw failure("Could not delete", path, errno);
}

Files::Durability Files::move(const std::string& from, const std::string& to) {
  const auto fail = [&](int err) {
    return std::runtime_error("Could not move " + from + " to " + to + ": " + std::strerror(err));
  };
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) throw fail(EEXIST);
  if (::rename(from.c_str(), to.c_str()) != 0) throw fail(errno);
  const size_t slash = to.find_last_of('/');
  return syncFolder(slash == std::string::npos ? std::string(".") : to.substr(0, slash + 1));
}

bool Files::exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

Files::Kind Files::kindOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Kind::Nothing;
  if (S_ISREG(st.st_mode)) return Kind::File;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  if (S_ISFIFO(st.st_mode)) return Kind::Fifo;
  if (S_ISSOCK(st.st_mode)) return Kind::Socket;
  return Kind::Device;
}

bool Files::isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::isNameTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool Files::isDanglingLink(const std::string& path) {
  const int error = linkFollowError(path);
  return error == ENOENT || error == ELOOP;
}

bool Files::isLinkLoop(const std::string& path) { return linkFollowError(path) == ELOOP; }

bool Files::isLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int64_t Files::size(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw failure("Could not read", path, errno);
  return static_cast<int64_t>(st.st_size);
}

int64_t Files::modificationTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw failure("Could not read", path, errno);
  return static_cast<int64_t>(st.st_mtim.tv_sec);
}

int64_t Files::modificationTimeNs(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw failure("Could not read", path, errno);
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void Files::setModificationTimeNs(const std::string& path, int64_t nanoseconds) {
  int64_t seconds = nanoseconds / 1000000000;
  int64_t rest = nanoseconds % 1000000000;
  if (rest < 0) {
    rest += 1000000000;
    --seconds;
  }
  const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), static_cast<long>(rest)}};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw failure("Could not write", path, errno);
}

Files::Durability Files::syncFolder(const std::string& folder) { return syncFolderFor(folder, folder); }

void Files::setReplaceHook(std::function<void(const std::string& tempPath)> hook) {
  replaceHook() = std::move(hook);
}

void Files::setFolderSyncHook(std::function<void(const std::string& folder)> hook) {
  folderSyncHook() = std::move(hook);
}

void Files::reset() {
  replaceHook() = nullptr;
  folderSyncHook() = nullptr;
}

}  // namespace kit
