// The night report in the whole game on the headless app: where everything
// goes on the wide canvas, the reveal step by step, the optional lines
// switched by the player and balanced, a night played through with two
// clicks and sleep into the next morning's paper, the endings, and a
// resumed night. The sheet build/night-sheet.png shows the report.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Days.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/Nights.h"
#include "data/Travelers.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PlayingSound.h"
#include "media/PxTextField.h"
#include "media/SoundDef.h"
#include "media/Speaker.h"
#include "night/BudgetLineSprite.h"
#include "night/Family.h"
#include "persistence/SaveManager.h"
#include "shell/GameFixture.h"
#include "shell/ScreenPeers.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/news/NewsScreen.h"
#include "shell/screen/night/NightScreen.h"
#include "support/Fixtures.h"
#include "support/HeardSounds.h"
#include "ui/Button.h"
#include "ui/DiagramLine.h"
#include "ui/RevealTextField.h"
#include "ui/ScrollWindow.h"

namespace {

using Strings = std::vector<std::string>;
using screen::NightScreen;
using screen::NightScreenPeer;

class NightScreenTest : public GameTest {
 protected:
  // The game with its own night and news screens (and the test's title,
  // day and pause), the night events of tests/fixtures/nightscreen/ and the
  // three-day table of the night tests.
  Game::Setup nightSetup() {
    Game::Setup s = setup();
    s.screens.erase("night");
    s.screens.erase("news");
    return s;
  }
  void startNights(Game::Setup s) {
    startGame(std::move(s));
    loadNightData();
  }
  // A column for each of our endless courses, as a game that starts again
  // checks.
  static constexpr const char* kEndlessDays =
      "DAY,1,2,3\nFILL,WALKIN,WALKIN,WALKIN\nLINE,6,6,6\nRULES,+RuleCitizensOnly\n";
  static void loadNightData() {
    data::Nights::loadText(fixtureText("nightscreen/Nights.txt"), "Nights.txt");
    data::Days::loadTexts(fixtureText("night/Days.csv"), kEndlessDays, "Days.csv", "Endless.csv");
  }

  // The night table with a TRAVELERS row (one cell a day) and the entrant
  // scripts `travelers`: who can still hand over which token.
  static void loadTokenGivers(const std::string& travelersRow, const std::string& travelers) {
    data::Travelers::loadText(travelers, "Travelers.txt");
    data::Days::loadTexts(fixtureText("night/Days.csv") + travelersRow + "\n", kEndlessDays, "Days.csv",
                          "Endless.csv");
  }

  // The night of day `dayId` after `paid` entrants in time and tonight's
  // events, shown at once.
  void showNight(int32_t dayId, int32_t paid, const Strings& events) {
    GameState::instance->set_dayId(dayId);
    game->story().useDay(DayTables::getDay(dayId));
    ASSERT_NE(game->currentDay(), nullptr);
    game->currentDay()->numMadeTravelers = paid;
    game->currentDay()->numProcessedTravelersPaid = paid;
    for (const std::string& id : events) game->currentDay()->addNightEvent(id);
    game->fadeToScreen("night", true);
    game->step();
    ASSERT_EQ(game->screens().screenName(), "night");
    night = std::dynamic_pointer_cast<NightScreen>(game->screens().gameScreen());
    ASSERT_NE(night, nullptr);
  }

  // Frames until the report stands in full.
  void untilOn() {
    for (int i = 0; i < 60 * 30 && !NightScreenPeer::stater(*night)->isInState("on"); ++i) game->step();
    ASSERT_TRUE(NightScreenPeer::stater(*night)->isInState("on"));
  }

  std::string row(int32_t i) const {
    const auto& r = *NightScreenPeer::budgetLineSprites(*night).at(static_cast<size_t>(i));
    return r.budgetLine->name + " " + std::to_string(r.budgetLine->cost) + (r.get_enabled() ? " *" : " -");
  }
  Strings rows() const {
    Strings out;
    for (size_t i = 0; i < NightScreenPeer::budgetLineSprites(*night).size(); ++i)
      out.push_back(row(static_cast<int32_t>(i)));
    return out;
  }
  std::string total() const { return NightScreenPeer::budgetTotalTextField(*night)->get_text(); }
  std::string sleepLabel() const { return NightScreenPeer::sleepButton(*night)->textField->get_text(); }
  void pressLine(int32_t i) { app->pressOn("game/nightScreen/budget/line" + std::to_string(i)); }
  int32_t fact(const std::string& path) const { return GameState::instance->facts->getValueInt(path); }

  // The ids of the sounds started since the last call, in order.
  Strings sounds() { return heardSounds_.take(); }

  std::shared_ptr<NightScreen> night;

