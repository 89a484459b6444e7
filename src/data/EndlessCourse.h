#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <utility>

namespace endless {

// An endless-mode course, a "course" element of "assets/data/Endlesses.xml"
// (id, name, day, button and leaderboard, all required): which column of
// the endless day table "assets/data/Endless.csv" its days are built from,
// so which documents and rules the run brings. Never changed once read.
class Course {
 public:
  Course() = default;
  Course(std::string id_, std::string name_, int32_t dayId_, std::string buttonAssetName_ = {},
         std::string leaderboardIdFragment_ = {})
      : id(std::move(id_)),
        name(std::move(name_)),
        dayId(dayId_),
        buttonAssetName(std::move(buttonAssetName_)),
        leaderboardIdFragment(std::move(leaderboardIdFragment_)) {}
  // Throws XmlAccess::Error ("course is missing attribute day"); a day
  // that is no number reads 0.
  explicit Course(pugi::xml_node element);

  std::string id;
  std::string name;
  // The line under the name on the course's button (attribute "desc",
  // optional: empty without it).
  std::string description;
  // The day number whose column of the endless table is played.
  int32_t dayId = 0;
  std::string buttonAssetName;
  std::string leaderboardIdFragment;
};

}  // namespace endless
