// The chat history's ring, its expiry and the chat movie's text built from it.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/chat/TextChatHistory.h"

namespace zyn::test {
namespace {

// Builds the markup BuildText gives an ordinary line. The text goes in as it stands, so a caller
// that expects escaped brackets must pass them already escaped.
std::string Plain(const std::string& text) { return "<font color=\"#6C2C28\">" + text + "</font>\n"; }

TEST(TextChatHistoryTest, TheThirteenthLineDropsTheOldestAndPlayHoldsSeven) {
  TextChatHistory history;
  EXPECT_TRUE(history.Empty());
  for (int i = 0; i < 13; ++i) history.Add("line " + std::to_string(i), false, 100);
  // The ring keeps one slot free to tell full from empty: 11 of 12 lines stand.
  std::string expected;
  for (int i = 2; i < 13; ++i) expected += Plain("line " + std::to_string(i));
  EXPECT_EQ(history.BuildText(), expected);

  history.SetCapacity(TextChatHistory::kPlayLineCount);
  EXPECT_TRUE(history.Empty()) << "a change of capacity empties the history";
  EXPECT_EQ(history.Range(), (TextChatHistory::Span{0, 0}));
  // The same spare slot applies here: nine lines go in and the last six, 3 to 8, stand.
  for (int i = 0; i < 9; ++i) history.Add(std::to_string(i), false, 100);
  EXPECT_EQ(history.BuildText(), Plain("3") + Plain("4") + Plain("5") + Plain("6") + Plain("7") + Plain("8"));
  history.SetCapacity(TextChatHistory::kPlayLineCount);
  EXPECT_FALSE(history.Empty()) << "the same capacity keeps the lines";
}

TEST(TextChatHistoryTest, LinesGoOneAtATimeOnceShownFiveSeconds) {
  TextChatHistory history;
  history.Add("first", false, 1000);
  history.Add("second", true, 3000);
  // 5999 - 1000 is 4999, one short of the 5000 a line stays up.
  EXPECT_FALSE(history.ExpireOldest(5999));
  EXPECT_EQ(history.Range(), (TextChatHistory::Span{0, 2}));
  // By 9000 both lines are due (ages 8000 and 6000), yet a call takes one at most. The result is
  // true only for the call that removes the last line, so an already empty history gives false.
  EXPECT_FALSE(history.ExpireOldest(9000)) << "one line goes; the other still stands";
  EXPECT_EQ(history.BuildText(), "<font color=\"#1F8CFA\">second</font>\n") << "team-only in its own colour";
  EXPECT_FALSE(history.ExpireOldest(7999));
  EXPECT_TRUE(history.ExpireOldest(8000)) << "the last line gone empties the history";
  EXPECT_FALSE(history.ExpireOldest(20000));
  history.Add("late", false, 50000);
  EXPECT_FALSE(history.ExpireOldest(40000)) << "a clock behind the line keeps it";
}

TEST(TextChatHistoryTest, PlayersTextIsShownNotReadAsMarkupAndIsCutToItsFields) {
  TextChatHistory history;
  history.Add(TextChatHistory::FormatLine("Den", "says", "<b>hi</b> & >"), false, 0);
  // Only the angle brackets are escaped; the ampersand passes through unchanged.
  EXPECT_EQ(history.BuildText(), Plain("Den says: &lt;b&gt;hi&lt;/b&gt; & &gt;"));

  const std::string line = TextChatHistory::FormatLine("Den", "says", std::string(400, 'x'));
  EXPECT_EQ(line.size(), TextChatHistory::kLineCharacters);
  EXPECT_EQ(line.substr(0, 10), "Den says: ");
  // A two-byte character across the cut goes whole.
  const std::string accented = TextChatHistory::FormatLine("Den", "says", std::string(116, 'x') + "\xC3\xA9");
  // The prefix takes 10 bytes and the x's 116, so the two-byte character would need bytes 127 and
  // 128. Keeping just its first byte would leave broken UTF-8.
  EXPECT_EQ(accented.size(), TextChatHistory::kLineCharacters - 1);

  // Eleven lines of brackets grow past the movie's buffer: the text stops at its size.
  history.Clear();
  // Each bracket becomes the four characters of its escape, which is what makes the text outgrow
  // the limit.
  for (int i = 0; i < 11; ++i) history.Add(std::string(TextChatHistory::kLineCharacters, '<'), false, 0);
  EXPECT_EQ(history.BuildText().size(), TextChatHistory::kTextCharacters);
}

}  // namespace
}  // namespace zyn::test
