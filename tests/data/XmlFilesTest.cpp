// The XML data files that a language pack may replace, each read by its
// own reader through the pack: a file that is not well-formed XML is
// refused with the file, the line and the offending line, as every other
// data error is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Endlesses.h"
#include "data/Ends.h"
#include "data/Faces.h"
#include "data/Facts.h"
#include "data/PaperDefs.h"
#include "data/StoryPages.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/LocTestPacks.h"
#include "media/loc/Importer.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace data {
namespace {

class XmlFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loc::Importer::init();
    loc::Importer::setLocDir(folder.path() + "/loc/");
    kit::Files::makeFolders(folder.path() + "/loc");
    Art::loadBytes(Art::pack({{"assets/data/Text.xml", bytesOf("<texts/>")}}), "test Art.dat");
  }
  TempFolder folder;
};

TEST_F(XmlFilesTest, APacksFileThatIsNotXmlNamesItsLine) {
  struct Case {
    std::string file;
    std::function<void()> read;
  };
  const std::vector<Case> cases = {
      {"Text.xml", [] { Lang::load(); }},
      {"Facts.xml", [] { Facts::load(); }},
      {"Faces.xml", [] { Faces::load(); }},
      {"Ends.xml", [] { Ends::load(); }},
      {"Intro.xml", [] { (void)StoryPages::loadIntro(); }},
      {"Ririru.xml", [] { PaperDefs::loadAll(); }},
      {"Endlesses.xml", [] { Endlesses::load(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // An element left open on line 2, which the parser finds out on line 3.
    loctest::Entries entries = {{"data/Loc.csv", "c,e,t\n"},
                                {"data/LocVersion.txt", "1"},
                                {"data/" + c.file, "<root>\n  <page text=\"Snow on the roofs\">\n</root>\n"}};
    kit::Files::writeBytes(folder.path() + "/loc/xx.zip", loctest::makeZip(entries));
    // No reader has read anything since the start, so the pack comes in
    // without a reload; the reader then reads the pack's file.
    loc::Importer::init();
    loc::Importer::setLocDir(folder.path() + "/loc/");
    loc::Importer::load("xx");
    const std::string error = errorOf(c.read);
    const std::string where = "assets/data/" + c.file + " in " + folder.path() + "/loc/xx.zip";
    const std::string expected = where + ":3: not well-formed XML (Start-end tags mismatch)\n  3 | </root>";
    EXPECT_EQ(error, expected);
  }
}

TEST_F(XmlFilesTest, AnErrorFoundAfterReadingNamesThePacksFile) {
  kit::Files::writeBytes(
      folder.path() + "/loc/xx.zip",
      loctest::makeZip({{"data/Loc.csv", "c,e,t\n"},
                        {"data/LocVersion.txt", "1"},
                        {"data/Ends.xml", "<ends>\n<end music=\"Theme\" num=\"1\"/>\n</ends>"}}));
  loc::Importer::load("xx");
  EXPECT_EQ(errorOf([] { Ends::load(); }), "assets/data/Ends.xml in " + folder.path() +
                                               "/loc/xx.zip:2: end is missing attribute id\n"
                                               "  2 | <end music=\"Theme\" num=\"1\"/>");
}

}  // namespace
}  // namespace data
