#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {
class BitmapData;
}

// Where development code hands a text, bytes or a picture meant for a debug
// output folder. This game keeps no such folder: the data is prepared and
// nothing is written, so no name can touch the file system.
class FileUtil {
 public:
  static void saveTextFile(const std::string& name, const std::string& content);
  static void saveBinaryFile(const std::string& name, const std::vector<uint8_t>& bytes);
  static void saveBitmapData(const kit::BitmapData& bitmapData, const std::string& name,
                             const std::string& format = "png");
};
