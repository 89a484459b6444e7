#pragma once

#include <cstdint>

namespace booth {

// A document's relation to the filer: never goes in, may be dropped in
// (where it shows its filed look), or lives only in the filer (the filer
// envelope, shown open there as on the desk). Declaration order is the
// index.
enum class FilerType : int32_t { NONE = 0, CANFILER = 1, ONLYFILER = 2 };

}  // namespace booth
