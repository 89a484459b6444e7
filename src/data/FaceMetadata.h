#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace face {

// What the faces file tells about a drawn face, or about a composed face
// combined from its four parts: how old the person looks, the body-mass
// index, how many pixels of the measured height are hair, and which parts
// may be used for a face of uncertain sex. The decoration texts ("head",
// "shoulders", "eyes", "mouth") are carried as data for whoever describes
// the face.
class Metadata {
 public:
  using Decorations = std::map<std::string, std::string>;

  // All three flags hold.
  bool isOkForConfusingGender() const {
    return canBeConfusingHead && canBeConfusingEyes && canBeConfusingNoseMouth;
  }

  bool operator==(const Metadata& other) const = default;

  double age = 40.0;
  int32_t bmi = 24;
  int32_t hairHeightInPixels = 2;
  Decorations decorationYes;
  Decorations decorationNo;
  bool canBeConfusingHead = false;
  bool canBeConfusingEyes = false;
  bool canBeConfusingNoseMouth = false;
};

}  // namespace face
