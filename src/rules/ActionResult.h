#pragma once

#include <cstdint>
#include <string>

namespace booth {

// What applying one step to the rules environment changed, for the engine
// to show: a document appeared, left or changed, or a line was said. The
// kinds keep their declaration order (the index is the position below).
// Results are short-lived values; nothing keeps them.
class ActionResult {
 public:
  enum class Kind : int32_t {
    NONE = 0,
    ADDEDPAPER = 1,    // paperId
    REMOVEDPAPER = 2,  // paperId (with copy index)
    UPDATEDFACTS = 3,  // paperId
    SPEAK = 4,         // text, saidByEntrant, pauseAfter
  };

  static ActionResult NONE() { return ActionResult(Kind::NONE); }
  static ActionResult ADDEDPAPER(std::string paperId);
  static ActionResult REMOVEDPAPER(std::string paperId);
  static ActionResult UPDATEDFACTS(std::string paperId);
  static ActionResult SPEAK(std::string text, bool saidByEntrant, bool pauseAfter);

  Kind kind() const { return kind_; }
  int32_t index() const { return static_cast<int32_t>(kind_); }
  // "NONE", "ADDEDPAPER", ...
  const char* name() const;
  // "ActionResult." followed by the name.
  std::string toString() const;

  // The arguments; empty or false on the kinds that do not carry them.
  const std::string& paperId() const { return paperId_; }
  const std::string& text() const { return text_; }
  bool saidByEntrant() const { return saidByEntrant_; }
  bool pauseAfter() const { return pauseAfter_; }

  bool operator==(const ActionResult& other) const = default;

 private:
  explicit ActionResult(Kind kind) : kind_(kind) {}

  Kind kind_ = Kind::NONE;
  std::string paperId_;
  std::string text_;
  bool saidByEntrant_ = false;
  bool pauseAfter_ = false;
};

}  // namespace booth
