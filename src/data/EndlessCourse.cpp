/*
 * Fills a course from its XML element; the attributes read through XmlAccess::att must be present,
 * while a missing desc simply leaves the description empty.
 */
#include "data/EndlessCourse.h"

#include "core/Num.h"
#include "core/XmlAccess.h"

namespace endless {

Course::Course(pugi::xml_node element) {
  id = XmlAccess::att(element, "id");
  name = XmlAccess::att(element, "name");
  description = element.attribute("desc").as_string();
  dayId = Num::parseInt(XmlAccess::att(element, "day"));
  buttonAssetName = XmlAccess::att(element, "button");
  leaderboardIdFragment = XmlAccess::att(element, "leaderboard");
}

}  // namespace endless
