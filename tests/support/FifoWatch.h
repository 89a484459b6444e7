#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// Watches the FIFOs of a folder for a test of code that must never open one
// for reading: such a reader would wait for a writer for good. The watch
// plays that writer: whenever a FIFO of the folder has a reader, it opens
// it for writing and closes it at once, so that the reader finds an empty
// file and goes on, and the test learns that the FIFO was opened.
class FifoWatch {
 public:
  explicit FifoWatch(std::string folder) : folder_(std::move(folder)), thread_([this] { watch(); }) {}
  FifoWatch(const FifoWatch&) = delete;
  FifoWatch& operator=(const FifoWatch&) = delete;
  ~FifoWatch() {
    stop_ = true;
    thread_.join();
  }

  // The names of the FIFOs opened for reading so far.
  std::set<std::string> opened() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
  }

 private:
  void watch() {
    while (!stop_) {
      if (DIR* dir = opendir(folder_.c_str())) {
        while (const dirent* d = readdir(dir)) {
          const std::string path = folder_ + "/" + d->d_name;
          struct stat st {};
          if (::lstat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) continue;
          // Opening for writing without waiting succeeds only while a
          // reader has it open.
          const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd < 0) continue;
          ::close(fd);
          const std::lock_guard<std::mutex> lock(mutex_);
          opened_.insert(d->d_name);
        }
        closedir(dir);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::string folder_;
  mutable std::mutex mutex_;
  std::set<std::string> opened_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
