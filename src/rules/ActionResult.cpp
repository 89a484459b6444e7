#include "rules/ActionResult.h"

#include <utility>

namespace booth {

ActionResult ActionResult::ADDEDPAPER(std::string paperId) {
  ActionResult r(Kind::ADDEDPAPER);
  r.paperId_ = std::move(paperId);
  return r;
}

ActionResult ActionResult::REMOVEDPAPER(std::string paperId) {
  ActionResult r(Kind::REMOVEDPAPER);
  r.paperId_ = std::move(paperId);
  return r;
}

ActionResult ActionResult::UPDATEDFACTS(std::string paperId) {
  ActionResult r(Kind::UPDATEDFACTS);
  r.paperId_ = std::move(paperId);
  return r;
}

ActionResult ActionResult::SPEAK(std::string text, bool saidByEntrant, bool pauseAfter) {
  ActionResult r(Kind::SPEAK);
  r.text_ = std::move(text);
  r.saidByEntrant_ = saidByEntrant;
  r.pauseAfter_ = pauseAfter;
  return r;
}

const char* ActionResult::name() const {
  switch (kind_) {
    case Kind::NONE:
      return "NONE";
    case Kind::ADDEDPAPER:
      return "ADDEDPAPER";
    case Kind::REMOVEDPAPER:
      return "REMOVEDPAPER";
    case Kind::UPDATEDFACTS:
      return "UPDATEDFACTS";
    case Kind::SPEAK:
      return "SPEAK";
  }
  return "NONE";
}

std::string ActionResult::toString() const { return std::string("ActionResult.") + name(); }

}  // namespace booth
