/*
 * Writes dates out in words through Util::formatVerboseDate, with the texts taken from a small art
 * pack built for each test. useTexts has to run before format, because it is what loads the texts
 * into Lang.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/Gregorian.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/UtilMedia.h"
#include "media/loc/Importer.h"

namespace {

class VerboseDateTest : public ::testing::Test {
 protected:
  static void useTexts(const std::string& textXml) {
    Art::loadBytes(
        Art::pack({{"assets/data/Text.xml", std::vector<uint8_t>(textXml.begin(), textXml.end())}}),
        "test Art.dat");
    loc::Importer::init();
    Lang::load();
  }
  // The month counts from 0 and the day from 1: month 10 is November, month 0 January.
  static std::string format(int32_t year, int32_t month, int32_t day) {
    altdate::Gregorian date;
    date.set(false, nullptr, year, month, day);
    return Util::formatVerboseDate(date);
  }
};

// The game's own English texts and its German pack, as built.
TEST_F(VerboseDateTest, ShippedEnglishAndGerman) {
  useTexts(kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/assets/data/Text.xml"));
  const std::vector<std::pair<std::vector<int32_t>, std::string>> english = {
      {{1982, 10, 23}, "November 23rd, 1982"}, {{1983, 0, 1}, "January 1st, 1983"},
      {{2000, 1, 29}, "February 29th, 2000"},  {{1982, 11, 12}, "December 12th, 1982"},
      {{1982, 6, 22}, "July 22nd, 1982"},      {{1982, 4, 31}, "May 31st, 1982"}};
  for (const auto& [ymd, text] : english) EXPECT_EQ(format(ymd[0], ymd[1], ymd[2]), text);

  // The folder is set first, as the German pack is to be loaded from there by its code.
  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  loc::Importer::load("de");
  EXPECT_EQ(format(1982, 10, 23), "23. November 1982");
  EXPECT_EQ(format(1983, 2, 1), "1. März 1983");
  loc::Importer::load("en");
  EXPECT_EQ(format(1982, 10, 23), "November 23rd, 1982");
}

TEST_F(VerboseDateTest, MissingTextsReadNull) {
  useTexts(R"(<t><item id="date_verbose"><t>$day/$month/$year</t></item>
                 <item id="month_3"><t>III</t></item></t>)");
  // Month 2 asks for month_3 and finds III. Month 3 in the next line finds no text, and neither
  // does day 9 in either.
  EXPECT_EQ(format(1990, 2, 9), "null/III/1990");
  EXPECT_EQ(format(1990, 3, 9), "null/null/1990");
}

}  // namespace
