/*
 * Shows the end of a day: messages, the household's budget, its members, tokens, passports and
 * upgrades, with one button to sleep. The constructor measures the report, chooses how it fits and
 * lays everything out; a state machine then tells it in steps, from "off" through "revealText" and
 * "revealBudget" to "on". The messages and the budget go either straight onto the screen or into a
 * scroll window, and reportParent() hides that difference. A click on a budget row balances the
 * budget again, while sleeping applies it and leads to the next day or to an ending.
 */
#include "shell/screen/night/NightScreen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/MemberDisposal.h"
#include "core/Money.h"
#include "core/Num.h"
#include "core/StringUtil.h"
#include "core/Trace.h"
#include "core/Util.h"
#include "data/Days.h"
#include "data/Facts.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "endless/AlltimeStats.h"
#include "entrants/Day.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "media/Speaker.h"
#include "night/BudgetLineSprite.h"
#include "night/Family.h"
#include "night/NightReportLayout.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/ScreenHost.h"
#include "ui/Button.h"
#include "ui/DiagramLine.h"
#include "ui/Layout.h"
#include "ui/Mode.h"
#include "ui/PushButton.h"
#include "ui/RevealTextField.h"
#include "ui/ScrollWindow.h"

namespace screen {

namespace {

using night::NightReportLayout;

// Makes an empty field; the caller sets the text before placing it, since centring needs the
// finished width.
std::shared_ptr<pxBitmapFont::PxTextField> nightField(const std::string& fontId, int32_t color,
                                                      const std::string& name) {
  auto field = data::Fonts::get(fontId)->makeTextField();
  field->set_name(name);
  field->set_color(color);
  return field;
}

}  // namespace

// Passes no family, so the other constructor makes one from the day's summary.
NightScreen::NightScreen(ScreenHost& host, std::shared_ptr<Day> day_)
    : NightScreen(host, std::move(day_), nullptr) {}

// Takes over the given family, or builds one when it is null. The day is checked first because its
// summary is needed for that, and the family must exist before the geometry, which depends on the
// number of members.
NightScreen::NightScreen(ScreenHost& host, std::shared_ptr<Day> day_, std::unique_ptr<night::Family> family)
    : GameScreen(host), day(std::move(day_)), family_(std::move(family)) {
  set_name("nightScreen");
  songId = "Theme";
  enablePause();
  if (!day) throw std::runtime_error("The night needs a day");
  if (!family_) family_ = std::make_unique<night::Family>(day->getSummary());
  clock.start();

  // The upgrades this device can be offered (the game state's).
  const std::vector<Upgrade> offered =
      GameState::instance ? GameState::instance->validUpgrades : std::vector<Upgrade>();
  const int32_t W = Layout::current().pixelWidth;
  const int32_t H = Layout::current().pixelHeight;
  // The counts of members and of offered upgrades go into the geometry, so both must be settled
  // before this call and stay the same while the parts are placed below.
  geometry =
      NightReportLayout::compute(Layout::current().aspect.isLandscape(), W, H, Layout::current().pixelWidth,
                                 Layout::current().pixelHeight, static_cast<int32_t>(family_->members.size()),
                                 static_cast<int32_t>(offered.size()));
  set_mouseEnabled(false);
  set_mouseChildren(true);
  // The dividers are added before the background picture and so lie beneath it.
  for (size_t i = 0; i < geometry.dividerYs.size(); ++i) {
    auto divider = Util::makeFillBitmap(W, 1, kFamilyStatusColor);
    divider->set_name("divider" + Num::formatInt(static_cast<int32_t>(i)));
    divider->set_y(geometry.dividerYs[i]);
    addChild(divider);
  }

  auto background = std::make_shared<kit::Bitmap>(Art::getBitmapData(kBackgroundPicture));
  background->set_name("background");
  background->set_x(std::floor(W / 2.0 - background->get_width() / 2.0));
  background->set_y(0);
  addChild(background);

  sleepButton = Util::makePushButton(Lang::text.get("budget_sleep"));
  sleepButton->set_name("sleepButton");
  // Leaves 23 pixels between the button's right edge and the screen's.
  sleepButton->set_x((W - 23) - sleepButton->get_width());
  sleepButton->set_y(geometry.sleepButtonY);
  sleepButton->whenClick = [this](ui::Button&) { sleepButton_onClick(); };
  addChild(sleepButton);

  auto header = nightField("regular_short", kFamilyStatusColor, "header");
  header->set_text(Lang::text.get("night_endof"));
  header->set_x(std::floor(W / 2.0 - header->finalWidth / 2.0));
  // Stands the text's baseline 9 pixels below the top of the background.
  header->set_y(background->get_y() + 9 - header->get_font()->ascent);
  addChild(header);

  dayTextField = nightField("title_tall", 0x000000, "day");
  dayTextField->set_text(Lang::repl.get("night_day").get(day->id));
  dayTextField->set_x(std::floor(W / 2.0 - dayTextField->finalWidth / 2.0));
  // Centres the field on row 19 whatever the font's height: a field 12 high starts at 13.
  dayTextField->set_y(19 - dayTextField->finalHeight / 2.0);
  addChild(dayTextField);

  auto apartment = NightReportLayout::makeApartment(family_->apartmentClass.get().value_or(""));
  apartment->set_x(geometry.apartmentPos.x);
  apartment->set_y(geometry.apartmentPos.y);
  addChild(apartment);

  // The rows, the message font and the top that let the report fit; a
  // report that fits in none of them scrolls in a window of the column.
  const NightReportLayout::Fit fit = NightReportLayout::chooseFit(
      geometry, NightReportLayout::measure(family_->messages, geometry.messageWidth,
                                           family_->budget.lines.size(), geometry.firstLineWidthAtTopB));
  // The window has to exist before addMessages and addBudget run, since both ask reportParent()
  // where to put their fields. In either branch addMessages runs first, as its result tells
  // addBudget where the messages end.
  if (fit.scrolled) {
    const auto places = NightReportLayout::scrollPlaces(geometry, fit, W);
    scrollWindow = std::make_shared<ui::ScrollWindow>(places.viewport, places.hitArea,
                                                      NightReportLayout::lineStep(fit.messageFont),
                                                      places.arrowX, kFamilyStatusColor);
    // Under the sleep button, which keeps its clicks.
    addChildAt(scrollWindow, getChildIndex(*sleepButton));
    addBudget(fit.tall, addMessages(fit.messageFont, fit.top, places.messageWidth));
  } else {
    // From top B the first line stands beside the window.
    const double first = fit.top == geometry.topB ? geometry.firstLineWidthAtTopB : geometry.messageWidth;
    addBudget(fit.tall, addMessages(fit.messageFont, fit.top, geometry.messageWidth, first));
  }

  // Members stand in a row from the first centre: the third (k = 2) is two steps along, on both
  // axes.
  for (size_t i = 0; i < family_->members.size(); ++i) {
    const double k = static_cast<double>(i);
    NightReportLayout::addMember(*this, *family_->members[i],
                                 {geometry.familyCenter0.x + k * geometry.familyStep.x,
                                  geometry.familyCenter0.y + k * geometry.familyStep.y});
  }
  // A local copy, so joining the day's tokens to it leaves the family's own list as it was.
  std::vector<std::string> tokenIds = family_->tokenIds.get();
  tokenIds.insert(tokenIds.end(), day->tokenIds.begin(), day->tokenIds.end());
  const auto tokenOrder = StringUtil::splitAndTrim(data::Facts::getMiscAttribute("tokenOrder"), " ");
  // Only the slots of tokens some entrant can still hand over on a later
  // story day (an endless run has none).
  std::vector<std::string> toCome;
  if (!day->endless)
    for (const std::string& id : tokenOrder) {
      // The last entry is taken as the latest day, which needs the list in ascending order. With
      // days 3 and 9 the slot is shown on day 5 but not on day 9 itself.
      const auto days = data::Days::getDaysGivingPaper("Token" + id);
      if (!days.empty() && days.back() > day->id) toCome.push_back(id);
    }
  NightReportLayout::addTokens(*this, tokenIds, tokenOrder, toCome, geometry.tokensPos0, geometry.tokensStep);
  // With family passports the number shown is that of the living members; otherwise it is the
  // count of escape passports.
  const bool familyPassports = family_->haveFamilyPassports.get() == 1;
  NightReportLayout::addPassports(
      *this, familyPassports ? family_->getNumMembersAlive() : family_->numEscapePassports.get(),
      familyPassports, geometry.passportPos, geometry.passportBox);
  // Without a game state no upgrade counts as owned.
  NightReportLayout::addUpgrades(
      *this, offered,
      [](Upgrade upgrade) { return GameState::instance && GameState::instance->hasUpgrade(upgrade); },
      geometry.upgradesPos0, geometry.upgradesStep);

  // Set up after the report is laid out: the functions of these states use the budget's rule and
  // total without a null check, and addBudget creates both.
  stater = std::make_unique<Stater>();
  stater->addState("off")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 // Everything already has its place; the states only switch visibility and let the
                 // text run in, so nothing shifts as the report appears.
                 for (const auto& field : messageTextFields) field->set_visible(false);
                 for (const auto& row : budgetLineSprites) row->set_visible(false);
                 budgetDiagramLine->set_visible(false);
                 budgetTotalTextField->set_visible(false);
               })
      .setDuration(1.0, "revealText");
  stater->addState("revealText").addFunc(TimedFunc::STEP, [this] { stepRevealText(); });
  // The rows flash on leaving this state, when all of them have been shown.
  stater->addState("revealBudget")
      .addFunc(TimedFunc::STEP, [this] { stepRevealBudget(); })
      .addFunc(TimedFunc::EXIT, [this] {
        for (const auto& row : budgetLineSprites) row->flashCheck();
      });
  stater->addState("on").addFunc(TimedFunc::ENTER, [this] { showAll(); });
  stater->go("off", true);

  AlltimeStats::publishStats();
}

