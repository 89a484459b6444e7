#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/StoryPages.h"

namespace data {

// One ending of the story, an "end" element of the endings file.
struct EndDef {
  std::string id;
  // The end screen's song.
  std::string music;
  // The ending's number as written: the statistics show it, and it names
  // the ending's bit of the all-time statistic "EndBits".
  std::string num;
  // The end screen's button leads to the credits rather than the title.
  bool goCredits = false;
  // Another ending whose pages are played instead of this one's own.
  std::optional<std::string> pagesFrom;
  // The achievement awarded when the ending is shown.
  std::optional<std::string> achieve;
  // Its own pages.
  std::vector<StoryPage> pages;
  int32_t line = 0;

  // `num` read as an integer; 0 when it is not a number.
  int32_t getNumber() const;
  // The bit of "EndBits" for an ending number: number 1 is bit 0, 32 is
  // bit 31, and the count goes round every 32 (33 is bit 0 again). Number
  // 0 (also a num that is not a number) and negative numbers fall into the
  // same round, 0 on bit 31: the index is never negative, so the shift is
  // always defined.
  static int32_t bitIndex(int32_t number);
  static uint32_t bit(int32_t number) { return 1u << bitIndex(number); }
};

// The endings file "assets/data/Ends.xml": the root (whatever its name)
// holds one "end" element per ending, in the order the endings are
// counted; other children are ignored. An ending has "id", "music" and
// "num" (required), "gocredits" (on only when exactly "true"), "pages"
// (the id of another ending) and "achieve", and its "page" children (the
// picture story, see StoryPages).
//
// A static database, read on the first query through the language packs
// (whose copy wins) and again after each change of language. Endings
// handed out earlier stay as they were.
class Ends {
 public:
  static constexpr const char* kPath = "assets/data/Ends.xml";

  // The endings the game names itself: the night (night::Family) and the
  // border's rifle (border::Border), whatever the night events say.
  static constexpr const char* kInDebt = "in-debt";
  static constexpr const char* kFamilyDead = "family-dead";
  static constexpr const char* kEscape = "escape";
  static constexpr const char* kFlee = "flee";
  static constexpr const char* kTranqedInnocent = "tranqed-innocent";
  static constexpr const char* kKilledInnocent = "killed-innocent";
  static constexpr const char* kTranqedGuard = "tranqed-guard";
  static constexpr const char* kKilledGuard = "killed-guard";
  static constexpr const char* kTranqedTarget = "tranqed-target";
  static constexpr const char* kKilledTarget = "killed-target";
  struct NamedEnd {
    const char* id;
    const char* when;  // when the game ends with it, for errors
  };
  // Each of them, in that order, with when the game ends with it.
  static const std::vector<NamedEnd>& endsTheGameNames();
  // For the check at start-up: "file: End not found: ID (the game ends
  // with it when ...)" for each of them the file lacks.
  static std::vector<std::string> getMissingNamedEnds();

  // Reads the file and replaces the table. A missing required attribute
  // ("<file>:<line>: end is missing attribute music"), a page's error (see
  // StoryPages::read) or a "pages" that names no ending ("<file>:<line>: end
  // in-debt takes its pages from nowhere, which is no ending") fails the
  // whole load; the table stays as it was.
  static void load();
  // The same from a text; `fileName` names it in errors.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // Every ending's id in file order; an id given twice counts twice.
  static std::vector<std::string> getEndIds();
  // The first ending of that id (compared exactly). Throws "<file>: End not
  // found: <id>" (the file as the last load named it).
  static std::shared_ptr<const EndDef> getEnd(const std::string& id);
  static bool hasEnd(const std::string& id);
  // The pages the ending plays: those of the ending its "pages" names, else
  // its own.
  static std::vector<StoryPage> getPages(const EndDef& end);

  // Forgets the table (for tests); the next query reads the file again.
  static void reset();

 private:
  static void loadIfNeeded();
};

}  // namespace data
