#pragma once

#include <unistd.h>

#include <climits>
#include <string>

// The tests name the source, fixture, program and build folders relative to
// the build folder (CHECKPOINT_SOURCE_DIR and the others), so that what they
// compile to is the same in every clone and a compiler cache can share it.
// They run there: ctest starts them there, and a test program started from
// anywhere else goes there first. CHECKPOINT_EXE_TO_BUILD is the way from
// the program's own folder to the build folder.
namespace support {

inline void enterBuildFolder() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return;
  std::string folder(exe, static_cast<size_t>(n));
  folder.erase(folder.rfind('/') + 1);
  if (chdir((folder + CHECKPOINT_EXE_TO_BUILD).c_str()) != 0) return;
}

}  // namespace support
