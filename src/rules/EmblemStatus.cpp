#include "rules/EmblemStatus.h"

namespace booth {

std::string emblemStatusToString(EmblemStatus status) {
  switch (status) {
    case EmblemStatus::VALID:
      return "EmblemStatus.VALID";
    case EmblemStatus::INCORRECT:
      return "EmblemStatus.INCORRECT";
    case EmblemStatus::NONE:
      break;
  }
  return "EmblemStatus.NONE";
}

}  // namespace booth
