#pragma once

namespace kit {

// Gives SDL memory functions that put its large buffers (the window's
// pixels above all) in 2 MB pages where the system allows it: touching a
// large buffer then costs a few page faults instead of one per 4 kB, which
// on a virtual machine is most of the time it takes to open the window.
// Smaller allocations go to the C library as before. Called before SDL
// allocates anything; once is enough.
void useLargePagesForSdl();

}  // namespace kit
