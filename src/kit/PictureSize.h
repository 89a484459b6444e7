#pragma once

#include <cstdint>

namespace kit {

// A picture's width and height in pixels, as a file's header gives them
// before anything is decoded.
struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;

  bool operator==(const PictureSize&) const = default;
};

}  // namespace kit
