#pragma once

#include <optional>
#include <string>

namespace pugi {
class xml_node;
}

namespace booth {

// A named set of the sounds a document makes when it is handled: picked up,
// let go, landing, brought to the top of the pile, a page turned. Each is a
// sound id of the sound definitions, or none, and then nothing plays.
class SoundsDef {
 public:
  // Reads a "sounds" element: "id" is required ("sounds is missing
  // attribute id", an XmlAccess::Error); "dragstart", "dragstop", "drop",
  // "totop" and "turnpage" are optional.
  explicit SoundsDef(const pugi::xml_node& element);
  // A set of that id that plays nothing.
  explicit SoundsDef(std::string setId) : id(std::move(setId)) {}

  // Plays the sound of that id; none plays nothing.
  static void play(const std::optional<std::string>& soundId);
  void playDragStart() const { play(dragStart); }
  void playDragStop() const { play(dragStop); }
  void playDrop() const { play(drop); }
  void playToTop() const { play(toTop); }
  void playTurnPage() const { play(turnPage); }

  std::string id;
  std::optional<std::string> dragStart;
  std::optional<std::string> dragStop;
  std::optional<std::string> drop;
  std::optional<std::string> toTop;
  std::optional<std::string> turnPage;
};

}  // namespace booth
