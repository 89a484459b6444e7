#pragma once

#include <cstdint>
#include <string>

namespace booth {

// The ids of documents in the booth. The first document of a kind is named
// after the kind ("Passport"); further copies of a kind an entrant may hold
// several of add "_" and their index ("Citation_2"). That is why no kind id
// contains "_". The fact paths of a document begin with its id.
//
// These belong to the document on the desk (booth::Paper), which forwards
// to them; they live here because the rules engine, below the desk, names
// documents the same way.
class PaperId {
 public:
  struct IdAndIndex {
    std::string id;
    int32_t index = 0;
    bool operator==(const IdAndIndex& other) const = default;
  };

  // The kind id for index 0, else kind id + "_" + the index in decimal (a
  // negative index keeps its sign).
  static std::string makeIdWithIndex(const std::string& id, int32_t index);
  // Split at the first "_": the text before it, and the text after it read
  // as a decimal integer (0 when it does not begin with one); without "_",
  // the whole text and 0.
  static IdAndIndex getIdAndIndex(const std::string& idWithIndex);
};

}  // namespace booth