NightScreen::~NightScreen() = default;

// Adds one field per wrapped line and returns where the next line would start, which is simply
// `top` when there are no messages. The fields are centred on the screen, not on the message
// column.
double NightScreen::addMessages(const std::string& fontId, double top, double width, double firstWidth) {
  const int32_t W = Layout::current().pixelWidth;
  const double step = NightReportLayout::lineStep(fontId);
  double c = top;
  for (const std::string& line :
       NightReportLayout::messageLines(family_->messages, fontId, width, firstWidth)) {
    auto field = ui::RevealTextField::create(fontId);
    field->set_name("message" + Num::formatInt(static_cast<int32_t>(messageTextFields.size())));
    field->set_color(kMessageColor);
    field->set_text(line);
    const auto& font = *field->get_font();
    field->set_x(std::floor(W / 2.0 - field->finalWidth / 2.0));
    // c is the top of the line's capitals, not of the field. With ascent 10, capital height 7 and
    // c at 40, the field goes to 37, its baseline falls on 47 and its capitals begin at 40.
    field->set_y(c - font.ascent + font.capHeight);
    c += step;
    reportParent().addChild(field);
    messageTextFields.push_back(field);
  }
  return c;
}

// Stacks the rows, the rule and the total in a sprite of their own, with y counted from the
// block's top, and places that sprite only once its height is known. messagesBottom is the value
// addMessages returned.
void NightScreen::addBudget(bool tall, double messagesBottom) {
  budgetSprite = std::make_shared<kit::Sprite>();
  budgetSprite->set_name("budget");
  double k = 0;
  for (const auto& line : family_->budget.lines) {
    auto row = std::make_shared<night::BudgetLineSprite>(line, geometry.budgetRect.width, tall);
    row->set_name("line" + Num::formatInt(static_cast<int32_t>(budgetLineSprites.size())));
    // Each click on a row balances the whole budget anew, so one choice can change the total and
    // the button's label.
    row->whenClick = [this] { updateBudgetTotal(); };
    row->set_x(geometry.budgetRect.x);
    row->set_y(k);
    k += row->lineHeight;
    budgetSprite->addChild(row);
    budgetLineSprites.push_back(row);
  }
  budgetDiagramLine = std::make_shared<ui::DiagramLine>(10, Art::getBitmapData("assets/InspectLine.png"));
  budgetDiagramLine->set_name("rule");
  budgetDiagramLine->addPoint({geometry.budgetRect.x - 4, 0});
  budgetDiagramLine->addPoint({geometry.budgetRect.x + geometry.budgetRect.width + 4, 0});
  // k is now the bottom of the last row, so the rule lies directly under it, 4 pixels wider than
  // the rows on either side.
  budgetDiagramLine->set_y(k);
  budgetDiagramLine->draw();
  budgetSprite->addChild(budgetDiagramLine);

  budgetTotalTextField = nightField(night::BudgetLineSprite::kFont, 0xFFFFFF, "total");
  const auto& font = *budgetTotalTextField->get_font();
  // The same placing by capitals as in addMessages: their top is 5 pixels below the rule.
  budgetTotalTextField->set_y(k + 5 - font.ascent + font.capHeight);
  budgetSprite->addChild(budgetTotalTextField);

  // The block, from its top to the bottom of the total, centred between
  // the messages and the bottom of the report (above the floor; measured
  // while the total is still empty); in a scrolled report, right under the
  // messages.
  const double bottom = geometry.reportBottom;
  // The total's y is relative to the block, so its bottom edge is the height of the whole block.
  const double blockHeight = budgetTotalTextField->get_y() + budgetTotalTextField->finalHeight;
  budgetSprite->set_x(0);
  if (scrollWindow) {
    const double y = std::floor(messagesBottom + kScrolledBudgetGap);
    budgetSprite->set_y(y);
    scrollWindow->setContentBottom(y + blockHeight);
    // The window shows whole lines only: it cuts between message lines,
    // rows and the total.
    std::vector<double> breaks;
    // Breaks are positions in the window's content. Message fields lie directly in it, but rows
    // and total lie in the budget sprite, so y is added to theirs.
    for (const auto& field : messageTextFields) {
      breaks.push_back(field->get_y());
      breaks.push_back(field->get_y() + field->finalHeight);
    }
    for (const auto& row : budgetLineSprites) {
      breaks.push_back(y + row->get_y());
      breaks.push_back(y + row->get_y() + row->lineHeight);
    }
    breaks.push_back(y + budgetTotalTextField->get_y());
    breaks.push_back(y + blockHeight);
    scrollWindow->setBreaks(std::move(breaks));
  } else {
    // With messages ending at 100, the report's bottom at 260 and a block 100 high, the block
    // starts at 130, leaving 30 free above and below.
    budgetSprite->set_y(std::floor((messagesBottom + bottom - blockHeight) / 2));
  }
  reportParent().addChild(budgetSprite);
  // Runs last because it needs the rows, the total field and the button in place; it gives the
  // total its first text and position.
  updateBudgetTotal();
}

