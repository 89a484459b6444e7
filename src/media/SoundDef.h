#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "media/ShuffledSequence.h"

// One sound effect as "Sounds.xml" defines it: its files, whether it loops,
// its volume scale and fade time, and the room it belongs to.
class SoundDef {
 public:
  // Reads one "sound" element. Throws "<element> is missing attribute id"
  // when it has no id.
  explicit SoundDef(const pugi::xml_node& element);

  std::string id;
  // File names below "assets/sound/", extension included.
  std::vector<std::string> filenames;
  bool loop = false;
  double volScale = 1.0;
  // Seconds: a fade moves the volume by 1/fade per second.
  double fade = 3.0;
  // The definition says "fade": the sound fades in when it starts.
  bool hasFade = false;
  std::optional<std::string> room;
  // Present when there are three files or more.
  std::unique_ptr<ShuffledSequence> shuffledSequence;

  // The file for one play; every call may advance the choice.
  std::string get_filename();
};