 private:
  HeardSounds heardSounds_;
};

std::string at(const kit::DisplayObject& o) {
  return std::to_string(int(o.get_x())) + "," + std::to_string(int(o.get_y()));
}

// Day 2 of the table, six entrants paid, the school play tonight: one
// message of two lines, six budget rows, four members, no token, no
// passport, no upgrade owned.
TEST_F(NightScreenTest, TheReportOnTheWideCanvas) {
  startNights(nightSetup());
  showNight(2, 6, {"SCHOOL_PLAY"});
  untilOn();
  EXPECT_TRUE(NightScreenPeer::geometry(*night).landscape);
  EXPECT_EQ(night->songId, "Theme");
  EXPECT_TRUE(night->get_canPause());
  EXPECT_EQ(NightScreenPeer::geometry(*night).budgetRect, kit::Rectangle(185, 0, 200, 316));

  const auto child = [this](const std::string& name) {
    const auto found = night->getChildByName(name);
    if (!found) throw std::runtime_error("no " + name);
    return found;
  };
  const auto text = [&](const std::string& name) {
    return std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(child(name));
  };
  EXPECT_EQ(at(*child("background")), "0,0");
  EXPECT_EQ(text("header")->get_text(), "AFTER THE SHIFT");
  EXPECT_EQ(at(*text("header")),
            std::to_string(int(std::floor(285 - text("header")->finalWidth / 2.0))) + ",-1");
  EXPECT_EQ(text("header")->get_color(), 0x556855);
  EXPECT_EQ(NightScreenPeer::dayTextField(*night)->get_text(), "Day 2");
  EXPECT_EQ(NightScreenPeer::dayTextField(*night)->get_color(), 0x000000);
  EXPECT_EQ(NightScreenPeer::dayTextField(*night)->get_y(),
            19 - NightScreenPeer::dayTextField(*night)->finalHeight / 2.0);
  EXPECT_EQ(at(*child("apartment")), "500,9");
  EXPECT_EQ(NightScreenPeer::sleepButton(*night)->get_y(), 278);
  EXPECT_EQ(NightScreenPeer::sleepButton(*night)->get_x() + NightScreenPeer::sleepButton(*night)->get_width(),
            570 - 23);
  EXPECT_EQ(sleepLabel(), "Sleep");

  // The message, wider than the report's column, in two lines of "large"
  // from top A (48), 12 apart, clear of the shoebox.
  ASSERT_EQ(NightScreenPeer::messageTextFields(*night).size(), 2u);
  EXPECT_EQ(NightScreenPeer::messageTextFields(*night)[0]->get_text() + " " +
                NightScreenPeer::messageTextFields(*night)[1]->get_text(),
            "Your son has a part in the school play, The Snow Miller. He needs a costume.");
  for (size_t i = 0; i < 2; ++i) {
    const auto& line = *NightScreenPeer::messageTextFields(*night)[i];
    EXPECT_LE(line.finalWidth, 338);
    EXPECT_EQ(line.get_x(), std::floor(285 - line.finalWidth / 2.0));
    EXPECT_EQ(line.get_y(), 48 - 10 + 7 + 12.0 * static_cast<double>(i));
    EXPECT_EQ(line.get_color(), 0xFFFFFF);
  }

  // Tall rows under the message, centred with the total between the
  // messages' end (72) and a pixel above the floor (299).
  EXPECT_EQ(rows(), (Strings{"SAVINGS 30 *", "WAGES (6 UNCITED VISITS) 30 *", "RENT -20 *", "FOOD -20 *",
                             "HEAT -10 *", "Costume for the school play -5 -"}));
  for (size_t i = 0; i < NightScreenPeer::budgetLineSprites(*night).size(); ++i) {
    EXPECT_EQ(at(*NightScreenPeer::budgetLineSprites(*night)[i]), "185," + std::to_string(17 * int(i)));
    EXPECT_EQ(NightScreenPeer::budgetLineSprites(*night)[i]->lineHeight, 17);
  }
  EXPECT_EQ(NightScreenPeer::budgetDiagramLine(*night)->get_y(), 102);
  EXPECT_EQ(NightScreenPeer::budgetDiagramLine(*night)->points.front().x, 181);
  EXPECT_EQ(NightScreenPeer::budgetDiagramLine(*night)->points.back().x, 389);
  // The total's capitals 5 under the rule ("large": ascent 10, capitals 7).
  EXPECT_EQ(NightScreenPeer::budgetTotalTextField(*night)->get_y(), 102 + 5 - 10 + 7);
  EXPECT_EQ(total(), "$10");
  EXPECT_EQ(NightScreenPeer::budgetTotalTextField(*night)->get_x() +
                NightScreenPeer::budgetTotalTextField(*night)->finalWidth,
            385);
  const double blockHeight = NightScreenPeer::budgetTotalTextField(*night)->get_y() +
                             NightScreenPeer::budgetTotalTextField(*night)->finalHeight;
  EXPECT_EQ(NightScreenPeer::budgetSprite(*night)->get_y(), std::floor((72 + 299 - blockHeight) / 2));
  EXPECT_GE(NightScreenPeer::budgetSprite(*night)->get_y(), 72) << "the budget never runs into the messages";

  // The family down the right, the keepsakes down the left.
  EXPECT_EQ(at(*child("memberwife-OK")), "505,39");
  EXPECT_EQ(at(*child("memberson-OK")), "505,82");
  EXPECT_EQ(at(*child("membermil-OK")), "505,125");
  EXPECT_EQ(at(*child("memberuncle-OK")), "505,168");
  EXPECT_EQ(text("memberuncle-status")->get_text(), "Bořek (uncle)");
  // No token yet: no slots; the family's own passports, one for each of
  // the four; no upgrade owned: none shown.
  for (int32_t i = 0; i < night->get_numChildren(); ++i) {
    const std::string& name = night->getChildAt(i)->get_name();
    EXPECT_FALSE(name.starts_with("token-")) << name;
    EXPECT_FALSE(name.starts_with("upgrade-")) << name;
  }
  EXPECT_EQ(at(*child("passport")), "76,158");
  EXPECT_EQ(text("passportCount")->get_text(), "x4");
  // The rows and the total in the messages' type.
  EXPECT_EQ(NightScreenPeer::budgetTotalTextField(*night)->get_font(), data::Fonts::get("large")->get_font());
  EXPECT_EQ(NightScreenPeer::budgetLineSprites(*night)[0]->textFieldL->get_font(),
            data::Fonts::get("large")->get_font());

  auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
  const kit::Matrix twice(2, 0, 0, 2, 0, 0);
  sheet->draw(*night, &twice);
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/night-sheet.png", sheet->encodePng());
}

// The family after hard nights: a cold and hungry wife, a sick and cold
// son, a very sick grandmother, a dead uncle and the niece well; two
// tokens kept and the rule book's tabs from Bořek: each member's portrait
// in the gravest state with the cold and the hunger over it, the names
// under the portraits, the tokens in their slots and the five slots left
// each with the faint emblem of its nation, the one upgrade owned alone
// (build/night-family-sheet.png).
TEST_F(NightScreenTest, TheFamilyAsTheNightsLeaveIt) {
  startNights(nightSetup());
  GameState::instance->facts->setValueText("Night/wife", "hungry=1 cold=1 sick=0");
  GameState::instance->facts->setValueText("Night/son", "hungry=0 cold=2 sick=1");
  GameState::instance->facts->setValueText("Night/mil", "sick=3");
  GameState::instance->facts->setValueText("Night/uncle", "sick=3");
  GameState::instance->facts->setValueText("Night/HaveNiece", "1");
  GameState::instance->facts->setValueText("Night/TokenIds", "Quenna;Velmora");
  GameState::instance->giveUpgrade(Upgrade::RULEBOOK_TABS);
  // The teacher can still hand over the other five on the third day.
  loadTokenGivers("TRAVELERS,,,CORVANE_LENKA",
                  "CORVANE_LENKA\n\t+ TokenYelvaria\n\t+ TokenOstrelund\n\t+ TokenSarvonne\n"
                  "\t+ TokenBolvenia\n\t+ TokenDastrevia\n");
  showNight(2, 6, {});
  untilOn();
  Strings shown;
  for (int32_t i = 0; i < night->get_numChildren(); ++i) {
    const auto& c = *night->getChildAt(i);
    const std::string& name = c.get_name();
    if (name.starts_with("member") || name.starts_with("token-") || name.starts_with("upgrade-"))
      shown.push_back(name + " " + at(c));
  }
  EXPECT_EQ(shown, (Strings{"memberwife-OK 505,39",
                            "memberwife-COLD 505,39",
                            "memberwife-HUNGRY 505,39",
                            "memberwife-status " + at(*night->getChildByName("memberwife-status")),
                            "memberson-SICK 505,82",
                            "memberson-COLD 505,82",
                            "memberson-status " + at(*night->getChildByName("memberson-status")),
                            "membermil-VERYSICK 505,125",
                            "membermil-status " + at(*night->getChildByName("membermil-status")),
                            "memberuncle-DEAD 505,168",
                            "memberuncle-status " + at(*night->getChildByName("memberuncle-status")),
                            "memberniece-OK 505,211",
                            "memberniece-status " + at(*night->getChildByName("memberniece-status")),
                            "token-Quenna 23,184",
                            "token-Velmora 23,246",
                            "token-empty0 23,60",
                            "token-empty1 23,91",
                            "token-empty2 23,122",
                            "token-empty3 23,153",
                            "token-empty5 23,215",
                            "upgrade-RULEBOOK_TABS 69,205"}));
  // Each name under its portrait, clear of it.
  for (const char* id : {"wife", "son", "mil", "uncle", "niece"}) {
    SCOPED_TRACE(id);
    const auto name = std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(
        night->getChildByName(std::string("member") + id + "-status"));
    ASSERT_NE(name, nullptr);
    const auto& font = *name->get_font();
    double portraitFoot = 0;
    for (int32_t i = 0; i < night->get_numChildren(); ++i) {
      const auto& c = *night->getChildAt(i);
      if (c.get_name().starts_with(std::string("member") + id + "-") && &c != name.get())
        portraitFoot = c.get_y() + c.get_height();
    }
    EXPECT_GT(name->get_y() + font.ascent - font.capHeight, portraitFoot);
  }
  auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
  const kit::Matrix twice(2, 0, 0, 2, 0, 0);
  sheet->draw(*night, &twice);
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/night-family-sheet.png", sheet->encodePng());
}

// A slot is drawn only while its token can still come: the envoy hands
// over Ostrelund's token on the second day only, the teacher Sarvonne's on
// the third; Quenna's is kept. The first night shows both slots, the
// second only Sarvonne's, the third none (build/night-tokens-sheet.png:
// the first night above, the second below).
TEST_F(NightScreenTest, ASlotIsDrawnOnlyWhileItsTokenCanStillCome) {
  startNights(nightSetup());
  GameState::instance->facts->setValueText("Night/TokenIds", "Quenna");
  loadTokenGivers("TRAVELERS,,ENVOY_BRANNHOLT,\"ENVOY_BRANNHOLT\nCORVANE_LENKA\"",
                  "ENVOY_BRANNHOLT\n\t? Day/Id == 2\n\t\t+ TokenOstrelund\n\t\tBREAK\n"
                  "CORVANE_LENKA\n\t+ TokenSarvonne\n");
  struct Case {
    int32_t night;
    Strings tokens;
  };
  auto sheet = kit::BitmapData::create(1140, 1280, false, 0xFF000000u);
  for (const Case& c : {Case{1, {"token-Quenna", "token-empty1", "token-empty2"}},
                        Case{2, {"token-Quenna", "token-empty2"}}, Case{3, {"token-Quenna"}}}) {
    SCOPED_TRACE(c.night);
    showNight(c.night, 6, {});
    untilOn();
    Strings tokens;
    for (int32_t i = 0; i < night->get_numChildren(); ++i)
      if (night->getChildAt(i)->get_name().starts_with("token-"))
        tokens.push_back(night->getChildAt(i)->get_name());
    EXPECT_EQ(tokens, c.tokens);
    if (c.night < 3) {
      const kit::Matrix place(2, 0, 0, 2, 0, (c.night - 1) * 640.0);
      sheet->draw(*night, &place);
    }
  }
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/night-tokens-sheet.png", sheet->encodePng());
}

// A night past anything the story has: ten messages of our nights and
// twenty-four budget rows fit no type and no top, so the report scrolls in
// a window of the column: each part inside the window and under the day's
// title, nothing over anything else, the window following the report as it
// appears and resting on the budget and its total; the wheel and the
// arrows bring the messages back, and only rows in view take a press.
TEST_F(NightScreenTest, ANightTooLongForTheScreenScrollsInAWindow) {
  startNights(nightSetup());
  std::string events = fixtureText("nightscreen/Nights.txt");
  events +=
      "\nLONG_NIGHT\n"
      "\t\" Your wife kept the last of the sausage for your first day at the gate.\n"
      "\t\" Your son asks whether you stamped anyone important.\n"
      "\t\" A notice on the stairs of block C: the rent goes up at the end of the week.\n"
      "\t\" Someone pushed an envelope under the door of C8. Inside: a black feather and a folded note.\n"
      "\t\" A week at the gate. The Ministry sends no word of thanks, but the pay came.\n"
      "\t\" Two boys of Vojta's class are at home with the grey fever.\n"
      "\t\" Ludmila boils everything that will fit in the big pot.\n"
      "\t\" The coal merchant has none left until Thursday. Bořek burns the old newspapers, then the "
      "chair with the short leg.\n"
      "\t\" Ludmila counts everyone at supper, twice, and does not say why.\n"
      "\t\" The winter market on the square. Vojta wants chestnuts. Květa wants to see the lights.\n";
  for (int i = 0; i < 6; ++i) {
    events += "\t> Chestnuts at the market | -3 | NO\n\t> Ministry commendation | 10 | MUSTPAY\n";
    events += "\t> Hardship allowance | 10 | YES\n";
  }
  events += "\t> Costume for the school play | -5 | NO\n";
  data::Nights::loadText(events, "Nights.txt");
  showNight(2, 6, {"LONG_NIGHT"});
  ASSERT_NE(NightScreenPeer::scrollWindow(*night), nullptr) << "the report does not fit";
  const ui::ScrollWindow& window = *NightScreenPeer::scrollWindow(*night);
  const kit::Rectangle& view = window.viewport;
  EXPECT_GE(NightScreenPeer::messageTextFields(*night).size(), 10u);
  EXPECT_EQ(NightScreenPeer::budgetLineSprites(*night).size(), 24u);

  // The window: below the day's title, down to a pixel above the floor (at
  // 300 in the report's picture), on the canvas; its arrows beside the
  // budget's boxes.
  EXPECT_GE(view.y, NightScreenPeer::dayTextField(*night)->get_y() +
                        NightScreenPeer::dayTextField(*night)->finalHeight);
  EXPECT_EQ(view.y + view.height, 299);
  EXPECT_GE(view.x, 0);
  EXPECT_LE(view.x + view.width, 570);
  EXPECT_GT(window.get_maxScroll(), 0);

  // Every part of the report in the content, in its column, one under the
  // other: each message line, then each row, the rule and the total.
  struct Part {
    std::string name;
    double top, bottom, left, right;
  };
  std::vector<Part> parts;
  for (const auto& field : NightScreenPeer::messageTextFields(*night)) {
    ASSERT_EQ(field->get_parent(), window.content.get());
    parts.push_back({field->get_text(), field->get_y(), field->get_y() + field->finalHeight, field->get_x(),
                     field->get_x() + field->finalWidth});
  }
  const double budgetY = NightScreenPeer::budgetSprite(*night)->get_y();
  for (const auto& row : NightScreenPeer::budgetLineSprites(*night)) {
    const kit::Rectangle b = row->getBounds(NightScreenPeer::budgetSprite(*night).get());
    parts.push_back({row->budgetLine->name, budgetY + row->get_y(), budgetY + row->get_y() + row->lineHeight,
                     b.x, b.x + b.width});
  }
  const auto& totalField = *NightScreenPeer::budgetTotalTextField(*night);
  parts.push_back({"total", budgetY + totalField.get_y(),
                   budgetY + totalField.get_y() + totalField.finalHeight, totalField.get_x(),
                   totalField.get_x() + totalField.finalWidth});
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(parts[i].name);
    EXPECT_GE(parts[i].left, NightScreenPeer::geometry(*night).budgetRect.x - 20);
    EXPECT_LE(parts[i].right, window.upArrow->get_x());
    if (i > 0) {
      EXPECT_GE(parts[i].top, parts[i - 1].bottom - 3) << "under " << parts[i - 1].name;
    }
  }
  EXPECT_EQ(parts.back().bottom, view.y + view.height + window.get_maxScroll());