// The parent for messages and budget. The answer depends on scrollWindow, so the window may not be
// created or dropped between adding the two.
kit::DisplayObjectContainer& NightScreen::reportParent() {
  if (scrollWindow) return *scrollWindow->content;
  return *this;
}

// Scrolls so that `part` comes into view; without a window it does nothing. The y of each parent
// below the content is added up: a row at 24 in a budget block at 180 has its top at 204.
void NightScreen::revealInWindow(const kit::DisplayObject& part) {
  if (!scrollWindow) return;
  // The part's place in the report, whether it sits in the budget block or
  // not.
  double top = part.get_y();
  for (const kit::DisplayObject* p = part.get_parent(); p != nullptr && p != scrollWindow->content.get();
       p = p->get_parent())
    top += p->get_y();
  double height = part.get_height();
  // Text fields and rows use the same heights as the breaks set in addBudget, so the stretch asked
  // for ends on a break.
  if (const auto* field = dynamic_cast<const pxBitmapFont::PxTextField*>(&part)) height = field->finalHeight;
  if (const auto* row = dynamic_cast<const night::BudgetLineSprite*>(&part)) height = row->lineHeight;
  scrollWindow->reveal(top, top + height);
}

// Balances the budget and brings the display into line with it. The balance comes first, since the
// total and the button's label are read from its outcome.
void NightScreen::updateBudgetTotal() {
  night::Budget& budget = family_->budget;
  budget.balance();
  for (const auto& row : budgetLineSprites) row->set_enabled(row->get_enabled());
  budgetTotalTextField->set_text(Money::format(budget.get_total()));
  // Aligned to the right edge of the rows; the width is that of the new text, so this must follow
  // set_text.
  budgetTotalTextField->set_x(geometry.budgetRect.x + geometry.budgetRect.width -
                              budgetTotalTextField->finalWidth);
  // Without a label from the budget the button goes back to its usual text, so an earlier label
  // does not linger.
  const std::optional<std::string> label = budget.getRenameSleepButton();
  if (ui::Mode* normal = sleepButton->findMode("normal"))
    normal->setText(label ? *label : Lang::text.get("budget_sleep")).apply();
}

