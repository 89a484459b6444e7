#pragma once

namespace kit {

// How drawn pixels combine with the pixels already in a bitmap.
enum class BlendMode {
  NORMAL,    // source over destination
  MULTIPLY,  // the channels multiply, then source over destination
};

}  // namespace kit
