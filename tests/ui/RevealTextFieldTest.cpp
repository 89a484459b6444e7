#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ErrorOf.h"
#include "ui/RevealTextField.h"
#include "ui/UiFixture.h"

using ui::Method;
using ui::RevealTextField;

namespace {

class RevealTextFieldTest : public UiTest {
 protected:
  // One frame of `ms` milliseconds of system time, then a reveal step.
  bool step(RevealTextField& field, int32_t ms) {
    rig.now += ms;
    return field.stepReveal();
  }
};

TEST_F(RevealTextFieldTest, StartsCompleteAndNeedsAKnownFont) {
  auto field = RevealTextField::create("regular");
  EXPECT_EQ(field->method, Method::SCROLL);
  EXPECT_EQ(RevealTextField::create("regular", Method::LETTER)->method, Method::LETTER);
  EXPECT_FALSE(step(*field, 16));
  EXPECT_EQ(field->revealIndex, 0);
  EXPECT_EQ(field->fullTextLength, 0);
  field->set_text("");
  EXPECT_FALSE(step(*field, 16));
  EXPECT_EQ(errorOf([] { RevealTextField::create("nope"); }), "Font not found: nope");
}

TEST_F(RevealTextFieldTest, RevealsLetterByLetterWithPausesAndSounds) {
  auto field = RevealTextField::create("regular");
  EXPECT_EQ(field->set_text("ab.c"), "ab.c");
  // Shown whole until the first step.
  EXPECT_EQ(field->get_text(), "ab.c");
  EXPECT_EQ(field->fullTextLength, 4);
  sounds();
  // Frames of 16 ms: what shows after each step, and the sounds it started.
  struct Frame {
    const char* shown;
    std::vector<std::string> sounds;
    bool result;
  };
  const std::vector<std::string> none, reveal{"text-reveal"};
  const std::vector<Frame> frames = {
      {"", none, true},     // the first step measures no time
      {"", none, true},     // 16 ms
      {"", none, true},     // 32 ms
      {"", none, true},     // 48 ms: not yet more than 0.05 s
      {"a", reveal, true},  // 64 ms
      {"a", none, true},    //
      {"ab", none, true},   // about 0.04 s later, no sound
      {"ab", none, true},   //
      {"ab", none, true},   //
      {"ab.", none, true},  // the full stop 0.04 s later
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(step(*field, i == 0 ? 0 : 16), frames[i].result);
    EXPECT_EQ(field->get_text(), frames[i].shown);
    EXPECT_EQ(sounds(), frames[i].sounds);
  }
  // Half a second after the full stop comes the fourth letter, with a sound.
  int frame = 0;
  while (field->get_text() == "ab." && frame < 100) {
    EXPECT_TRUE(step(*field, 16));
    ++frame;
  }
  EXPECT_EQ(frame, 31);  // 0.5 s less the 0.014 s left over, in 16 ms frames
  EXPECT_EQ(field->get_text(), "ab.c");
  EXPECT_EQ(sounds(), reveal);
  EXPECT_FALSE(step(*field, 16));
}

TEST_F(RevealTextFieldTest, ALongFrameRevealsAtMostWhatItsCappedTimeAllows) {
  struct Case {
    const char* text;
    int32_t ms;
    const char* shown;
    std::vector<std::string> sounds;
  };
  const std::vector<std::string> none, reveal{"text-reveal"};
  const Case cases[] = {
      // Capped at 0.1 s: three plain letters of 0.04 s from a countdown of 0.
      {"abcdef", 100, "abc", reveal},
      {"abcdef", 250, "abc", reveal},
      {"abcdef", 60, "ab", reveal},
      // The comma's pause stops the step.
      {"a,bc", 250, "a,", reveal},
      // One letter left: no sound or pause past the end.
      {"ab", 250, "ab", reveal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.ms));
    auto field = RevealTextField::create("regular");
    field->set_text(c.text);
    step(*field, 0);
    field->revealCountdown = 0;
    sounds();
    EXPECT_TRUE(step(*field, c.ms));
    EXPECT_EQ(field->get_text(), c.shown);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_LE(field->revealIndex, field->fullTextLength);
  }
}