  // Whether a part shows whole in the window at the current scroll.
  const auto inView = [&](const Part& part) {
    const double top = part.top - window.get_scroll();
    const double bottom = part.bottom - window.get_scroll();
    return top >= view.y && bottom <= view.y + view.height;
  };
  // The window follows the report as it appears: the line being told, then
  // the rows as they come.
  size_t told = 0;
  size_t toldInView = 0;
  for (int frame = 0; frame < 60 * 60 && !NightScreenPeer::stater(*night)->isInState("on"); ++frame) {
    game->step();
    for (size_t i = 0; i < NightScreenPeer::messageTextFields(*night).size(); ++i) {
      const auto& field = *NightScreenPeer::messageTextFields(*night)[i];
      if (!field.get_visible() || field.get_text().empty() || field.get_text() == field.fullText) continue;
      ++told;
      toldInView += inView(parts[i]) ? 1 : 0;
    }
    const size_t rows = static_cast<size_t>(std::max(0, NightScreenPeer::numVisibleBudgetLines(*night)));
    if (rows > 0 && rows <= NightScreenPeer::budgetLineSprites(*night).size()) {
      ++told;
      toldInView += inView(parts[NightScreenPeer::messageTextFields(*night).size() + rows - 1]) ? 1 : 0;
    }
  }
  ASSERT_TRUE(NightScreenPeer::stater(*night)->isInState("on"));
  EXPECT_GT(told, 100u);
  EXPECT_EQ(toldInView, told) << "a line or a row appeared out of view";
  EXPECT_EQ(window.get_scroll(), window.get_maxScroll()) << "resting on the budget";
  EXPECT_TRUE(inView(parts.back())) << "the total";
  EXPECT_FALSE(inView(parts.front())) << "the first message went up";
  EXPECT_TRUE(window.upArrow->get_visible());
  EXPECT_FALSE(window.downArrow->get_visible());
  // The sheet: the report at rest above, scrolled to its top below.
  auto sheet = kit::BitmapData::create(1140, 1280, false, 0xFF000000u);
  const kit::Matrix upper(2, 0, 0, 2, 0, 0);
  sheet->draw(*night, &upper);