// Advances the messages by one step per call. Lines already told report nothing left and are
// passed over; the first one still running ends the call, so the lines appear one after another.
// With no messages, or once all are told, the budget follows.
void NightScreen::stepRevealText() {
  for (const auto& field : messageTextFields) {
    field->set_visible(true);
    if (field->stepReveal()) {
      // A scrolled report follows the line being told.
      revealInWindow(*field);
      return;
    }
  }
  stater->go("revealBudget");
}

// Shows four more parts a second, counted from the start of the state. With 6 rows, the last row
// and the rule come at 1.5 seconds, the total at 1.75, and "on" follows at 2.
void NightScreen::stepRevealBudget() {
  const int32_t numLines = static_cast<int32_t>(budgetLineSprites.size());
  const int32_t visible = Num::truncToInt(stater->get_stateTime() * 4);
  // The sound plays once per new count, up to the total; the extra beat before "on" is silent.
  if (visible != numVisibleBudgetLines && visible <= numLines + 1) Speaker::play("text-reveal");
  numVisibleBudgetLines = visible;
  for (int32_t i = 0; i < numLines; ++i) budgetLineSprites[static_cast<size_t>(i)]->set_visible(i < visible);
  budgetDiagramLine->set_visible(visible >= numLines);
  budgetTotalTextField->set_visible(visible >= numLines + 1);
  // A scrolled report follows the rows as they come, down to the total.
  if (visible >= numLines + 1) {
    revealInWindow(*budgetTotalTextField);
  } else if (visible > 0) {
    // min keeps the index on the last row. With no rows at all, any count above 0 takes the branch
    // above, so the index cannot drop below 0.
    revealInWindow(*budgetLineSprites[static_cast<size_t>(std::min(visible, numLines) - 1)]);
  }
  if (visible > numLines + 1) stater->go("on");
}

