#include "shell/FileUtil.h"

#include "kit/BitmapData.h"

void FileUtil::saveTextFile(const std::string& name, const std::string& content) {
  (void)name;
  const std::vector<uint8_t> bytes(content.begin(), content.end());
  (void)bytes;
}

void FileUtil::saveBinaryFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  (void)name;
  (void)bytes;
}

void FileUtil::saveBitmapData(const kit::BitmapData& bitmapData, const std::string& name,
                              const std::string& format) {
  (void)name;
  // The encoder runs as the caller expects; its result is not kept.
  if (format == "png") (void)bitmapData.encodePng();
}
