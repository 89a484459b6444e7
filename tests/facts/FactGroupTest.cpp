/*
 * Checks how paths on different papers are tied together and judged. A group lists member paths,
 * each with an optional proxy path, and answers whether it holds a path and what that path maps
 * to. The judgement takes an ordered list of groups, a predicate for invalid paths and a list of
 * cleared paths, and yields NONE, AGREE with a flag, or DISAGREE.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "facts/FactGroup.h"
#include "facts/FactRelationship.h"

using booth::FactGroup;
using booth::FactGroupPath;
using booth::FactRelationship;

TEST(FactGroup, PathQueriesCompareExactTextAndFollowTheFirstMember) {
  const FactGroup group("Name", {
                                    {"Passport/Name", std::nullopt},
                                    {"Permit/Name", std::string("Passport/Name")},
                                    {"Ticket/Name", std::string("Permit/Name")},
                                    {"Ticket/Name", std::string("Other/Name")},
                                    {".*/Face", std::nullopt},
                                });
  const struct {
    const char* path;
    bool has;
    const char* proxied;
  } cases[] = {
      {"Passport/Name", true, "Passport/Name"},   // own path, no proxy
      {"Permit/Name", true, "Passport/Name"},     // own path and another's proxy: its own proxy wins
      {"Ticket/Name", true, "Permit/Name"},       // the first of two members with that path
      {"Other/Name", true, "Other/Name"},         // only a proxy: held, but not mapped
      {"passport/name", false, "passport/name"},  // letter case counts
      {"Passport/Face", false, "Passport/Face"},  // a pattern is plain text here
      {".*/Face", true, ".*/Face"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(group.hasPath(c.path), c.has) << c.path;
    EXPECT_EQ(group.getProxiedPath(c.path), c.proxied) << c.path;
  }
  // With no members not even the empty path is held, and an unmapped path comes back unchanged.
  const FactGroup empty("Empty", {});
  EXPECT_FALSE(empty.hasPath(""));
  EXPECT_EQ(empty.getProxiedPath("A/b"), "A/b");
  EXPECT_EQ(group.id, "Name");
  // Both "Ticket/Name" members stay in the list although lookups use the first, so the size is
  // five and not four.
  EXPECT_EQ(group.paths.size(), 5u);
}

TEST(FactRelationship, PairsAreJudgedByTheFirstGroupHoldingBoth) {
  const std::vector<FactGroup> groups = {
      FactGroup("Name", {{"Passport/Name"}, {"Permit/Name"}, {"Photo/Name", std::string("Traveler/Face")}}),
      FactGroup("Face", {{"Passport/Face"}, {"Traveler/Face"}}),
      // A later group holding a pair of the first is never asked.
      FactGroup("Late", {{"Passport/Name"}, {"Permit/Name", std::string("Bad/Fact")}}),
  };
  // "Photo/Name" is not in this set but its proxy "Traveler/Face" is, and that alone makes the
  // pair "Passport/Name" and "Photo/Name" disagree.
  const std::set<std::string> invalid = {"Permit/Name", "Traveler/Face"};
  const auto isInvalid = [&](const std::string& path) { return invalid.count(path) != 0; };
  // Being cleared does not outweigh an invalid path: "Passport/Face" is listed here, yet it still
  // disagrees with the invalid "Traveler/Face".
  const std::vector<std::string> cleared = {"Passport/Face"};

  const struct {
    const char* a;
    const char* b;
    FactRelationship expected;
  } cases[] = {
      {"Passport/Name", "Permit/Name", FactRelationship::DISAGREE()},
      {"Passport/Name", "Photo/Name", FactRelationship::DISAGREE()},  // through the proxy
      {"Passport/Name", "Traveler/Face", FactRelationship::DISAGREE()},
      {"Passport/Face", "Traveler/Face", FactRelationship::DISAGREE()},
      {"Passport/Name", "Passport/Face", FactRelationship::NONE()},
      {"Passport/Name", "Nowhere/Fact", FactRelationship::NONE()},
      {"passport/name", "Permit/Name", FactRelationship::NONE()},
  };
  // A pair gives NONE when no single group holds both paths: "Passport/Name" and "Passport/Face"
  // are each held, but by different groups.
  for (const auto& c : cases) {
    EXPECT_EQ(FactRelationship::judge(groups, c.a, c.b, isInvalid, cleared).toString(), c.expected.toString())
        << c.a << " ~ " << c.b;
  }
  // With nothing invalid the pairs agree. The flag is true when one of the two paths is in the
  // cleared list, here "Passport/Face" as the second path.
  const auto valid = [](const std::string&) { return false; };
  EXPECT_EQ(FactRelationship::judge(groups, "Passport/Name", "Permit/Name", valid, cleared),
            FactRelationship::AGREE(false));
  EXPECT_EQ(FactRelationship::judge(groups, "Traveler/Face", "Passport/Face", valid, cleared),
            FactRelationship::AGREE(true));
  // Without groups even a path paired with itself gives NONE, so equality of the paths is no
  // shortcut to AGREE.
  EXPECT_EQ(FactRelationship::judge({}, "A", "A", valid, cleared), FactRelationship::NONE());

  // The values keep their declaration order and argument.
  EXPECT_EQ(FactRelationship::NONE().index(), 0);
  EXPECT_EQ(FactRelationship::AGREE(true).index(), 1);
  EXPECT_EQ(FactRelationship::DISAGREE().index(), 2);
  EXPECT_TRUE(FactRelationship::AGREE(true).cleared());
  EXPECT_FALSE(FactRelationship::AGREE(false) == FactRelationship::AGREE(true));
  EXPECT_EQ(FactRelationship::AGREE(true).toString(), "AGREE(true)");
}
