#include "kit/Files.h"

#include <dirent.h>
#include <fcntl.h>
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

std::vector<uint8_t> readWhole(const std::string& path) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd < 0) throw failure("Could not read", path, errno);
  struct stat st {};
  if (fstat(file.fd, &st) != 0) throw failure("Could not read", path, errno);
  if (S_ISDIR(st.st_mode)) throw failure("Could not read", path, EISDIR);
  std::vector<uint8_t> out;
  // The size is a hint only: files under /proc report 0.
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(file.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw failure("Could not read", path, errno);
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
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
  static std::mt19937_64 generator{std::random_device{}()};
  static const char* const digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string out;
  uint64_t v = generator();
  for (int i = 0; i < 10; ++i) {
    out += digits[v % 36];
    v /= 36;
  }
  return out;
}

void replaceWhole(const std::string& path, const uint8_t* data, size_t size) {
  if (path.empty() || path.back() == '/') throw failure("Could not write", path, EISDIR);
  const std::string folder = folderOf(path);
  // Keep the mode of the file being replaced; a new file gets the usual
  // mode less the umask.
  struct stat old {};
  const bool hadFile = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  std::string temp;
  FileHandle file;
  for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
    temp = (folder == "/" ? std::string() : folder) + "/." + nameOf(path) + ".tmp-" + randomSuffix();
    file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file.fd < 0 && errno != EEXIST) throw failure("Could not write", path, errno);
  }
  if (file.fd < 0) throw failure("Could not write", path, EEXIST);

  // From here on every failure removes the temporary file; the old file has
  // not been touched until the rename.
  auto fail = [&](const std::string& reason) {
    if (file.fd >= 0) file.close();
    ::unlink(temp.c_str());
    return std::runtime_error("Could not write " + path + ": " + reason);
  };
  if (hadFile && fchmod(file.fd, old.st_mode & 07777) != 0) throw fail(std::strerror(errno));
  if (!writeAll(file.fd, data, size)) throw fail(std::strerror(errno));
  if (fsync(file.fd) != 0) throw fail(std::strerror(errno));
  if (file.close() != 0) throw fail(std::strerror(errno));
  if (replaceHook()) {
    try {
      replaceHook()(temp);
    } catch (const std::exception& e) {
      throw fail(e.what());
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) throw fail(std::strerror(errno));

  // Make the rename itself durable. Some file systems cannot flush a folder
  // (EINVAL); the data is in place then, as far as they can promise.
  FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) throw failure("Could not write", path, errno);
  if (fsync(dir.fd) != 0 && errno != EINVAL && errno != EROFS) throw failure("Could not write", path, errno);
}

}  // namespace

std::vector<uint8_t> Files::readBytes(const std::string& path) { return readWhole(path); }

std::string Files::readText(const std::string& path) {
  const std::vector<uint8_t> bytes = readWhole(path);
  return std::string(bytes.begin(), bytes.end());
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

void Files::replaceBytes(const std::string& path, std::span<const uint8_t> data) {
  replaceWhole(path, data.data(), data.size());
}

void Files::replaceText(const std::string& path, std::string_view text) {
  replaceWhole(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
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

void Files::makeFolders(const std::string& path) {
  if (path.empty()) throw failure("Could not create folder", path, ENOENT);
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    const std::string prefix = path.substr(0, pos);
    if (prefix.empty() || prefix.back() == '/') continue;
    if (::mkdir(prefix.c_str(), 0777) == 0) continue;
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && ::stat(prefix.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      throw failure("Could not create folder", path, ENOTDIR);
    }
    throw failure("Could not create folder", path, err);
  }
}

void Files::remove(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) throw failure("Could not delete", path, errno);
  const int result = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
  if (result != 0) throw failure("Could not delete", path, errno);
}

bool Files::exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool Files::isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

void Files::setReplaceHook(std::function<void(const std::string& tempPath)> hook) {
  replaceHook() = std::move(hook);
}

}  // namespace kit
