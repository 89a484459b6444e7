// The night report's places on the wide and the tall canvas, the rule that
// fits the messages and the budget into the column, and the parts drawn
// from the family's state: moods and names, tokens, passports, upgrades
// and the apartment's plate, each checked against the pictures of the pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Matrix.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "night/Emotion.h"
#include "night/FamilyMember.h"
#include "night/NightDisplay.h"
#include "night/NightReportLayout.h"

namespace night {
namespace {

using Layout_ = NightReportLayout;
using Strings = std::vector<std::string>;

std::string text(const kit::Point& p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}
std::string text(const kit::Rectangle& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
         std::to_string(static_cast<int>(r.width)) + ", " + std::to_string(static_cast<int>(r.height)) + ")";
}

// Every place of a geometry by name.
std::vector<std::pair<std::string, std::string>> places(const Layout_::Geometry& g) {
  std::string dividers;
  for (const double y : g.dividerYs) dividers += (dividers.empty() ? "" : " ") + std::to_string(int(y));
  return {{"budgetRect", text(g.budgetRect)},
          {"apartmentPos", text(g.apartmentPos)},
          {"familyCenter0", text(g.familyCenter0)},
          {"familyStep", text(g.familyStep)},
          {"tokensPos0", text(g.tokensPos0)},
          {"tokensStep", text(g.tokensStep)},
          {"upgradesPos0", text(g.upgradesPos0)},
          {"upgradesStep", text(g.upgradesStep)},
          {"passportPos", text(g.passportPos)},
          {"sleepButtonY", std::to_string(int(g.sleepButtonY))},
          {"topA", std::to_string(int(g.topA))},
          {"topB", std::to_string(int(g.topB))},
          {"firstLineWidthAtTopB", std::to_string(int(g.firstLineWidthAtTopB))},
          {"dividerYs", dividers},
          {"scrollBottom", std::to_string(int(g.scrollBottom))},
          {"reportBottom", std::to_string(int(g.reportBottom))}};
}

TEST(NightReportGeometryTest, TheWideCanvasHasFixedPlaces) {
  const std::vector<std::pair<std::string, std::string>> expected = {{"budgetRect", "(185, 0, 200, 316)"},
                                                                     {"apartmentPos", "(500, 9)"},
                                                                     {"familyCenter0", "(520, 54)"},
                                                                     {"familyStep", "(0, 43)"},
                                                                     {"tokensPos0", "(23, 60)"},
                                                                     {"tokensStep", "(0, 31)"},
                                                                     {"upgradesPos0", "(69, 205)"},
                                                                     {"upgradesStep", "(0, 18)"},
                                                                     {"passportPos", "(76, 158)"},
                                                                     {"sleepButtonY", "278"},
                                                                     {"topA", "48"},
                                                                     {"topB", "37"},
                                                                     {"firstLineWidthAtTopB", "276"},
                                                                     {"dividerYs", ""},
                                                                     {"scrollBottom", "299"},
                                                                     {"reportBottom", "299"}};
  EXPECT_EQ(places(Layout_::compute(true, 570, 320, 570, 320, 4, 4)), expected);
  // The family and the upgrades do not move the wide layout.
  EXPECT_EQ(places(Layout_::compute(true, 570, 320, 570, 320, 5, 5)), expected);
  // From x 116 to 453: a pixel of wall right of the shoebox's shadow.
  EXPECT_EQ(Layout_::compute(true, 570, 320, 570, 320, 4, 4).messageWidth, 338);
}

// On 384 x 512: m = 484, gap 5, the row of the bottom starting at a = 8.
TEST(NightReportGeometryTest, TheTallCanvasIsComputed) {
  const std::vector<std::pair<std::string, std::string>> expected = {{"budgetRect", "(92, 0, 200, 415)"},
                                                                     {"apartmentPos", "(8, 469)"},
                                                                     {"familyCenter0", "(87, 63)"},
                                                                     {"familyStep", "(70, 0)"},
                                                                     {"tokensPos0", "(48, 469)"},
                                                                     {"tokensStep", "(34, 0)"},
                                                                     {"upgradesPos0", "(286, 446)"},
                                                                     {"upgradesStep", "(0, 20)"},
                                                                     {"passportPos", "(336, 464)"},
                                                                     {"sleepButtonY", "419"},
                                                                     {"topA", "141"},
                                                                     {"topB", "125"},
                                                                     {"firstLineWidthAtTopB", "364"},
                                                                     {"dividerYs", "105 457"},
                                                                     {"scrollBottom", "415"},
                                                                     {"reportBottom", "415"}};
  EXPECT_EQ(places(Layout_::compute(false, 384, 512, 384, 512, 4, 4)), expected);
  // Five members start further left; two upgrades sit lower.
  const auto five = Layout_::compute(false, 384, 512, 384, 512, 5, 2);
  EXPECT_EQ(text(five.familyCenter0), "(52, 63)");
  EXPECT_EQ(text(five.upgradesPos0), "(286, 466)");
}

// Above the floor at 299: top A 48 (251 free), top B 37 (262 free);
// strictly more room than the budget and the messages need, the messages
// from top B as tall as a first line narrower beside the window makes
// them. What fits nowhere scrolls.
TEST(NightReportGeometryTest, TheFitTriesTallRowsLargeTypeAndTheLowerTopFirst) {
  struct Case {
    const char* name;
    Layout_::Heights heights;
    Layout_::Fit fit;
  };
  const Case cases[] = {
      {"all fits", {150, 120, 100, 80}, {true, "large", 48}},
      {"exactly full is not room", {150, 120, 101, 80}, {true, "large", 37}},
      {"the higher top", {150, 120, 108, 80}, {true, "large", 37}},
      {"short rows", {170, 140, 105, 80}, {false, "large", 48}},
      {"short rows from the higher top", {170, 140, 115, 80}, {false, "large", 37}},
      {"the regular type", {170, 140, 150, 110}, {false, "regular", 48}},
      {"the regular type from the higher top", {170, 140, 150, 115}, {false, "regular", 37}},
      {"nothing fits: scrolled from the higher top", {300, 200, 150, 150}, {false, "regular", 37, true}},
      {"exactly full is not room for the last either", {300, 200, 150, 62}, {false, "regular", 37, true}},
      {"the last fits from the higher top", {300, 200, 150, 61}, {false, "regular", 37, false}},
      {"a first line beside the window breaks into one more: short rows from top A",
       {150, 120, 108, 80, 120},
       {false, "large", 48}},
      {"the regular type one line longer from top B: scrolled",
       {170, 140, 150, 115, -1, 125},
       {false, "regular", 37, true}},
  };
  const auto wide = Layout_::compute(true, 570, 320, 570, 320, 4, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Layout_::chooseFit(wide, c.heights), c.fit);
  }
}

class NightReportPartsTest : public nighttest::NightDisplay {
 protected:
  // The wife of the family, with her counters set.
  static FamilyMember wife(int32_t hungry, int32_t cold, int32_t sick) {
    FamilyMember m("wife", 5, 2, 3, "Hana (wife)", "Hana", "HANA", false);
    m.hungry.val = hungry;
    m.cold.val = cold;
    m.sick.val = sick;
    return m;
  }

