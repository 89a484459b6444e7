/*
 * Writes a reveal value as its upper-case name and reads one from the lower-case rule words of a
 * document kind; the two forms differ, so the output of toString is not a rule.
 */
#include "papers/Reveal.h"

#include "core/EnumNames.h"
#include "core/Num.h"
#include "core/Regex.h"

namespace booth {

namespace {

// Must stay in the order of Reveal::Kind.
constexpr std::string_view kKindNames[] = {"DOCKED", "FROMSLOT", "PRINTBOTTOM", "SPITFROMRIGHT",
                                           "ONDESK", "INFILER",  "PRINTTOP",    "ONWALL"};

}  // namespace

std::string Reveal::toString() const {
  const std::string name(enumName(kKindNames, kind_));
  if (kind_ != Kind::ONDESK) return name;
  return name + "(" + Num::formatInt(x_) + "," + Num::formatInt(y_) + ")";
}

Reveal Reveal::fromRule(std::string_view rule) {
  if (rule == "printbottom") return PRINTBOTTOM();
  if (rule == "spitfromright") return SPITFROMRIGHT();
  if (rule == "infiler") return INFILER();
  if (rule == "printtop") return PRINTTOP();
  // "ondesk:120,80" gives ONDESK(120, 80) and "ondesk:-5,10" gives ONDESK(0, 0), but "OnDesk:1,2"
  // fails this prefix test and ends as FROMSLOT.
  if (rule.rfind("ondesk", 0) == 0) {
    Regex pattern("ondesk:(\\d+),(\\d+)", "i");
    if (!pattern.match(rule)) return ONDESK(0, 0);
    return ONDESK(Num::parseInt(*pattern.matched(1)), Num::parseInt(*pattern.matched(2)));
  }
  return FROMSLOT();
}

}  // namespace booth
