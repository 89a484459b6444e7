/*
 * Checks the shuffled index order used to pick among a sound's files, first on its own and then
 * through the definition that holds it. The random source is shared by the whole process, so tests
 * whose outcome depends on draws seed or replace it before taking any. The remaining cases build
 * definitions from small pieces of XML and compare what was read, defaults included.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "media/ShuffledSequence.h"
#include "media/SoundDef.h"

namespace {

class ShuffledSequenceTest : public ::testing::Test {
 protected:
};

TEST_F(ShuffledSequenceTest, EveryPassGivesEveryIndexOnceAndTheLastOnesDoNotComeEarlyInTheNext) {
  // 20 seeds, 7 lengths and 12 passes give 1680 passes, and the fixed seeds make a failure
  // repeatable.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Random::seed(seed);
    for (int32_t n = 1; n <= 7; ++n) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", n " << n);
      ShuffledSequence sequence(n);
      // Half the length less one, cut to a whole number: 7 gives 2, 4 gives 1, and 1 to 3 give 0,
      // so the shortest sequences have no barred places.
      const int32_t k = std::max(0, static_cast<int32_t>(n * 0.5 - 1));
      std::vector<int32_t> previous;
      for (int pass = 0; pass < 12; ++pass) {
        std::vector<int32_t> got;
        for (int32_t i = 0; i < n; ++i) got.push_back(sequence.getNext());
        std::vector<int32_t> sorted = got;
        std::sort(sorted.begin(), sorted.end());
        // Sorted, a full pass must read 0 to n - 1, which rules out gaps and repeats alike.
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
        if (!previous.empty()) {
          // Place i of a pass cannot take any of the indices given at the
          // last k - i places of the pass before.
          for (int32_t i = 0; i < k; ++i) {
            // With n = 7 and k = 2, place 0 is checked against the last two indices of the pass
            // before, and place 1 against the last one only.
            const std::set<int32_t> barred(previous.end() - (k - i), previous.end());
            EXPECT_EQ(barred.count(got[static_cast<size_t>(i)]), 0u) << "place " << i;
          }
          // With four indices the one given last never comes first.
          if (n == 4) {
            EXPECT_NE(got[0], previous[3]);
          }
        }
        previous = got;
      }
    }
  }
}

TEST_F(ShuffledSequenceTest, FollowsTheRandomSource) {
  // Draws of 0 keep picking the first candidate: the start order is the
  // shuffle of 0, 1, 2 with every swap partner 0, and later passes keep it.
  Random::setSource([] { return 0.0; });
  // Worked from the end, swapping place 2 with place 0 gives 2, 1, 0, and then swapping place 1
  // with place 0 gives 1, 2, 0.
  ShuffledSequence sequence(3);
  EXPECT_EQ(sequence.array, (std::vector<int32_t>{1, 2, 0}));
  std::vector<int32_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(sequence.getNext());
  EXPECT_EQ(got, (std::vector<int32_t>{1, 2, 0, 1, 2, 0}));
  // A length of 0 still answers, with 0, which a caller cannot tell from a real first index.
  ShuffledSequence empty(0);
  EXPECT_EQ(empty.getNext(), 0);
}

// The file of each play when a definition names several.
TEST_F(ShuffledSequenceTest, EveryFileOfADefinitionIsChosen) {
  struct Case {
    const char* files;
    size_t count;
  };
  for (const Case& c :
       std::vector<Case>{{"a.wav b.wav", 2}, {"a.wav b.wav c.wav", 3}, {"a.wav b.wav c.wav d.wav", 4}}) {
    SCOPED_TRACE(c.files);
    Random::seed(11);
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("sound");
    node.append_attribute("id") = "x";
    node.append_attribute("file") = c.files;
    SoundDef def(node);
    ASSERT_EQ(def.filenames.size(), c.count);
    EXPECT_EQ(def.shuffledSequence != nullptr, c.count >= 3);
    std::map<std::string, int> seen;
    // Two files are drawn independently, so one pass may give the same file twice; only the 50
    // passes together must show both.
    for (size_t pass = 0; pass < 50; ++pass) {
      std::set<std::string> inPass;
      for (size_t i = 0; i < c.count; ++i) inPass.insert(def.get_filename());
      // From three files on, every pass plays each file once.
      if (c.count >= 3) {
        EXPECT_EQ(inPass.size(), c.count);
      }
      for (const auto& f : inPass) seen[f] += 1;
    }
    EXPECT_EQ(seen.size(), c.count);
  }
  // Two files: each play draws one of the two.
  std::vector<double> draws = {0.49, 0.5, 0.0, 0.99};
  size_t next = 0;
  // Each play takes one draw: below 0.5 picks the first file, from 0.5 up the second. If building
  // the definition used up a draw, the answers would shift to b, a, b, a.
  Random::setSource([&] { return draws[next++ % draws.size()]; });
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("sound");
  node.append_attribute("id") = "x";
  node.append_attribute("file") = "a.wav b.wav";
  SoundDef two(node);
  EXPECT_EQ(two.get_filename(), "a.wav");
  EXPECT_EQ(two.get_filename(), "b.wav");
  EXPECT_EQ(two.get_filename(), "a.wav");
  EXPECT_EQ(two.get_filename(), "b.wav");
}

TEST_F(ShuffledSequenceTest, DefinitionAttributes) {
  struct Case {
    const char* xml;
    std::vector<std::string> files;
    bool loop;
    double vol;
    double fade;
    bool hasFade;
    const char* room;
  };
  // Without a file attribute the name is the id plus ".wav". Only the exact text "true" loops.
  // Unreadable numbers fall back to 1.0 and 3.0, yet hasFade still records that the attribute was
  // there. A double space yields an empty name, and an empty room differs from no room.
  const std::vector<Case> cases = {
      {"<sound id='a'/>", {"a.wav"}, false, 1.0, 3.0, false, nullptr},
      {"<sound id='a' file='x.ogg' loop='true' vol='0.25' fade='2' room='booth'/>",
       {"x.ogg"},
       true,
       0.25,
       2.0,
       true,
       "booth"},
      {"<sound id='a' loop='True'/>", {"a.wav"}, false, 1.0, 3.0, false, nullptr},
      {"<sound id='a' loop='1'/>", {"a.wav"}, false, 1.0, 3.0, false, nullptr},
      {"<sound id='a' vol='loud' fade='slow'/>", {"a.wav"}, false, 1.0, 3.0, true, nullptr},
      {"<sound id='a' file='x.wav  y.wav'/>", {"x.wav", "", "y.wav"}, false, 1.0, 3.0, false, nullptr},
      {"<sound id='a' room=''/>", {"a.wav"}, false, 1.0, 3.0, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml));
    SoundDef def(doc.document_element());
    EXPECT_EQ(def.id, "a");
    EXPECT_EQ(def.filenames, c.files);
    EXPECT_EQ(def.loop, c.loop);
    EXPECT_EQ(def.volScale, c.vol);
    EXPECT_EQ(def.fade, c.fade);
    EXPECT_EQ(def.hasFade, c.hasFade);
    EXPECT_EQ(def.room.has_value(), c.room != nullptr);
    // A null room means the attribute is absent; comparing a std::string with a null pointer is
    // undefined, so that case stops at the check above.
    if (c.room) {
      EXPECT_EQ(*def.room, c.room);
    }
  }
}

}  // namespace