  // The names and x of the bitmaps of the container whose names start with
  // the prefix, in order.
  static std::vector<std::pair<std::string, double>> xs(const kit::DisplayObjectContainer& parent,
                                                        const std::string& prefix) {
    std::vector<std::pair<std::string, double>> out;
    for (int32_t i = 0; i < parent.get_numChildren(); ++i) {
      const auto child = parent.getChildAt(i);
      if (child->get_name().starts_with(prefix) && child->get_name().find("status") == std::string::npos)
        out.emplace_back(child->get_name(), child->get_x());
    }
    return out;
  }

  kit::Sprite parent;
};

// A member is one portrait, centred on the member with its top 15 above
// the centre, in the gravest state the member is in, with the cold and the
// hunger laid over it at the same place, each the frame of that member's
// row of the pack's picture; the name under it.
TEST_F(NightReportPartsTest, AMemberIsAPortraitInTheStateTheNightLeaves) {
  const FamilyMember hungryColdSick = wife(1, 1, 1);
  Layout_::addMember(parent, hungryColdSick, {520, 54});
  EXPECT_EQ(xs(parent, "memberwife-"),
            (std::vector<std::pair<std::string, double>>{
                {"memberwife-SICK", 505}, {"memberwife-COLD", 505}, {"memberwife-HUNGRY", 505}}));
  const struct {
    const char* name;
    int32_t frame;
  } frames[] = {{"memberwife-SICK", 3}, {"memberwife-COLD", 6}, {"memberwife-HUNGRY", 7}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.name);
    const auto bitmap = std::dynamic_pointer_cast<kit::Bitmap>(parent.getChildByName(f.name));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->get_y(), 39);
    EXPECT_TRUE(shows(*bitmap, Layout_::kPortraitsPicture, {0, f.frame * 30.0, 30, 30}));
  }

  const auto status =
      std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(parent.getChildByName("memberwife-status"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->get_text(), "Hana (wife)");
  EXPECT_EQ(status->get_color(), 0x556855);
  EXPECT_EQ(status->get_x(), std::floor(520 - status->finalWidth / 2.0));
  const auto& font = *status->get_font();
  EXPECT_EQ(status->get_y(), 71 - font.ascent + font.capHeight);
}

