#pragma once

#include <memory>
#include <string>

namespace altdate {
class Gregorian;
}

namespace pxBitmapFont {
class PxBitmapFont;
}

// The helpers of Util (core/Util.h) that need texts or fonts, and so live
// beside them.
namespace Util {

// The long date of the current language: the text "date_verbose" with
// "$month" (the text "month_" + month from 1), "$day" (the text "day_" +
// day of the month) and "$year" filled in.
std::string formatVerboseDate(const altdate::Gregorian& date);

// The bitmap font of that name: "assets/fonts/<name>.png" from the asset
// pack (a language pack's copy first) and "assets/fonts/<name>.fnt" through
// the data-reading path, loaded once and then shared through the font store.
std::shared_ptr<pxBitmapFont::PxBitmapFont> getFont(const std::string& name);

}  // namespace Util
