#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One wanted person of the day's bulletin as the day keeps it and its
// snapshot holds, less the face (a recipe of the data layer, kept as its
// text): the base of both the criminal (entrants/Criminal) and its snapshot
// record (stash::StashedCriminal, copied whole), whose table of rows
// (StashedCriminal.cpp) writes and reads each member by its key.
struct WantedPersonFields {
  // The position in the day's list; entrants and the bulletin's facts
  // ("Bulletin/Criminal" + index) refer to the criminal by it.
  int32_t index = 0;
  // The rules environment sets it on the criminal an entrant has become; a
  // used criminal is not drawn again.
  bool used = false;
  // The entrant id the criminal is scripted for; none for a random one.
  std::optional<std::string> forTravelerId;
};
