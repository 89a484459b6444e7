/*
 * Builds the long date from language texts and fetches bitmap fonts, giving the font store one
 * reader for pictures and one for text files.
 */
#include "media/UtilMedia.h"

#include "calendar/Gregorian.h"
#include "media/Art.h"
#include "media/FontLibrary.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"

// getMonth counts from 0 while the text ids count from 1, so a January date asks for "month_1".
std::string Util::formatVerboseDate(const altdate::Gregorian& date) {
  // Text ids: month_1..month_12 day_1..day_31
  const Repl::Map values = {
      {"month", Lang::text.get("month_" + std::to_string(date.getMonth() + 1))},
      {"day", Lang::text.get("day_" + std::to_string(date.getDate()))},
      {"year", std::to_string(date.getFullYear())},
  };
  return Lang::repl.get("date_verbose").get(values);
}

std::shared_ptr<pxBitmapFont::PxBitmapFont> Util::getFont(const std::string& name) {
  return pxBitmapFont::FontLibrary::getFont(
      name, [](const std::string& path) { return Art::getBitmapData(path); },
      [](const std::string& path) { return loc::Importer::getText(path); });
}
