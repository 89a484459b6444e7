#pragma once

#include <cstddef>

namespace kit {

// From this size on, SDL's buffers are mapped fresh (zeroed) by
// useLargePagesForSdl.
constexpr size_t kLargeBlock = size_t{1} << 20;

// Gives SDL memory functions that put its large buffers (the window's
// pixels above all) in 2 MB pages where the system allows it: touching a
// large buffer then costs a few page faults instead of one per 4 kB, which
// on a virtual machine is most of the time it takes to open the window.
// Smaller allocations go to the C library as before. Called before SDL
// allocates anything; once is enough.
void useLargePagesForSdl();

// Puts the first 16 MB of the C library's heap in 2 MB pages where the
// system allows it, and lets blocks up to 32 MB come from the heap instead
// of each from a mapping of its own: the pictures, sounds and the asset
// pack the game reads at start then cost a page fault per 2 MB instead of
// per 4 kB. Above that (less than the game holds once the first day is
// under way) the heap is in 4 kB pages, so large pages never hold memory
// the heap does not use. The heap keeps its memory once grown (the game's
// working set stays about the same while it runs). Called first thing in
// main, before the heap is used much.
void useLargePagesForHeap();

}  // namespace kit