// Brings the report to its final look from any stage, so it serves both the normal end of the
// reveal and a restored game that skips it.
void NightScreen::showAll() {
  for (const auto& field : messageTextFields) {
    field->set_visible(true);
    field->revealAll();
  }
  for (const auto& row : budgetLineSprites) row->set_visible(true);
  budgetDiagramLine->set_visible(true);
  budgetTotalTextField->set_visible(true);
  // The budget and its total in view; the messages above are a scroll away.
  if (scrollWindow) scrollWindow->scrollToEnd();
}

// The click handler doubles as the flag: sleepButton_onClick clears it, so this turns false once
// the player has chosen to sleep.
bool NightScreen::canSleep() const { return sleepButton && sleepButton->whenClick; }

void NightScreen::sleepButton_onClick() {
  // Once only.
  sleepButton->whenClick = nullptr;
  family_->applyBudget();
  // Read only after the budget is applied, so an ending that this step sets still takes effect
  // tonight. An ending replaces the move to the next day.
  if (family_->wantEndId) {
    goToEnd(*family_->wantEndId);
    return;
  }
  host().advanceToNextDay();
}

void NightScreen::goToEnd(const std::string& endId) {
  if (host().hasScreen("end")) {
    host().fadeToEnd(endId);
    return;
  }
  // The ending pages are not in this build: say so, then the title.
  Trace::userError("The night ends the story (" + endId + "), but this build has no ending screen");
  // Kept in a member so that the dialog outlives this call.
  endConfirm = Confirm::create();
  // Captures the host rather than this screen, and ignores which button was chosen, as there is
  // only one.
  endConfirm->show(*this, [&host = host()](const std::string&) { host.fadeToScreen("title"); },
                   Lang::repl.get("night_noend").get(endId), {{"title", Lang::text.get("confirm_ok")}});
}

void NightScreen::onEnterFrame() {
  // The clock goes first, so that the play time grows by this frame's step.
  clock.update();
  if (GameState::instance) GameState::instance->incPlaytime(clock.get_dt());
}

// The rows are not among those named in listMembers, so they are disposed of and released here,
// before the base class does its part.
void NightScreen::disposeGameScreen() {
  for (const auto& row : budgetLineSprites) row->dispose();
  budgetLineSprites.clear();
  GameScreen::disposeGameScreen();
}

// Goes straight to "on" without telling the report again. Nothing is read from the stash: the
// constructor has already built the report from the day and the family.
bool NightScreen::restoreFromStash(const stash::StashedGame&) {
  stater->go("on", true);
  createUnstashOverlay();
  return true;
}

void NightScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("sleepButton", sleepButton);
  members.member("dayTextField", dayTextField);
  for (auto& field : messageTextFields) members.member("messageTextFields", field);
  members.member("budgetSprite", budgetSprite);
  members.member("budgetDiagramLine", budgetDiagramLine);
  members.member("budgetTotalTextField", budgetTotalTextField);
  members.member("scrollWindow", scrollWindow);
  // Listing the members also ends the state machine, whose functions use this screen's fields, so
  // this method is for disposal and not for mere inspection.
  if (stater) stater->dispose();
  members.member("eventDisposer", eventDisposer);
  members.member("endConfirm", endConfirm);
}

}  // namespace screen
