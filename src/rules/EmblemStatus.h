#pragma once

#include <cstdint>
#include <string>

namespace booth {

// The state of a seal on a document: none printed, genuine or forged.
// Declaration order is the index.
enum class EmblemStatus : int32_t { NONE = 0, VALID = 1, INCORRECT = 2 };

// "EmblemStatus.NONE", "EmblemStatus.VALID" or "EmblemStatus.INCORRECT".
std::string emblemStatusToString(EmblemStatus status);

}  // namespace booth