  // The wheel over the window: a step per line, up to the top.
  const kit::Point over = night->localToGlobal({285, view.y + view.height / 2});
  const double before = window.get_scroll();
  app->wheel(over.x, over.y, 1);
  EXPECT_EQ(window.get_scroll(), before - 12);
  app->wheel(over.x, over.y, 1000);
  EXPECT_EQ(window.get_scroll(), 0);
  EXPECT_TRUE(inView(parts.front()));
  EXPECT_FALSE(window.upArrow->get_visible());
  EXPECT_TRUE(window.downArrow->get_visible());
  const kit::Matrix lower(2, 0, 0, 2, 0, 640);
  sheet->draw(*night, &lower);
  // At the top the last rows are out of view: a press where the last row
  // would be does not reach it; the down arrow brings it back.
  const std::string last = "game/nightScreen/scrollWindow/content/budget/line23";
  const auto lastRow = NightScreenPeer::budgetLineSprites(*night).back();
  ASSERT_EQ(row(23), "Costume for the school play -5 -");
  if (!inView(parts[parts.size() - 2])) {
    const kit::Point hidden = lastRow->localToGlobal({20, 6});
    app->press(hidden.x, hidden.y);
    app->release(hidden.x, hidden.y);
    EXPECT_EQ(row(23), "Costume for the school play -5 -") << "a row out of view takes no press";
  }
  for (int i = 0; i < 200 && window.downArrow->get_visible(); ++i)
    app->clickOn("game/nightScreen/scrollWindow/down");
  EXPECT_EQ(window.get_scroll(), window.get_maxScroll());
  app->pressOn(last);
  EXPECT_EQ(row(23), "Costume for the school play -5 *");
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/night-long-sheet.png", sheet->encodePng());
}

