#pragma once

#include <functional>

#include "ui/Layout.h"

namespace support {

// Puts a changed copy of the layout in use: for a test of a variant the
// game lays out only for other windows (the tall canvas's big filer handle,
// the touch screen's magnifier), without laying out that whole window.
inline void changeLayout(const std::function<void(Layout&)>& change) {
  Layout layout = Layout::current();
  change(layout);
  Layout::use(layout);
}

}  // namespace support
