/*
 * Keeps a box of wrapped text lines that fills from the top and, once full, pushes older lines out
 * above. A new line is measured first, the older ones move up by the overflow, and only then is it
 * placed, so its y comes from the shifted list.
 */
#include "devtools/FastBoothLog.h"

#include "data/FontDef.h"
#include "data/Fonts.h"
#include "devtools/FastBooth.h"
#include "kit/Graphics.h"
#include "kit/Rectangle.h"
#include "media/PxTextField.h"

namespace test {

FastBoothLog::FastBoothLog(kit::Point size) : size(size) {
  set_scrollRect(kit::Rectangle(0, 0, size.x, size.y));
  kit::Graphics& g = get_graphics();
  g.lineStyle(1, 0x000000);
  g.moveTo(0, size.y);
  g.lineTo(size.x, size.y);
}

void FastBoothLog::addLine(const std::string& text, uint32_t color) {
  const auto field = data::Fonts::get("regular_short")->makeTextField();
  field->setWidth(static_cast<int32_t>(size.x - 2 * FastBooth::kPad));
  field->set_color(static_cast<int32_t>(color));
  field->set_multiLine(true);
  field->set_wordWrap(true);
  field->set_text(text);
  field->set_mouseEnabled(false);

  double shift = field->finalHeight + getBottomY() - size.y;
  if (shift < 0) shift = 0;
  if (!lines.empty() && shift > 0) {
    std::vector<std::shared_ptr<pxBitmapFont::PxTextField>> kept;
    for (const auto& line : lines) {
      line->set_y(line->get_y() - shift);
      if (line->get_y() + line->finalHeight < 0) {
        removeChild(*line);
      } else {
        kept.push_back(line);
      }
    }
    lines.swap(kept);
  }
  field->set_x(FastBooth::kPad);
  field->set_y(getBottomY());
  addChild(field);
  lines.push_back(field);
}

void FastBoothLog::clearLines() {
  for (const auto& line : lines) {
    if (line->get_parent() == this) removeChild(*line);
  }
  lines.clear();
}

double FastBoothLog::getBottomY() const {
  if (lines.empty()) return 0;
  const auto& last = lines.back();
  return last->get_y() + last->finalHeight;
}

}  // namespace test