// "off" for a second, the message letter by letter, then one row every
// 0.25 s with "text-reveal" for each row, the rule and the total, then
// "on"; the optional line's box blinks once the budget stands.
TEST_F(NightScreenTest, TheReportAppearsStepByStep) {
  startNights(nightSetup());
  showNight(2, 6, {"SCHOOL_PLAY"});
  const int32_t L = static_cast<int32_t>(NightScreenPeer::budgetLineSprites(*night).size());
  ASSERT_EQ(L, 6);
  EXPECT_TRUE(NightScreenPeer::stater(*night)->isInState("off"));
  const auto anyVisible = [this] {
    for (const auto& f : NightScreenPeer::messageTextFields(*night))
      if (f->get_visible()) return true;
    for (const auto& r : NightScreenPeer::budgetLineSprites(*night))
      if (r->get_visible()) return true;
    return NightScreenPeer::budgetDiagramLine(*night)->get_visible() ||
           NightScreenPeer::budgetTotalTextField(*night)->get_visible();
  };
  EXPECT_FALSE(anyVisible());
  int frames = 0;
  while (NightScreenPeer::stater(*night)->isInState("off")) {
    game->step();
    ++frames;
    ASSERT_LT(frames, 200);
  }
  EXPECT_NEAR(frames, 60, 2) << "one second";
  EXPECT_TRUE(NightScreenPeer::stater(*night)->isInState("revealText"));
  while (NightScreenPeer::stater(*night)->isInState("revealText")) {
    game->step();
    ASSERT_LT(++frames, 2000);
  }
  EXPECT_TRUE(NightScreenPeer::messageTextFields(*night)[0]->get_visible());
  EXPECT_EQ(NightScreenPeer::messageTextFields(*night)[1]->get_text(),
            NightScreenPeer::messageTextFields(*night)[1]->fullText);
  ASSERT_TRUE(NightScreenPeer::stater(*night)->isInState("revealBudget"));
  sounds();

  // Each frame: the time in the state and what shows.
  int32_t reveals = 0;
  std::vector<double> shownAt(static_cast<size_t>(L + 2), -1);
  double onAt = -1;
  while (!NightScreenPeer::stater(*night)->isInState("on")) {
    const double before = NightScreenPeer::stater(*night)->get_stateTime();
    game->step();
    ASSERT_LT(++frames, 4000);
    for (const std::string& s : sounds()) reveals += s == "text-reveal";
    if (!NightScreenPeer::stater(*night)->isInState("revealBudget")) {
      onAt = before;
      break;
    }
    const double t = NightScreenPeer::stater(*night)->get_stateTime();
    for (int32_t i = 0; i < L; ++i) {
      if (shownAt[size_t(i)] < 0 && NightScreenPeer::budgetLineSprites(*night)[size_t(i)]->get_visible())
        shownAt[size_t(i)] = t;
    }
    if (shownAt[size_t(L)] < 0 && NightScreenPeer::budgetDiagramLine(*night)->get_visible())
      shownAt[size_t(L)] = t;
    if (shownAt[size_t(L + 1)] < 0 && NightScreenPeer::budgetTotalTextField(*night)->get_visible())
      shownAt[size_t(L + 1)] = t;
  }
  // The headless clock counts whole milliseconds: a step is 16 or 17 ms,
  // and where a state starts within a step depends on the texts before it.
  const double step = 0.017 + 1e-9;
  for (int32_t i = 0; i < L; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(shownAt[size_t(i)], 0.25 * (i + 1));
    EXPECT_LT(shownAt[size_t(i)], 0.25 * (i + 1) + step);
  }
  EXPECT_GE(shownAt[size_t(L)], 0.25 * L) << "the rule under the rows";
  EXPECT_GE(shownAt[size_t(L + 1)], 0.25 * (L + 1)) << "the total";
  EXPECT_NEAR(onAt, 0.25 * (L + 2), step);
  EXPECT_EQ(reveals, L + 1);
  EXPECT_TRUE(anyVisible());
  // The costume's box blinks: hidden at first, back for good after 2 s.
  const auto& costume = *NightScreenPeer::budgetLineSprites(*night).back();
  game->step();
  EXPECT_FALSE(costume.checkDisabledBitmap->get_visible());
  game->step(150);
  EXPECT_TRUE(costume.checkDisabledBitmap->get_visible());
  EXPECT_FALSE(costume.checkEnabledBitmap->get_visible());
}