TEST_F(NightReportPartsTest, ThePortraitOfEachMemberAndState) {
  struct Case {
    const char* name;
    FamilyMember member;
    std::optional<Emotion> mood;
    // The frames shown, by name, and the row of the picture they come from.
    std::vector<std::pair<std::string, int32_t>> frames;
  };
  const auto member = [](const char* id, int32_t hungry, int32_t cold, int32_t sick) {
    FamilyMember m(id, 4, 2, 3, id, id, id, false);
    m.hungry.val = hungry;
    m.cold.val = cold;
    m.sick.val = sick;
    return m;
  };
  const Case cases[] = {
      {"well", wife(0, 0, 0), std::nullopt, {{"memberwife-OK", 0}}},
      {"happy", wife(0, 0, 0), Emotion::HAPPY, {{"memberwife-HAPPY", 1}}},
      {"sad and cold", wife(0, 1, 0), Emotion::SAD, {{"memberwife-SAD", 2}, {"memberwife-COLD", 6}}},
      {"sickness outweighs a mood", wife(0, 0, 1), Emotion::HAPPY, {{"memberwife-SICK", 3}}},
      {"very sick and hungry",
       wife(2, 0, 4),
       std::nullopt,
       {{"memberwife-VERYSICK", 4}, {"memberwife-HUNGRY", 7}}},
      {"dead: the dead portrait alone", wife(2, 3, 5), std::nullopt, {{"memberwife-DEAD", 5}}},
      {"the son's row", member("son", 0, 0, 0), std::nullopt, {{"memberson-OK", 8}}},
      {"the mother-in-law's", member("mil", 0, 0, 2), std::nullopt, {{"membermil-SICK", 19}}},
      {"the uncle's",
       member("uncle", 0, 1, 0),
       std::nullopt,
       {{"memberuncle-OK", 24}, {"memberuncle-COLD", 30}}},
      {"the niece's", member("niece", 0, 0, 4), std::nullopt, {{"memberniece-DEAD", 37}}},
      {"an id of no row: the first", member("cousin", 0, 0, 0), std::nullopt, {{"membercousin-OK", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FamilyMember m = c.member;
    m.moodEmotion = c.mood;
    kit::Sprite here;
    Layout_::addMember(here, m, {101, 63});
    std::vector<std::pair<std::string, int32_t>> shown;
    for (int32_t i = 0; i < here.get_numChildren(); ++i) {
      const auto bitmap = std::dynamic_pointer_cast<kit::Bitmap>(here.getChildAt(i));
      if (!bitmap) continue;
      EXPECT_EQ(bitmap->get_x(), 86);
      EXPECT_EQ(bitmap->get_y(), 48);
      // The frame named (some members' cold and hungry frames look alike).
      int32_t frame = -1;
      for (const auto& [name, expected] : c.frames)
        if (name == bitmap->get_name() &&
            shows(*bitmap, Layout_::kPortraitsPicture, {0, expected * 30.0, 30, 30}))
          frame = expected;
      shown.emplace_back(bitmap->get_name(), frame);
    }
    EXPECT_EQ(shown, c.frames);
    EXPECT_NE(here.getChildByName("member" + m.id + "-status"), nullptr) << "the name stays";
  }
}

// Slots in the world's token order; a token without an icon or without a
// slot is not shown; the slots left show the faint emblem of their nation;
// slots beyond the seventh show their token but never an empty icon;
// before the first token there are no slots at all.
TEST_F(NightReportPartsTest, TokensTakeTheirSlotsAndTheRestShowWhoseTheyAre) {
  const Strings order{"Yelvaria", "Ostrelund", "Sarvonne", "Bolvenia", "Quenna", "Dastrevia", "Velmora"};
  Layout_::addTokens(parent, {"Quenna", "Velmora", "Atlantis", "Yelvaria"}, order, order, {25, 60}, {0, 31});
  std::vector<std::pair<std::string, double>> ys;
  for (int32_t i = 0; i < parent.get_numChildren(); ++i)
    ys.emplace_back(parent.getChildAt(i)->get_name(), parent.getChildAt(i)->get_y());
  EXPECT_EQ(ys, (std::vector<std::pair<std::string, double>>{{"token-Quenna", 184},
                                                             {"token-Velmora", 246},
                                                             {"token-Yelvaria", 60},
                                                             {"token-empty1", 91},
                                                             {"token-empty2", 122},
                                                             {"token-empty3", 153},
                                                             {"token-empty5", 215}}));
  const auto quenna = std::dynamic_pointer_cast<kit::Bitmap>(parent.getChildByName("token-Quenna"));
  EXPECT_TRUE(shows(*quenna, Layout_::kTokensPicture, {0, 5 * 28, 28, 28}));
  EXPECT_EQ(quenna->get_x(), 25);
  // The empty slots after the eight icons, in the same order: Ostrelund's
  // (icon 2) is the ninth, Dastrevia's (icon 6) the thirteenth.
  const auto ostrelund = std::dynamic_pointer_cast<kit::Bitmap>(parent.getChildByName("token-empty1"));
  EXPECT_TRUE(shows(*ostrelund, Layout_::kTokensPicture, {0, (7 + 2) * 28, 28, 28}));
  const auto dastrevia = std::dynamic_pointer_cast<kit::Bitmap>(parent.getChildByName("token-empty5"));
  EXPECT_TRUE(shows(*dastrevia, Layout_::kTokensPicture, {0, (7 + 6) * 28, 28, 28}));
  EXPECT_EQ(Art::getBitmapData(Layout_::kTokensPicture)->get_height(), 15 * 28);

  // An order with an eighth slot: its token shows, but no empty icon is
  // ever drawn beyond the seventh; the seventh slot, of no nation with an
  // icon, shows the plain empty one.
  kit::Sprite longer;
  const Strings eight{"Yelvaria", "Ostrelund", "Sarvonne", "Bolvenia",
                      "Quenna",   "Dastrevia", "Corvane",  "Velmora"};
  Layout_::addTokens(longer, {"Velmora", "Corvane"}, eight, eight, {0, 0}, {10, 0});
  std::vector<std::string> names;
  for (int32_t i = 0; i < longer.get_numChildren(); ++i) names.push_back(longer.getChildAt(i)->get_name());
  EXPECT_EQ(names, (Strings{"token-Velmora", "token-empty0", "token-empty1", "token-empty2", "token-empty3",
                            "token-empty4", "token-empty5", "token-empty6"}));
  EXPECT_EQ(longer.getChildByName("token-Velmora")->get_x(), 70);
  const auto corvane = std::dynamic_pointer_cast<kit::Bitmap>(longer.getChildByName("token-empty6"));
  EXPECT_TRUE(shows(*corvane, Layout_::kTokensPicture, {0, 0, 28, 28}));

  // No token yet (or none with a slot): nothing at all.
  for (const Strings& none : {Strings{}, Strings{"Atlantis"}}) {
    kit::Sprite empty;
    Layout_::addTokens(empty, none, order, order, {25, 60}, {0, 31});
    EXPECT_EQ(empty.get_numChildren(), 0);
  }
}

// A slot whose token can no longer come is not drawn at all; the kept
// tokens show whether or not theirs could still come.
TEST_F(NightReportPartsTest, OnlyTheSlotsOfTokensStillToComeAreDrawn) {
  const Strings order{"Yelvaria", "Ostrelund", "Sarvonne", "Bolvenia", "Quenna", "Dastrevia", "Velmora"};
  struct Case {
    Strings toCome;
    Strings names;
  };
  for (const Case& c :
       {Case{{"Ostrelund", "Dastrevia"}, {"token-Quenna", "token-empty1", "token-empty5"}},
        Case{{"Sarvonne", "Quenna"}, {"token-Quenna", "token-empty2"}}, Case{{}, {"token-Quenna"}}}) {
    kit::Sprite here;
    Layout_::addTokens(here, {"Quenna"}, order, c.toCome, {25, 60}, {0, 31});
    Strings names;
    for (int32_t i = 0; i < here.get_numChildren(); ++i) names.push_back(here.getChildAt(i)->get_name());
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(NightReportPartsTest, PassportsOrTheirEmptyFrame) {
  Layout_::addPassports(parent, 0, false, {76, 158});
  ASSERT_EQ(parent.get_numChildren(), 2) << "the frame and its caption";
  EXPECT_EQ(parent.getChildAt(1)->get_name(), "passportCaption");
  const auto frame = std::dynamic_pointer_cast<kit::Bitmap>(parent.getChildAt(0));
  EXPECT_EQ(frame->get_name(), "passportFrame");
  EXPECT_EQ(frame->get_x(), 76);
  EXPECT_EQ(frame->get_y(), 158);
  EXPECT_TRUE(shows(*frame, Layout_::kPassportFramePicture, {0, 0, 16, 20}));

  struct Case {
    int32_t count;
    bool family;
    const char* picture;
  };
  for (const Case& c :
       {Case{2, false, Layout_::kEscapePassportPicture}, Case{4, true, Layout_::kFamilyPassportPicture}}) {
    SCOPED_TRACE(c.picture);
    kit::Sprite here;
    Layout_::addPassports(here, c.count, c.family, {76, 158});
    const auto passport = std::dynamic_pointer_cast<kit::Bitmap>(here.getChildByName("passport"));
    ASSERT_NE(passport, nullptr);
    // The closed passport at half size, drawn without smoothing.
    const auto half =
        BitmapDataUtil::getPixelatedTransformed(Art::getBitmapData(c.picture), 0, 0.5001).bitmapData;
    EXPECT_EQ(passport->get_bitmapData()->getVector(passport->get_bitmapData()->get_rect()),
              half->getVector(half->get_rect()));
    EXPECT_EQ(passport->get_width(), 16);
    EXPECT_EQ(passport->get_height(), 20);
    const auto count =
        std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(here.getChildByName("passportCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->get_text(), "x" + std::to_string(c.count));
    EXPECT_EQ(count->get_color(), 0x556855);
    EXPECT_EQ(count->get_x(), 76 + 16 + 1);
    EXPECT_EQ(count->get_y() + count->finalHeight, 158 + 20) << "bottom-aligned with the passport";
  }
}

// The count alone ("x4") does not say what it counts: a caption under the
// passports names them, the family's own or the Yelvarian ones, centred
// under the passport and its count, clear of the upgrades below them on the
// wide canvas and inside the tall canvas at its place there.
TEST_F(NightReportPartsTest, ACaptionSaysWhatThePassportsAre) {
  struct Case {
    int32_t count;
    bool family;
    const char* textId;
    kit::Point pos;
    double limitY;  // the upgrades' top, or the canvas bottom
  };
  for (const Case& c : {Case{4, true, "night_passports_family", {76, 158}, 205},
                        Case{2, false, "night_passports_escape", {76, 158}, 205},
                        Case{0, false, "night_passports_escape", {76, 158}, 205},
                        Case{4, true, "night_passports_family", {336, 464}, 512}}) {
    SCOPED_TRACE(std::string(c.textId) + " x" + std::to_string(c.count) + " at y " + std::to_string(c.pos.y));
    kit::Sprite here;
    Layout_::addPassports(here, c.count, c.family, c.pos);
    const auto caption =
        std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(here.getChildByName("passportCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->get_text(), Lang::text.get(c.textId));
    EXPECT_NE(caption->get_text(), c.textId) << "the game's text, not its id";
    const auto icon = here.getChildByName(c.count == 0 ? "passportFrame" : "passport");
    const kit::Rectangle above = icon->getBounds(&here);
    // The rows as drawn: the widest row's width, the rows' height.
    const kit::Rectangle under(caption->get_x(), caption->get_y(), caption->finalWidth, caption->finalHeight);
    EXPECT_GE(under.y, above.bottom()) << "under the passport";
    EXPECT_LE(under.bottom(), c.limitY);
    EXPECT_LE(under.width, Layout_::kPassportCaptionWidth);
    // Centred under the passport and its count, to a pixel.
    const auto count = here.getChildByName("passportCount");
    const double groupRight = count ? count->getBounds(&here).right() : above.right();
    EXPECT_NEAR(under.x + under.width / 2, (above.x + groupRight) / 2, 1);
  }
}

// On the wide canvas the passports lie in the shoebox's right compartment,
// with every token in the left one and every upgrade under the passports.
// Their caption, in English and in German, with none to six passports of
// either kind, is set with its words whole (none cut with a hyphen), and
// its drawn pixels keep a pixel inside the compartment as the report's
// picture draws it (off the divider and the box's frame) and a pixel clear
// of every picture beside it.
TEST_F(NightReportPartsTest, ThePassportCaptionIsSetWholeInTheShoeboxClearOfEveryPicture) {
  const Layout_::Geometry g = Layout_::compute(true, 570, 320, 570, 320, 5, 5);
  ASSERT_TRUE(g.passportBox);
  // The compartment in the picture: the lining's colours around the
  // passports' place, followed left and right to the divider and the frame.
  const auto report = Art::getBitmapData("assets/NightReport.png");
  const int32_t row = static_cast<int32_t>(g.passportPos.y) + 30;
  std::vector<uint32_t> lining;
  for (int32_t x = 0; x < 4; ++x)
    for (int32_t y = 0; y < 4; ++y)
      lining.push_back(report->getPixel32(static_cast<int32_t>(g.passportPos.x) + x, row + y));
  const auto isLining = [&](int32_t x, int32_t y) {
    return std::find(lining.begin(), lining.end(), report->getPixel32(x, y)) != lining.end();
  };
  int32_t left = static_cast<int32_t>(g.passportPos.x), right = left;
  while (isLining(left - 1, row)) --left;
  while (isLining(right, row)) ++right;
  EXPECT_EQ(left, g.passportBox->x);
  EXPECT_EQ(right, g.passportBox->right());

  Strings tokens = Layout_::tokenIconOrder();
  tokens.erase(tokens.begin());
  const std::vector<Upgrade> upgrades{Upgrade::INSPECT_HOTKEY, Upgrade::STAMPBAR_HOTKEY,
                                      Upgrade::RULEBOOK_TABS, Upgrade::INSPECT_DOUBLECLICK,
                                      Upgrade::BOOTH_MULTITOUCH};
  for (const std::string code : {"", "de"}) {
    if (!code.empty()) {
      loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
      loc::Importer::load(code);
      Lang::load();
    }
    for (const bool family : {true, false}) {
      for (int32_t count = 0; count <= 6; ++count) {
        SCOPED_TRACE((code.empty() ? std::string("English") : code) + (family ? " family x" : " escape x") +
                     std::to_string(count));
        kit::Sprite here;
        Layout_::addTokens(here, tokens, tokens, tokens, g.tokensPos0, g.tokensStep);
        Layout_::addUpgrades(
            here, upgrades, [](Upgrade) { return true; }, g.upgradesPos0, g.upgradesStep);
        Layout_::addPassports(here, count, family, g.passportPos, g.passportBox);
        const auto caption =
            std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(here.getChildByName("passportCaption"));
        ASSERT_NE(caption, nullptr);
        // Its words whole, row by row.
        EXPECT_FALSE(caption->hyphenated);
        std::string joined;
        for (const auto& r : caption->debugRows()) joined += (joined.empty() ? "" : " ") + r;
        EXPECT_EQ(joined, caption->get_text());
        // The pictures without it, and its pixels alone.
        kit::BitmapData pictures(570, 320, true, 0), alone(570, 320, true, 0);
        caption->set_visible(false);
        pictures.draw(here);
        caption->set_visible(true);
        kit::Matrix at;
        at.translate(caption->get_x(), caption->get_y());
        alone.draw(*caption, &at);
        const kit::Rectangle ink = alone.getColorBoundsRect(0xFF000000, 0, false);
        ASSERT_GT(ink.width, 0);
        EXPECT_GE(ink.x, left + 1) << "on the divider";
        EXPECT_LE(ink.right(), right - 1) << "on the box's frame";
        int32_t touching = 0;
        for (int32_t y = static_cast<int32_t>(ink.y); y < ink.bottom(); ++y)
          for (int32_t x = static_cast<int32_t>(ink.x); x < ink.right(); ++x) {
            if ((alone.getPixel32(x, y) >> 24) == 0) continue;
            bool near = false;
            for (int32_t dy = -1; dy <= 1; ++dy)
              for (int32_t dx = -1; dx <= 1; ++dx)
                near = near || (pictures.getPixel32(x + dx, y + dy) >> 24) != 0;
            if (near) ++touching;
          }
        EXPECT_EQ(touching, 0) << "pixels of the caption on or beside a picture";
      }
    }
  }
}

// From the higher top the first line stands beside the window's sill: it
// is broken at its own width, the rest of its message at the column's,
// with every word kept.
TEST_F(NightReportPartsTest, TheFirstLineBesideTheWindowIsBrokenNarrower) {
  const Strings messages = {
      "A lorry rammed the wall beside your booth and blew it open. Half the queue ran through the hole.",
      "The Ministry commends you for stopping an attack."};
  const auto& font = *data::Fonts::get("large")->get_font();
  const Strings wide = Layout_::messageLines(messages, "large", 338);
  const Strings beside = Layout_::messageLines(messages, "large", 338, 276);
  EXPECT_GT(font.getTextWidth(wide.front()), 276) << "the first line is set narrower only beside the window";
  EXPECT_LE(font.getTextWidth(beside.front()), 276);
  for (const std::string& line : beside) EXPECT_LE(font.getTextWidth(line), 338) << line;
  const auto joined = [](const Strings& lines) {
    std::string out;
    for (const std::string& line : lines) out += (out.empty() ? "" : " ") + line;
    return out;
  };
  EXPECT_EQ(joined(beside), joined(wide));
  EXPECT_EQ(beside.back(), messages.back());
  // A first line that fits as it is stays whole.
  EXPECT_EQ(Layout_::messageLines({"You fired and hit nobody."}, "large", 338, 276),
            Strings{"You fired and hit nobody."});
}

// Only the upgrades the player has show, one after another from the first
// place, each its own row; one not owned leaves no padlock and no gap.
TEST_F(NightReportPartsTest, OnlyTheUpgradesOwnedShow) {
  const std::vector<Upgrade> valid{Upgrade::INSPECT_HOTKEY, Upgrade::STAMPBAR_HOTKEY, Upgrade::RULEBOOK_TABS,
                                   Upgrade::INSPECT_DOUBLECLICK, Upgrade::BOOTH_MULTITOUCH};
  Layout_::addUpgrades(parent, valid, [](Upgrade u) { return u != Upgrade::STAMPBAR_HOTKEY; }, {69, 205},
                       {0, 18});
  const int32_t rows[] = {1, 3, 4, 5};
  ASSERT_EQ(parent.get_numChildren(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto icon = std::dynamic_pointer_cast<kit::Bitmap>(parent.getChildAt(i));
    EXPECT_EQ(icon->get_x(), 69);
    EXPECT_EQ(icon->get_y(), 205 + 18 * i);
    EXPECT_TRUE(shows(*icon, Layout_::kUpgradesPicture, {0, 15.0 * rows[i], 32, 15}));
  }
  EXPECT_EQ(parent.getChildAt(1)->get_name(), "upgrade-RULEBOOK_TABS");
  EXPECT_EQ(Layout_::upgradeRow(Upgrade::STAMPBAR_HOTKEY), 2);
  kit::Sprite none;
  Layout_::addUpgrades(none, valid, [](Upgrade) { return false; }, {69, 205}, {0, 18});
  EXPECT_EQ(none.get_numChildren(), 0);
}

TEST_F(NightReportPartsTest, TheApartmentPlateByClass) {
  struct Case {
    const char* apartment;
    double x;
  };
  for (const Case& c :
       {Case{"C8", 0}, Case{"C7", 40}, Case{"C6", 80}, Case{"C5", 120}, Case{"C4", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.apartment);
    EXPECT_EQ(Layout_::apartmentStripX(c.apartment), c.x);
    const auto plate = Layout_::makeApartment(c.apartment);
    EXPECT_TRUE(shows(*plate, Layout_::kApartmentPicture, {c.x, 0, 40, 26}));
  }
}

}  // namespace
}  // namespace night
