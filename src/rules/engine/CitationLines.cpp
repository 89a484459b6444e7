/*
 * Builds the lines of a citation from the reasons of a judged visit. It estimates the printed
 * height by measuring each reason in the font of the citation's message mark, and puts a head line
 * on top only when there is room. Problems with fonts or texts are returned beside the lines
 * instead of stopping the citation.
 */
#include "rules/engine/CitationLines.h"

#include <stdexcept>

#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/PaperDefs.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "papers/Mark.h"
#include "papers/PaperDef.h"

namespace booth {

CitationLines::Result CitationLines::make(const std::vector<std::string>& reasons) {
  Result result;
  result.lines = reasons;
  const size_t n = reasons.size();
  // With four or more reasons the head line can never fit, so nothing is measured.
  if (n == 0 || n >= 4) return result;
  int wrapWidth = kDefaultWrapWidth;
  std::string fontName = kDefaultFontName;
  if (const PaperDefPtr def = data::PaperDefs::find("Citation")) {
    if (const MarkPtr mark = def->findMarkWithText("$Message")) {
      wrapWidth = mark->wrapWidth;
      fontName = mark->fontName;
    }
  }
  size_t count = n;
  try {
    const auto fontDef = data::Fonts::get(fontName);
    if (const auto& font = fontDef ? fontDef->get_font() : nullptr) {
      for (const std::string& reason : reasons) {
        if (font->getTextWidth(reason) > wrapWidth) ++count;
      }
    }
  } catch (const std::runtime_error& e) {
    result.problems.push_back(std::string("The citation's message cannot be measured: ") + e.what());
  }
  // Two reasons, one of them too wide, count as 3 and get the head line; three reasons with one
  // too wide count as 4 and do not.
  if (count < 4) {
    if (!Lang::text.resolve("protocol_violated"))
      result.problems.push_back("Text not found: protocol_violated");
    result.lines.insert(result.lines.begin(), Lang::text.get("protocol_violated"));
  }
  return result;
}

}  // namespace booth