// Paying for the boat renames the sleep button; paying for the costume as
// well would put the family in debt, so the balancing switches off the
// last optional expense, the boat, and the button is "Sleep" again.
TEST_F(NightScreenTest, TogglingBalancesTheBudgetAndRelabelsSleep) {
  startNights(nightSetup());
  showNight(2, 12, {"SCHOOL_PLAY", "RIVER_BOAT"});
  untilOn();
  EXPECT_EQ(row(6), "Boat across the river -40 -");
  EXPECT_EQ(total(), "$40");
  EXPECT_EQ(NightScreenPeer::messageTextFields(*night).size(), 4u) << "two messages of two lines";
  pressLine(6);
  EXPECT_EQ(row(6), "Boat across the river -40 *");
  EXPECT_EQ(total(), "$0");
  EXPECT_EQ(sleepLabel(), "Cross the river");
  pressLine(5);
  EXPECT_EQ(row(5), "Costume for the school play -5 *");
  EXPECT_EQ(row(6), "Boat across the river -40 -");
  EXPECT_EQ(total(), "$35");
  EXPECT_EQ(sleepLabel(), "Sleep");
  EXPECT_EQ(NightScreenPeer::budgetLineSprites(*night)[6]->textFieldL->get_color(), 0x556855);
  EXPECT_TRUE(NightScreenPeer::budgetLineSprites(*night)[6]->checkDisabledBitmap->get_visible());
  // A line that must be paid stays as it is.
  pressLine(2);
  EXPECT_EQ(row(2), "RENT -20 *");
}

