#pragma once

namespace loc {

// Where a language comes from: built into the game (English) or a pack file
// in the loc folder.
enum class LanguagePackSource { BUILTIN, USERADDED };

}  // namespace loc
