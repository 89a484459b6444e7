#pragma once

#include <string>
#include <vector>

namespace kit {

// The current call stack, innermost frame first, starting at the caller of
// this function; one description per frame, at most 128. A frame reads
// "function (file:line)" where the program's debug information knows the
// line (inlined calls are frames of their own), otherwise
// "function (module)"; names are demangled.
std::vector<std::string> describeCallStack();

}  // namespace kit