// The night played through: the player pays for the costume, saves on the
// coal and goes to sleep; the night is applied once, the game is saved and
// the next morning's paper follows.
TEST_F(NightScreenTest, ANightPlayedThroughToTheMorningPaper) {
  startNights(nightSetup());
  showNight(2, 6, {"SCHOOL_PLAY"});
  EXPECT_TRUE(save::SaveManager::getStashedGame() != nullptr) << "the night snapshot is written on the way";
  untilOn();
  pressLine(5);
  pressLine(4);
  EXPECT_EQ(rows(), (Strings{"SAVINGS 30 *", "WAGES (6 UNCITED VISITS) 30 *", "RENT -20 *", "FOOD -20 *",
                             "HEAT -10 -", "Costume for the school play -5 *"}));
  EXPECT_EQ(total(), "$15");
  const std::string saveBefore = GameState::instance->saveId;
  app->clickOn("game/nightScreen/sleepButton");
  EXPECT_EQ(fact("Night/Savings"), 15);
  EXPECT_EQ(fact("Game/Day"), 3);
  EXPECT_NE(GameState::instance->saveId, saveBefore) << "a save point of the new day";
  EXPECT_EQ(GameState::instance->facts->getValueText("Night/son").value_or(""),
            "alive=true cold=1 hungry=0 justDied=false sick=0");
  EXPECT_EQ(game->screens().targetScreenName(), "news");
  // A second click on the way out does nothing.
  app->clickOn("game/nightScreen/sleepButton");
  EXPECT_EQ(fact("Night/Savings"), 15);
  EXPECT_EQ(fact("Game/Day"), 3);

  game->step(120);
  EXPECT_EQ(game->screens().screenName(), "news");
  ASSERT_NE(game->currentDay(), nullptr);
  EXPECT_EQ(game->currentDay()->id, 3);
  const auto news = std::dynamic_pointer_cast<screen::NewsScreen>(game->screens().gameScreen());
  ASSERT_NE(news, nullptr);
  EXPECT_TRUE(news->goButton->get_enabled()) << "the game has a day screen";
  EXPECT_EQ(save::SaveManager::getStashedGame(), nullptr) << "the snapshot goes on the way to the paper";
  app->clickOn("game/newsScreen/goButton");
  game->step(120);
  EXPECT_EQ(game->screens().screenName(), "day");
}

