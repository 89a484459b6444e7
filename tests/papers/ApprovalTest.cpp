// Approval flags: the six sets an approval can be, how stamps add to one, how
// two are combined (a denial always wins) and their text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "papers/Approval.h"

namespace booth {
namespace {

using T = ApprovalType;

// Stamps are applied in list order to an approval that starts empty, so the order can decide the
// result: APPROVED then DENIED ends as denied.
Approval of(std::initializer_list<T> types) {
  Approval a;
  for (T t : types) a.applyType(t);
  return a;
}

// The flags are separate bits, 2 for approved, 4 for denied and 8 for reasoned, so the number of a
// mixed set is their sum: denied with a reason is 4 + 8 = 12. A denial takes out bit 2 and leaves
// bit 8 as it was.
TEST(ApprovalTest, StampsAddByTheRuleThatADenialWins) {
  struct Case {
    const char* name;
    std::vector<T> stamps;
    const char* text;
    int32_t flags;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, "", 0},
      {"none adds nothing", {T::NONE}, "", 0},
      {"approved", {T::APPROVED}, "APPROVED", 2},
      {"denied", {T::DENIED}, "DENIED", 4},
      {"reasoned", {T::REASONED}, "REASONED", 8},
      {"approval on a denial is lost", {T::DENIED, T::APPROVED}, "DENIED", 4},
      {"denial clears the approval", {T::APPROVED, T::DENIED}, "DENIED", 4},
      {"denial keeps the reason", {T::APPROVED, T::REASONED, T::DENIED}, "DENIEDREASONED", 12},
      {"approved and reasoned", {T::REASONED, T::APPROVED}, "APPROVEDREASONED", 10},
      {"twice is once", {T::REASONED, T::REASONED, T::APPROVED, T::APPROVED}, "APPROVEDREASONED", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Approval a;
    for (T t : c.stamps) a.applyType(t);
    // The words come in a fixed order with nothing between them, whatever the order of the stamps:
    // REASONED then APPROVED still reads APPROVEDREASONED.
    EXPECT_EQ(a.toString(), c.text);
    EXPECT_EQ(a.flags, c.flags);
    // NONE is the empty set and not a member, so asking for it gives false even when nothing was
    // stamped.
    EXPECT_FALSE(a.get(T::NONE));
    EXPECT_FALSE(a.isApproved() && a.isDenied());
    EXPECT_EQ(a.isApprovedOrDenied(), a.isApproved() || a.isDenied());
    // The text form reads back as the same set.
    EXPECT_EQ(Approval::fromString(a.toString()), a);
  }
  EXPECT_EQ(Approval(T::NONE), Approval());
  EXPECT_EQ(Approval(T::DENIED).toString(), "DENIED");
  EXPECT_FALSE(of({T::REASONED}).isApprovedOrDenied());
}

TEST(ApprovalTest, CombineIsTheUnionWithTheDenialWinning) {
  struct Case {
    std::vector<T> a, b;
    const char* text;
  };
  const std::vector<Case> cases = {
      {{}, {}, ""},
      {{T::APPROVED}, {T::DENIED}, "DENIED"},
      {{T::DENIED}, {T::APPROVED}, "DENIED"},
      {{T::APPROVED, T::REASONED}, {}, "APPROVEDREASONED"},
      {{}, {T::REASONED}, "REASONED"},
      {{T::APPROVED}, {T::APPROVED}, "APPROVED"},
      {{T::APPROVED}, {T::DENIED, T::REASONED}, "DENIEDREASONED"},
  };
  for (const Case& c : cases) {
    Approval left, right;
    for (T t : c.a) left.applyType(t);
    for (T t : c.b) right.applyType(t);
    // Copies taken before the calls are what shows that combining did not write to either side.
    const Approval leftBefore = left, rightBefore = right;
    EXPECT_EQ(Approval::combine(left, right).toString(), c.text);
    // The swapped call matters because a denial has to win from either side, while applying stamps
    // one by one depends on their order.
    EXPECT_EQ(Approval::combine(right, left).toString(), c.text);
    // The arguments are left alone.
    EXPECT_EQ(left, leftBefore);
    EXPECT_EQ(right, rightBefore);
  }
}

// Words are found as substrings and by exact case: UNAPPROVEDX holds APPROVED, but "approved"
// holds nothing. When both verdicts occur, the denial wins in whichever order they stand.
TEST(ApprovalTest, FromStringFindsTheWordsAnywhereInTheirCase) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"APPROVED", "APPROVED"},
      {"DENIEDAPPROVED", "DENIED"},
      {"APPROVED DENIED", "DENIED"},
      {"approved", ""},
      {"Denied", ""},
      {"UNAPPROVEDX", "APPROVED"},
      {"REASONED then APPROVED", "APPROVEDREASONED"},
      {"nothing here", ""},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(Approval::fromString(text).toString(), want) << text;
  }
}

}  // namespace
}  // namespace booth
