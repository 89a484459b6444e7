/*
 * Paints a page's marks onto its own picture and returns the result. The page first gives the
 * picture with its markers painted over and one position for each mark; the marks are then drawn
 * in order as text, image or emblem, with facts filling in those that name one. A running corner,
 * left by the last text or image drawn, places the marks that flow down or right. Random numbers
 * are used in a fixed order, first for the page's ranges and then two for each emblem drawn, so
 * reordering the steps changes the result.
 */
#include "papers/PageSketch.h"

#include <cmath>

#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "data/EmblemIndex.h"
#include "data/Emblems.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "papers/Mark.h"
#include "papers/Page.h"

namespace support {

namespace {

// The clip is in the target's coordinates, so it starts at x, y and not at 0. A clipHeight of 9
// shows just the top 9 rows of a 30-row picture; 0 or less shows it all.
void drawAt(kit::BitmapData& target, const kit::BitmapData& picture, double x, double y, double alpha = 1.0,
            int32_t clipHeight = 0) {
  kit::Matrix move;
  move.translate(x, y);
  const kit::ColorTransform fade(1, 1, 1, alpha);
  const kit::Rectangle clip(x, y, picture.get_width(), clipHeight > 0 ? clipHeight : picture.get_height());
  target.draw(picture, &move, &fade, kit::BlendMode::NORMAL, &clip);
}

}  // namespace

std::shared_ptr<kit::BitmapData> sketchPage(const booth::Page& page, const SketchFacts& facts) {
  auto drawn = page.getInnerBitmapDataAndMarkPositions();
  auto& canvas = *drawn.bitmapData;
  // Bottom right corner of the last text or image drawn. Emblems and skipped marks leave it alone,
  // so a flowing mark closes up over a skipped one.
  kit::Point flow(0, 0);
  for (size_t k = 0; k < page.marks.size() && k < drawn.markPositions.size(); ++k) {
    const booth::Mark& mark = *page.marks[k];
    const kit::Point p = drawn.markPositions[k];
    const auto factId = mark.getFactId();
    if (mark.type == booth::MarkType::TEXT) {
      std::string text = factId ? facts.text(*factId).value_or("") : mark.text.value_or("");
      if (text.empty()) continue;
      // Turns a written backslash and n into a real line break.
      text = StringUtil::replaceAll(text, "\\n", "\n");
      const auto def = data::Fonts::get(mark.fontName);
      auto field = def->makeTextField();
      // In the desk's order: the opacity of a field's background is decided
      // when its picture is made, which the padding and the width do.
      field->set_color(mark.textColor);
      field->set_alignment(mark.textAlignment);
      // The marker sits on the last row of the ascent: at y 40 with an ascent of 8 the field
      // starts at 33 and covers rows 33 to 40 down to there.
      double x = p.x, y = p.y + 1 - def->get_font()->ascent;
      if (mark.flow == booth::Flow::DOWN) {
        y = flow.y + mark.flowPad;
      } else if (mark.flow == booth::Flow::RIGHT) {
        x = flow.x + mark.flowPad;
      }
      if (mark.link) {
        field->set_background(true);
        field->set_backgroundColor(mark.textColor);
        field->set_color(mark.backColor);
        field->set_paddingX(1);
        field->set_paddingY(1);
      } else if (mark.backColor != 0) {
        field->set_background(true);
        field->set_backgroundColor(mark.backColor);
        field->set_paddingX(1);
      }
      if (mark.wrapWidth != 0) {
        field->set_multiLine(true);
        field->set_wordWrap(true);
        field->setWidth(mark.wrapWidth);
      }
      // Runs after the link and background colours are set, so it swaps whatever they left. The @
      // itself is not drawn.
      if (text[0] == '@') {
        const int32_t fore = field->get_color(), back = field->get_backgroundColor();
        field->set_backgroundColor(fore);
        field->set_color(back);
        text = text.substr(1);
      }
      field->set_text(text);
      // Needs the final width, so the text, padding and wrap must be set before. Centred on 50, a
      // field 21 wide starts at 39.
      if (mark.textAlignment == booth::Mark::kAlignCenter) {
        x = std::floor(x - field->finalWidth / 2.0);
      } else if (mark.textAlignment == booth::Mark::kAlignRight) {
        x = std::floor(x - field->finalWidth);
      }
      kit::Matrix move;
      move.translate(x, y);
      canvas.draw(*field, &move);
      flow = kit::Point(x + field->finalWidth, y + field->finalHeight);
    } else if (mark.type == booth::MarkType::IMAGE) {
      const auto picture = factId ? facts.picture(*factId, mark) : mark.getImageBitmapData();
      if (!picture) continue;
      double x = p.x, y = p.y;
      if (mark.flow == booth::Flow::DOWN) {
        y = flow.y + mark.flowPad;
      } else if (mark.flow == booth::Flow::RIGHT) {
        x = flow.x + mark.flowPad;
      }
      if (mark.textAlignment == booth::Mark::kAlignCenter) {
        x = std::floor(x - picture->get_width() / 2.0);
      } else if (mark.textAlignment == booth::Mark::kAlignRight) {
        x = std::floor(x - picture->get_width());
      }
      drawAt(canvas, *picture, x, y, 1.0, mark.clipHeight);
      flow = kit::Point(x + picture->get_width(), y + picture->get_height());
    } else if (mark.type == booth::MarkType::EMBLEM) {
      // The fact only decides whether the seal appears; its text is not used.
      if (factId && !facts.text(*factId)) continue;
      const auto seal =
          data::Emblems::getEmblemBitmapData(*mark.emblemId, facts.nation, data::EmblemIndex::ANY_VALID());
      const double w = seal->get_width(), h = seal->get_height();
      const kit::Rectangle& area = mark.emblemRect;
      // Moves the centre, kept half a seal from each edge: a seal 20 wide in an area from 0 to 100
      // has its centre between 10 and 90.
      const double cx = Util::lerp(area.x + w / 2, area.x + area.width - w / 2, Random::next());
      const double cy = Util::lerp(area.y + h / 2, area.y + area.height - h / 2, Random::next());
      drawAt(canvas, *seal, std::floor(cx) - std::floor(w / 2), std::floor(cy) - std::floor(h / 2), 0.5);
    }
  }
  return drawn.bitmapData;
}

}  // namespace support
