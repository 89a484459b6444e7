/*
 * Checks how a queue of timed steps sets due times as steps are pushed and which step each pop
 * hands out. Time comes only from the number given to pop, so the tests call pop on an empty queue
 * first to set the time the first push starts from. Later pushes are timed from the step before
 * them, with a pause after speech.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "steps/Helper.h"
#include "steps/OpQue.h"

namespace booth {
namespace {

std::vector<double> dueTimes(const OpQue& que) {
  std::vector<double> out;
  for (const OpQue::Item& item : que.get_items()) out.push_back(item.timeToPop);
  return out;
}

TEST(OpQueTest, PausesFollowSpeechAndOtherStepsFollowAtOnce) {
  struct Push {
    OpPtr op;
    // Empty means the queue's default pause applies; a value replaces it, but only after a speech.
    std::optional<double> delay;
  };
  struct Case {
    const char* what;
    std::optional<double> defaultDelay;
    std::vector<Push> pushes;
    std::vector<double> expected;
  };
  const OpPtr say = Op::SAY("s");
  const OpPtr add = Op::ADDPAPER("p");
  // In the first case the second speech is due at 10 + 1.5 = 11.5 and the first paper at 11.5 +
  // 1.5 = 13. The second paper follows a paper, not a speech, so it comes only 0.001 later.
  const std::vector<Case> cases = {
      {"speech, speech, paper, paper",
       1.5,
       {{say, {}}, {say, {}}, {add, {}}, {add, {}}},
       {10, 11.5, 13.0, 13.001}},
      {"a given pause after a speech", 1.5, {{say, {}}, {add, 3.0}}, {10, 13}},
      {"a given pause after another step is ignored", 1.5, {{add, {}}, {add, 3.0}}, {10, 10.001}},
      {"no default pause", std::nullopt, {{say, {}}, {say, {}}, {add, {}}}, {10, 10, 10}},
      {"a slow entrant's pause between speeches", 1.5, {{say, {}}, {say, 3.0}, {say, 3.0}}, {10, 13, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpQue que(c.defaultDelay);
    EXPECT_EQ(que.pop(10), nullptr);  // sets the time the first push is due at
    for (const Push& push : c.pushes) que.push(push.op, push.delay);
    const std::vector<double> due = dueTimes(que);
    // Stops here on a mismatch, since the loop below indexes the expected times by the queue's own
    // count.
    ASSERT_EQ(due.size(), c.expected.size());
    for (size_t i = 0; i < due.size(); ++i) EXPECT_NEAR(due[i], c.expected[i], 1e-9) << i;
    EXPECT_NEAR(que.get_lastTimeToPop(), c.expected.back(), 1e-9);
  }
}

TEST(OpQueTest, PopTakesDueStepsInOrderAndZeroTakesAnything) {
  OpQue que(1.5);
  const OpPtr first = Op::SAY("first");
  const OpPtr second = Op::SAY("second");
  const OpPtr third = Op::SAY("third");
  que.pop(10);
  que.push(first);
  que.push(second);  // due 11.5
  que.push(third);   // due 13
  // Nothing is due before 10, yet the failed pop still moves the current time, even backwards.
  EXPECT_EQ(que.pop(9.5), nullptr);
  EXPECT_EQ(que.get_curTime(), 9.5);
  EXPECT_EQ(que.pop(12), first);
  EXPECT_EQ(que.pop(12), second);
  EXPECT_EQ(que.pop(12), nullptr);
  EXPECT_TRUE(que.get_hasItems());
  // Zero takes the oldest step although it is due only at 13.
  EXPECT_EQ(que.pop(0), third);
  EXPECT_EQ(que.pop(0), nullptr);
  EXPECT_FALSE(que.get_hasItems());
  EXPECT_EQ(que.get_lastTimeToPop(), 0);
  // An empty queue after pop(0): the next step is due at 0.
  que.push(first);
  EXPECT_EQ(que.get_lastTimeToPop(), 0);
}

TEST(OpQueTest, DelayClearAndOnlySpeech) {
  OpQue que(1.5);
  EXPECT_TRUE(que.hasOnlySayOps());
  que.pop(20);
  que.push(Op::SAY("a"));
  que.push(Op::SAY("b"));
  EXPECT_TRUE(que.hasOnlySayOps());
  que.delay(3);
  // The delay shifts both waiting steps, from 20 and 21.5.
  EXPECT_EQ(dueTimes(que), (std::vector<double>{23, 24.5}));
  EXPECT_EQ(que.pop(22.9), nullptr);
  EXPECT_EQ(Helper::toString(que.pop(23)), "SAY a");
  que.push(Op::ENABLEBUTTON("Detain"));
  EXPECT_FALSE(que.hasOnlySayOps());
  // The button step follows speech "b", so it is due at 24.5 + 1.5.
  EXPECT_EQ(dueTimes(que), (std::vector<double>{24.5, 26}));

  que.clear();
  EXPECT_FALSE(que.get_hasItems());
  EXPECT_EQ(que.get_lastTimeToPop(), 0);
  EXPECT_EQ(que.get_curTime(), 0);
  que.push(Op::SAY("c"));
  // Clearing resets the time to 0 but keeps the default pause.
  EXPECT_EQ(dueTimes(que), std::vector<double>{0});
  EXPECT_EQ(que.get_defaultDelay(), 1.5);
  EXPECT_EQ(OpQue().get_defaultDelay(), 0);
}

}  // namespace
}  // namespace booth
