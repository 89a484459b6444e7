#include "data/DataCheck.h"

#include <exception>
#include <stdexcept>

#include "core/Num.h"
#include "core/StringUtil.h"
#include "data/Bodies.h"
#include "data/Days.h"
#include "data/Emblems.h"
#include "data/Endlesses.h"
#include "data/Ends.h"
#include "data/Errors.h"
#include "data/Faces.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/Names.h"
#include "data/News.h"
#include "data/Nights.h"
#include "data/PaperDefs.h"
#include "data/Paths.h"
#include "data/Speeches.h"
#include "data/StoryPages.h"
#include "data/Travelers.h"
#include "media/loc/Importer.h"

namespace data {

namespace {

// The fault sets the entrant scripts draw from ("= error"): a set none of
// whose faults exists gives its entrants none, and a word that finds no
// fault (a misspelt id) gives none of what it was written for; either plays
// on as if the faults file were whole. A faults file without any fault to
// draw is told once.
std::vector<std::string> faultSetErrors() {
  std::vector<std::string> errors;
  const std::vector<Travelers::ValuePlace> sets = Travelers::getAssignedValues("error");
  if (sets.empty()) return errors;
  if (Errors::debugGetErrrors().empty()) {
    errors.push_back(Errors::getFileName() +
                     ": no fault to draw, but the scripts draw faults from it (first at " +
                     sets.front().where + ")");
    return errors;
  }
  for (const Travelers::ValuePlace& set : sets) {
    try {
      for (const std::string& word : Errors::getWordsWithoutFaults(set.value)) {
        // The set named only where it has more than the one word.
        errors.push_back(set.where + ": \"" + word + "\"" +
                         (word == set.value ? "" : " of the fault set \"" + set.value + "\"") +
                         " finds no fault in " + Errors::getFileName());
      }
    } catch (const std::exception& e) {
      errors.push_back(set.where + ": " + e.what());
    }
  }
  return errors;
}

}  // namespace

std::vector<std::string> DataCheck::findErrors() {
  std::vector<std::string> errors;
  const auto add = [&errors](std::vector<std::string> more) {
    for (std::string& error : more) errors.push_back(std::move(error));
  };
  // The files read whole when first used (the intro's pages, the faults,
  // the endless courses, the seals, the body scan, the walk paths): read
  // now, so that one that does not read stops the game here and not at the
  // intro, the first entrant or the first endless run.
  const auto read = [&errors](const auto& load) {
    try {
      load();
      return true;
    } catch (const std::exception& e) {
      errors.emplace_back(e.what());
      return false;
    }
  };
  read([] { (void)StoryPages::loadIntro(); });
  const bool haveFaults = read([] { (void)Errors::getProblems(); });
  const bool haveCourses = read([] { (void)Endlesses::getCourses(); });
  // The seals: every cell a document draws lies on its sheet.
  read([&add] { add(Emblems::getErrors()); });
  // The name pools, of which the game asks a name of either sex.
  read([&add] { add(Names::getErrors()); });
  // The body scan: every picture is cut whole from its sheet.
  if (read([] { Bodies::loadXml(); })) read([&add] { add(Bodies::getErrors()); });
  read([] { (void)Paths::getPathIds(); });
  // What the entrants and the inspector say.
  read([&add] { add(Speeches::getErrors()); });
  add(Days::checkPlayable());
  // Every endless course plays a column of the endless table.
  if (haveCourses) add(Days::checkCourses(Endlesses::getCourses()));
  // The night: what would stop it, the events it applies by name, and the
  // endings and documents its events name.
  add(Nights::getErrors());
  add(Nights::getMissingNamedEvents());
  for (const Nights::CommandPlace& end : Nights::getCommandPlaces("End")) {
    if (!Ends::hasEnd(end.argument)) errors.push_back(end.where + ": End not found: " + end.argument);
  }
  for (const Nights::CommandPlace& paper : Nights::getCommandPlaces("GivePaper")) {
    if (!PaperDefs::find(paper.argument))
      errors.push_back(paper.where + ": Paper not found: " + paper.argument);
  }
  for (const Nights::CommandPlace& news : Nights::getCommandPlaces("News")) {
    if (!News::getTabNode(news.argument)) errors.push_back(news.where + ": News not found: " + news.argument);
  }
  // The endings the night and the border end the game with.
  add(Ends::getMissingNamedEnds());
  // The entrants' scripts, the faults they draw, and the faces the game
  // deals.
  add(Travelers::getErrors());
  if (haveFaults) add(faultSetErrors());
  add(Faces::getMissingFaces());
  // The morning papers: their photographs and stamps.
  add(News::getErrors());
  // A language pack's own fonts: each font the texts are drawn with loads
  // now, not on the first screen that draws it. The built-in fonts load
  // when they are first drawn, as ever.
  if (loc::Importer::hasFontFiles()) {
    for (const Fonts::FontDefPtr& def : Fonts::getAll()) {
      try {
        (void)def->get_font();
      } catch (const std::exception& e) {
        errors.emplace_back(e.what());
      }
    }
  }
  return errors;
}

void DataCheck::run() {
  const std::vector<std::string> errors = findErrors();
  loc::Importer::addReloadFunc(&DataCheck::run);
  if (errors.empty()) return;
  std::string text = "The game cannot play its data files:";
  // Each as a message shows it: bytes of a data file that are no UTF-8
  // escaped, not passed on as they stand.
  for (size_t i = 0; i < errors.size() && i < kMaxShown; ++i)
    text += "\n" + StringUtil::escapeForMessage(errors[i]);
  if (errors.size() > kMaxShown) {
    text += "\n(and " + Num::formatInt(static_cast<int32_t>(errors.size() - kMaxShown)) + " more)";
  }
  throw std::runtime_error(text);
}

}  // namespace data
