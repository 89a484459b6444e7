#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Files.h"

namespace support {

// The w x h top-left corners of `pictures` side by side, two dark pixels
// apart, written as build/<name>: a sheet of the frames a test looked at.
inline void writeSheetRow(const std::vector<std::shared_ptr<kit::BitmapData>>& pictures, int32_t w, int32_t h,
                          const std::string& name) {
  auto sheet = kit::BitmapData::create((w + 2) * int32_t(pictures.size()), h, false, 0xFF1E2029);
  for (size_t i = 0; i < pictures.size(); ++i)
    sheet->copyPixels(*pictures[i], kit::Rectangle(0, 0, w, h), kit::Point(double((w + 2) * int32_t(i)), 0));
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/" + name, sheet->encodePng());
}

}  // namespace support
