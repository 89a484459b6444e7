/*
 * Draws one row of labels and figures about a day: entrants processed with and without pay,
 * citations and earnings. The constructor lays the row out from left to right with zeros in it,
 * each field placed from the one before. The figures are read from the shared day only when update
 * is called, so the owner has to call it after the day changes.
 */
#include "devtools/FastBoothStatus.h"

#include <string>

#include "data/FontDef.h"
#include "data/Fonts.h"
#include "devtools/FastBooth.h"
#include "entrants/Day.h"
#include "kit/Graphics.h"
#include "media/PxTextField.h"
#include "ui/Layout.h"

namespace test {

namespace {

using Field = std::shared_ptr<pxBitmapFont::PxTextField>;

Field statusField(kit::Sprite& bar, const std::string& name, const std::string& text, uint32_t color,
                  double x) {
  Field field = data::Fonts::get("regular_short")->makeTextField();
  field->set_name(name);
  field->set_color(static_cast<int32_t>(color));
  field->set_text(text);
  field->set_x(x);
  field->set_mouseEnabled(false);
  bar.addChild(field);
  return field;
}

double statusRightOf(const Field& field) { return field->get_x() + field->finalWidth + FastBooth::kPad; }

}  // namespace

FastBoothStatus::FastBoothStatus(std::shared_ptr<Day> day) : day(std::move(day)) {
  set_name("status");
  set_mouseChildren(false);
  kit::Graphics& g = get_graphics();
  g.lineStyle(1, FastBooth::kDividerColor);
  g.moveTo(0, 0);
  g.lineTo(Layout::current().pixelWidth, 0);

  const double pad = FastBooth::kPad;
  // Reads this->day, because the parameter of the same name has been moved from by now. Without a
  // day the label shows 0.
  const Field dayLabel =
      statusField(*this, "dayLabel", "DAY " + std::to_string(this->day ? this->day->id : 0), 0xFFFFFF, pad);
  const Field processed =
      statusField(*this, "processedLabel", "PROCESSED", 0xFFFFFF, dayLabel->get_x() + 60 + pad);
  processedPaidTextField = statusField(*this, "processedPaid", "0", 0x40FF80, statusRightOf(processed));
  // A fixed 15 is kept for the figure before it, not its present width, because update changes the
  // text without moving the fields that follow.
  processedUnpaidTextField =
      statusField(*this, "processedUnpaid", "0", 0xFF4040, processedPaidTextField->get_x() + 15 + pad);
  const Field citations = statusField(*this, "citationsLabel", "CITATIONS", 0xFFFFFF,
                                      processedUnpaidTextField->get_x() + 30 + pad);
  citationsTextField = statusField(*this, "citations", "0", 0xFF4040, statusRightOf(citations));
  const Field earningsLabel =
      statusField(*this, "earningsLabel", "EARNINGS", 0xFFFFFF, citationsTextField->get_x() + 30 + pad);
  salaryTextField = statusField(*this, "salary", "$0", 0x40FF80, statusRightOf(earningsLabel));
}

// Pay for the paid entrants plus bribes less penalties; the result can be negative. With 3 paid,
// bribes of 10 and penalties of 5 it is three salaries plus 5. The count is widened first, so the
// product is worked out in 64 bits.
int64_t FastBoothStatus::earnings(const Day& day) {
  return int64_t{day.numProcessedTravelersPaid} * kSalaryPerEntrant + day.bribeMoney - day.get_penaltyCost();
}

void FastBoothStatus::update() {
  if (!day) return;
  processedPaidTextField->set_text(std::to_string(day->numProcessedTravelersPaid));
  processedUnpaidTextField->set_text(std::to_string(day->numProcessedTravelersUnpaid));
  citationsTextField->set_text(std::to_string(day->get_numCitations()));
  salaryTextField->set_text(std::to_string(earnings(*day)));
}

}  // namespace test
