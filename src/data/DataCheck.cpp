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
#include "data/News.h"
#include "data/Nights.h"
#include "data/PaperDefs.h"
#include "data/Paths.h"
#include "data/StoryPages.h"
#include "data/Travelers.h"
#include "media/loc/Importer.h"

namespace data {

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
  read([] { (void)Errors::getProblems(); });
  const bool haveCourses = read([] { (void)Endlesses::getCourses(); });
  read([] { (void)Emblems::getIds(); });
  read([] { Bodies::loadXml(); });
  read([] { (void)Paths::getPathIds(); });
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
  // The endings the night and the border end the game with.
  add(Ends::getMissingNamedEnds());
  // The entrants' scripts, and the faces the game deals.
  add(Travelers::getErrors());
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
