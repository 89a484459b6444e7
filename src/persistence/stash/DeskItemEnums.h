#pragma once

#include <cstdint>

// The two enumerations of a desk item that its snapshot record keeps. They
// live below the booth, with the snapshot records, so that the save store
// can write and read them; the booth's desk items use them from here.
namespace booth {

// What a desk item is doing, in declaration order (the order is stored).
enum class State : int32_t { NONE, REVEALING, NORMAL, RETURNINGTODOCK, HIDING, HIDDEN, GIVING, GIVEN };

// Where a desk item lies, in declaration order.
enum class Placement : int32_t { OUTER, INNER, FILER, MOUNT };

}  // namespace booth