// Sleep works while the report is still appearing, with the lines as they
// stand.
TEST_F(NightScreenTest, SleepDuringTheReveal) {
  startNights(nightSetup());
  showNight(2, 6, {"SCHOOL_PLAY"});
  game->step(10);
  EXPECT_TRUE(NightScreenPeer::stater(*night)->isInState("off"));
  app->clickOn("game/nightScreen/sleepButton");
  EXPECT_EQ(fact("Night/Savings"), 10);
  EXPECT_EQ(fact("Game/Day"), 3);
}

// Old debts the family cannot pay end the story; without the ending screen
// the player is told so, then goes to the title; with it, the game goes
// there with the ending's id.
TEST_F(NightScreenTest, ANightInDebtEndsTheStory) {
  Game::Setup withoutEnd = nightSetup();
  withoutEnd.screens["end"] = nullptr;
  startNights(std::move(withoutEnd));
  showNight(2, 6, {"DEBTS"});
  EXPECT_EQ(total().substr(0, 2), "-$") << total() << ": the sign before the mark";
  app->clickOn("game/nightScreen/sleepButton");
  EXPECT_EQ(fact("Game/Day"), 2) << "no next day";
  ASSERT_NE(NightScreenPeer::endConfirm(*night), nullptr);
  EXPECT_EQ(NightScreenPeer::endConfirm(*night)->messageTextField->get_text(),
            "The story ends here (in-debt), but the pages that tell it are not in this build yet.");
  ASSERT_EQ(NightScreenPeer::endConfirm(*night)->buttons.size(), 1u);
  app->clickOn("game/nightScreen/" + NightScreenPeer::endConfirm(*night)->get_name() + "/" +
               NightScreenPeer::endConfirm(*night)->buttons[0]->get_name());
  game->step(120);
  EXPECT_EQ(game->screens().screenName(), "title");

  // A game with the ending screen goes there.
  Game::Setup s = nightSetup();
  s.screens["end"] = [this](screen::ScreenHost& host) {
    return std::make_shared<LogScreen>(host, "end", log, false);
  };
  restartGame(std::move(s));
  loadNightData();
  showNight(2, 6, {"DEBTS"});
  app->clickOn("game/nightScreen/sleepButton");
  EXPECT_EQ(game->currentEnding(), "in-debt");
  game->step(120);
  EXPECT_EQ(game->screens().screenName(), "end");
}

// The night stored on the way there resumes after a restart with the whole
// report shown at once under the resume overlay.
TEST_F(NightScreenTest, AResumedNightShowsEverythingAtOnce) {
  startNights(nightSetup());
  showNight(2, 6, {"SCHOOL_PLAY"});
  restartGame(nightSetup());
  loadNightData();
  ASSERT_EQ(game->screens().screenName(), "night");
  night = std::dynamic_pointer_cast<NightScreen>(game->screens().gameScreen());
  ASSERT_NE(night, nullptr);
  EXPECT_TRUE(NightScreenPeer::stater(*night)->isInState("on"));
  EXPECT_NE(night->unstashOverlay, nullptr);
  for (const auto& f : NightScreenPeer::messageTextFields(*night)) {
    EXPECT_TRUE(f->get_visible());
    EXPECT_EQ(f->get_text(), f->fullText);
  }
  for (const auto& r : NightScreenPeer::budgetLineSprites(*night)) EXPECT_TRUE(r->get_visible());
  EXPECT_TRUE(NightScreenPeer::budgetTotalTextField(*night)->get_visible());
  EXPECT_EQ(total(), "$10");
}

}  // namespace

namespace {

// A development run may start at a moment of the story: the test scenario
// of the command line sets its facts and jumps to its night; an unknown
// scenario is reported and the game starts as usual.
TEST_F(NightScreenTest, ADevelopmentRunStartsAtATestScenario) {
  Game::Setup s = nightSetup();
  s.options = Options::parse({"scenario", "Night 4: a cold flat"});
  startGame(std::move(s));
  game->step(120);
  ASSERT_EQ(game->screens().screenName(), "night");
  night = std::dynamic_pointer_cast<NightScreen>(game->screens().gameScreen());
  ASSERT_NE(night, nullptr);
  EXPECT_EQ(NightScreenPeer::day(*night)->id, 4);
  EXPECT_EQ(NightScreenPeer::dayTextField(*night)->get_text(), "Day 4");
  EXPECT_EQ(row(0), "SAVINGS 45 *");
  for (const char* name : {"memberson-COLD", "memberson-SICK", "memberson-HUNGRY", "membermil-VERYSICK",
                           "token-Yelvaria", "token-Quenna", "upgrade-RULEBOOK_TABS"})
    EXPECT_NE(night->getChildByName(name), nullptr) << name;

  testing::internal::CaptureStdout();
  Game::Setup unknown = nightSetup();
  unknown.options = Options::parse({"scenario", "Night 99: nobody home"});
  restartGame(std::move(unknown));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("There is no test scenario \"Night 99: nobody home\""), std::string::npos) << out;
  // The stored night of the first run is resumed instead.
  EXPECT_EQ(game->screens().screenName(), "night");
}

}  // namespace
