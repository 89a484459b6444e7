/*
 * Turns one script word into an EngineWord by testing it against the known words in turn. Some
 * must match exactly, others only by their beginning, with what follows becoming the argument.
 * Nothing is carried out here, and a word that fits nothing still gives a valid result.
 */
#include "rules/engine/EngineWord.h"

#include <cctype>
#include <string_view>

namespace booth {

namespace {

bool wordStartsWith(const std::string& word, std::string_view prefix) {
  return word.size() >= prefix.size() && std::string_view(word).substr(0, prefix.size()) == prefix;
}

// Needs from to be no larger than the word's length, which the callers ensure by matching the
// prefix first. A rest that is empty or all white space gives an empty string.
std::string trimmedRest(const std::string& word, size_t from) {
  const std::string rest = word.substr(from);
  const size_t first = rest.find_first_not_of(EngineWord::kWhiteSpace);
  if (first == std::string::npos) return "";
  const size_t last = rest.find_last_not_of(EngineWord::kWhiteSpace);
  return rest.substr(first, last - first + 1);
}

EngineWord make(EngineWord::Kind kind, std::string rest = "") {
  EngineWord w;
  w.kind = kind;
  w.rest = std::move(rest);
  return w;
}

}  // namespace

EngineWord EngineWord::parse(const std::string& word) {
  if (word == "Fingerprint") return make(Kind::FINGERPRINT);
  if (word == "Detain") return make(Kind::DETAIN);
  if (word == "Search") return make(Kind::SEARCH);
  if (wordStartsWith(word, "Custom")) {
    // "Custom Name", "Custom-Name": one separating character is dropped. A
    // name written straight after the word keeps its first letter.
    size_t from = 6;
    // "Custom-Name" and "CustomName" both give "Name". The cast is needed because isalnum is
    // undefined for negative char values.
    if (word.size() > from && !std::isalnum(static_cast<unsigned char>(word[from]))) ++from;
    return make(Kind::CUSTOM, word.substr(from));
  }
  // Any other ending, as in "Leave Now", is still a LEAVE but keeps Side::NONE.
  if (wordStartsWith(word, "Leave")) {
    EngineWord w = make(Kind::LEAVE);
    if (word == "Leave Left") w.side = Side::LEFT;
    if (word == "Leave Right") w.side = Side::RIGHT;
    return w;
  }
  if (word == "Resist") return make(Kind::RESIST);
  if (word == "Unresist") return make(Kind::UNRESIST);
  if (wordStartsWith(word, "News")) return make(Kind::NEWS, trimmedRest(word, 4));
  if (wordStartsWith(word, "Want")) return make(Kind::WANT, trimmedRest(word, 4));
  if (wordStartsWith(word, "Reject")) return make(Kind::REJECT, trimmedRest(word, 6));
  if (wordStartsWith(word, "Night")) return make(Kind::NIGHT, trimmedRest(word, 5));
  if (word == "Break") return make(Kind::BREAK);
  if (wordStartsWith(word, "Tomorrow")) return make(Kind::TOMORROW, trimmedRest(word, 8));
  // Only the beginning is compared, so "Ending" would also be read as END, with "ing" as its id.
  if (wordStartsWith(word, "End")) return make(Kind::END, trimmedRest(word, 3));
  return make(Kind::IGNORED);
}

}  // namespace booth