TEST_F(RevealTextFieldTest, CountsCharactersNotBytes) {
  auto field = RevealTextField::create("regular");
  field->set_text(
      "a\xE3\x80\x82"
      "b\xE3\x80\x81"
      "c");  // a。b、c
  EXPECT_EQ(field->fullTextLength, 5);
  step(*field, 0);
  field->revealCountdown = 0;
  step(*field, 100);
  // "a" (0.04 s) then "。" with the full stop's pause.
  EXPECT_EQ(field->get_text(), "a\xE3\x80\x82");
  EXPECT_EQ(field->revealIndex, 2);
  EXPECT_NEAR(field->revealCountdown, -0.1 + 0.04 + 0.5, 1e-9);
  field->revealCountdown = 0;
  step(*field, 100);
  // "b" then "、" with the comma's pause; the third character played a sound.
  EXPECT_EQ(field->get_text(),
            "a\xE3\x80\x82"
            "b\xE3\x80\x81");
  EXPECT_NEAR(field->revealCountdown, -0.1 + 0.04 + 0.25, 1e-9);
}

TEST_F(RevealTextFieldTest, RevealAllShowsEverythingOnceAndForAll) {
  auto field = RevealTextField::create("regular");
  field->set_text("abcdef");
  step(*field, 0);
  step(*field, 100);
  sounds();
  field->revealAll();
  EXPECT_EQ(field->get_text(), "abcdef");
  EXPECT_EQ(sounds(), std::vector<std::string>{"text-reveal"});
  // Complete: a later step neither hides the text nor plays anything.
  EXPECT_FALSE(step(*field, 100));
  EXPECT_EQ(field->get_text(), "abcdef");
  field->revealAll();
  EXPECT_TRUE(sounds().empty());
  // A new text starts again.
  field->set_text("xy");
  EXPECT_TRUE(step(*field, 0));
  EXPECT_EQ(field->get_text(), "");
}

TEST_F(RevealTextFieldTest, BreaksItsTextIntoLinesBeforeRevealing) {
  // The block font: letters 4 pixels, the space 4.
  struct Case {
    const char* name;
    std::optional<std::string> hyphen;
    double width;
    const char* text;
    const char* expected;
    double wrapWidth;
  };
  const Case cases[] = {
      {"one line, blanks collapsed, a trailing space", std::nullopt, 380, "the  quick\tbrown \t fox",
       "the quick brown fox ", 76},
      {"two lines", " ", 40, "aaa bbb ccc ddd", "aaa bbb\nccc ddd ", 28},
      {"paragraphs keep an empty line between them", " ", 40, "aa\n\nbb", "aa\n\nbb ", 8},
      {"a line never starts empty", " ", 14, "abc de", "abc\nde ", 12},
      {"a line of one word counts toward the width", " ", 30, "ab abcdef", "ab\nabcdef ", 24},
      {"no hyphen: between any two characters, nothing inserted", "NONE", 20, "abcdefghij", "abcde\nfghij",
       20},
      {"a word wider than the line is broken", " ", 20, "ab abcdefghijkl cd", "ab\nabcde\nfghij\nkl\ncd ",
       20},
      {"also at the start of a paragraph", " ", 20, "aa\nabcdefgh", "aa\nabcde\nfgh ", 20},
      {"a word exactly as wide as the line gets a line of its own", " ", 20, "ab abcde", "ab\nabcde ", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setWrapHyphen(c.hyphen);
    auto field = RevealTextField::create("regular");
    field->setWidth(static_cast<int32_t>(c.width));
    EXPECT_EQ(field->set_text(c.text), c.expected);
    EXPECT_EQ(field->wrapWidth, c.wrapWidth);
    EXPECT_FALSE(field->get_wordWrap());
    EXPECT_EQ(field->get_text(), c.expected);
  }
}

TEST_F(RevealTextFieldTest, WithoutAFixedWidthTheTextIsRevealedAsGiven) {
  auto field = RevealTextField::create("regular");
  field->wrapWidth = 99;
  EXPECT_EQ(field->set_text("aa  bb\ncc"), "aa  bb\ncc");
  EXPECT_EQ(field->wrapWidth, 99);
  EXPECT_EQ(field->fullTextLength, 9);
}

}  // namespace
