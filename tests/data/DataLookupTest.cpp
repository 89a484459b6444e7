/*
 * Checks how DataLookup answers whether a paper, fact or speech exists, and how installing it
 * makes other data files check the names they use. The answers come from tables that the static
 * loadText calls fill, so each test loads its files first. The second test depends on order:
 * problems are read before the installation, after it, and after a later load.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/DataLookup.h"
#include "data/Errors.h"
#include "data/Facts.h"
#include "data/PaperDefs.h"
#include "data/Speeches.h"
#include "data/Travelers.h"
#include "steps/Helper.h"
#include "support/Fixtures.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

TEST(DataLookupTest, AnswersFromTheSpeechDocumentAndFactsFiles) {
  Facts::loadText(fixtureText("data/Facts.xml"), "Facts.xml");
  PaperDefs::loadText(fixtureText("documents/Ririru.xml"), "Ririru.xml");
  Speeches::loadText("greet\n\tHello.\nask Passport/Name\n\tYour name?\n", "Speeches.txt");
  const DataLookup lookup;
  EXPECT_TRUE(lookup.hasPaper("EntrySlip"));
  // Facts alone make no document: the kind needs a look.
  EXPECT_FALSE(lookup.hasPaper("Permit"));
  EXPECT_FALSE(lookup.hasPaper("Visa"));
  EXPECT_TRUE(lookup.hasFact("Passport/Name"));
  EXPECT_FALSE(lookup.hasFact("Passport/Shoes"));
  // Ids name responses of the speech file; words speak themselves.
  for (const auto& [key, known] : std::vector<std::pair<std::string, bool>>{
           {"greet", true},
           {"ask", true},
           {"$greet", true},
           {"gret", false},
           {"Greet", false},
           {"ask-name_2", false},
           {"Good day.", true},
           {"Hello there", true},
           {"Next.", true},
           {"ask[Passport/Name]", true},
       }) {
    // A key shaped like an id, even with a hyphen or digits, must match a response exactly, case
    // included. A blank or full stop makes it words to speak, and a leading "$" or a fact in
    // brackets still finds the response.
    EXPECT_EQ(lookup.hasSpeech(key), known) << key;
  }
}

TEST(DataLookupTest, FilesReadBeforeItsInstallationAreCheckedAgain) {
  Facts::loadText(fixtureText("data/Facts.xml"), "Facts.xml");
  PaperDefs::loadText(fixtureText("documents/Ririru.xml"), "Ririru.xml");
  Errors::loadText("Visa-Wrong\n\t! Visa/Name\n", "E.txt");
  Travelers::loadText("ANNA\n\t+ Visa\n\t> Interrogate\n\t\t^ Passport/Name\n\t\t^ Passport/Shoes\n",
                      "T.txt");
  // Without an installed lookup there is nothing to check names against, so the unknown ones pass
  // unreported.
  EXPECT_TRUE(Errors::getProblems().empty());
  EXPECT_TRUE(Travelers::getProblems().empty());

  DataLookup::install();
  EXPECT_TRUE(booth::Helper::getValidateLookup());
  EXPECT_EQ(Errors::getProblems(), Strings{"E.txt:2: fault Visa-Wrong: Fact not found: Visa/Name"});
  EXPECT_EQ(Travelers::getProblems(), (Strings{"T.txt:2: traveler ANNA: Paper not found: Visa",
                                               "T.txt:5: traveler ANNA: Fact not found: Passport/Shoes"}));

  // Read after it, a file is checked at once.
  Travelers::loadText("BOB\n\t- Visa\n", "T.txt");
  // The new text replaces the old one's problems too: nothing about ANNA is left.
  EXPECT_EQ(Travelers::getProblems(), Strings{"T.txt:2: traveler BOB: Paper not found: Visa"});
}

}  // namespace
}  // namespace data
