/*
 * Drives the text chat through a fake host, frame by frame: a test sets the screen, the held
 * action, the typed characters or the clock, calls Update, and checks the movie calls and the sent
 * lines. The host turns each movie call into one string, so expectations read as a path followed
 * by its arguments. The tests cover when chat may open, the pop-up from opening to sending or
 * closing, and how history lines are shown, expire and are dropped. Time moves only when a test
 * changes nowMs.
 */
#include "game/ui/chat/TextChatDisplayManagerImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

// The chat's world: a network match whose state, screens, input and typing tests set, noting
// every chat movie call and what the mouse, the input layer and the network are told.
class FakeChatHost final : public TextChatHost {
 public:
  ChatScreen TopLevelState() override { return screen; }
  bool IsSinglePlayer() override { return singlePlayer; }
  int32_t CurrentMenuScreen() override { return menuScreen; }
  // Shares its field with CurrentMenuScreen(), so the two cannot disagree; -1 stands for no menu.
  bool IsMenuScreenOpen() override { return menuScreen != -1; }
  int32_t GameMode() override { return gameMode; }
  const char* OwnTeamName() override { return "Wardens"; }
  // At most one action is held at a time, which is all that Press needs.
  bool IsInputDown(int32_t action) override { return action == down; }
  uint64_t NowMs() override { return nowMs; }
  // Answers "says" whatever key is asked for, which is where the word in the expected history
  // lines comes from.
  const char* LocalizeString(const char*) override { return "says"; }
  // Counts the attempt even when movieOpens makes it fail.
  bool OpenChatMovie() override {
    ++opened;
    return movieOpens;
  }
  void ReleaseChatMovie() override { ++released; }
  // Writes a call as the path, a space, then the arguments parted by bars. An empty text followed
  // by a team name gives "path |Wardens", and two empty texts give "path |". Numbers are cut to
  // whole ones, so -1.0 reads "-1".
  void InvokeChat(const char* path, const flashkit::Value* args, uint32_t count) override {
    std::string call = path;
    for (uint32_t i = 0; i < count; ++i) {
      call += i == 0 ? " " : "|";
      if (args[i].IsString())
        call += args[i].GetString();
      else if (args[i].IsBoolean())
        call += args[i].GetBool() ? "true" : "false";
      else
        call += std::to_string(static_cast<int>(args[i].GetNumber()));
    }
    calls.push_back(call);
  }
  int32_t MouseCaptureMode() override { return mouseMode; }
  void SetMouseCaptureMode(int32_t mode) override { mouseMode = mode; }
  void StartTextCapture() override { ++captures; }
  // Hands out the queue from the front, one character a call; 0 means that nothing is left to
  // read.
  char16_t NextTypedCharacter() override {
    if (typing.empty()) return 0;
    const char16_t c = typing.front();
    typing.erase(typing.begin());
    return c;
  }
  bool AppendTypedCharacter(char16_t character, char* text, size_t capacity) override {
    const size_t length = std::char_traits<char>::length(text);
    // Room is needed for the new character and the terminator. With a capacity of 4, a text of 2
    // still takes one more (2 + 2 is not above 4), and a text of 3 is refused unchanged.
    if (length + 2 > capacity) return false;
    text[length] = static_cast<char>(character);
    text[length + 1] = '\0';
    return true;
  }
  // Counts up here and down on removal, so 1 means the veto is in place and 0 that each
  // registration was undone. The host never asks the veto itself; tests call AllowsInputAction
  // directly.
  void RegisterInputVeto(TextChatDisplayManagerImpl&) override { ++vetoes; }
  void UnregisterInputVeto(TextChatDisplayManagerImpl&) override { --vetoes; }
  // Notes the line before answering, so a refused line appears in sent as well; only the return
  // value tells the chat that it was not taken.
  bool SendChat(const char* text, bool teamOnly) override {
    sent.push_back(std::string(teamOnly ? "team:" : "all:") + text);
    return sends;
  }

  std::string LastCall() const { return calls.empty() ? "" : calls.back(); }
  bool Called(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }

  ChatScreen screen = ChatScreen::kPlayGame;
  bool singlePlayer = false;
  int32_t menuScreen = -1;
  int32_t gameMode = 3;
  int32_t down = 0;
  uint64_t nowMs = 1000;
  bool movieOpens = true;
  bool sends = true;  // false: no session takes the line
  std::vector<std::string> calls, sent;
  std::u16string typing;
  // The mouse mode starts at 2, different from the 0 set while the pop-up is open, so restoring
  // the saved mode can be seen.
  int32_t opened = 0, released = 0, captures = 0, vetoes = 0, mouseMode = 2;
};

class TextChatDisplayManagerTest : public ::testing::Test {
 protected:
  // One frame with the input action held.
  void Press(int32_t action) {
    host.down = action;
    chat.Update();
    // Releases the action, so a plain Update afterwards runs with nothing held.
    host.down = 0;
  }

  // Declared before chat, which is built with a reference to it: members are constructed in this
  // order and destroyed in reverse, so the host outlives the chat.
  FakeChatHost host;
  TextChatDisplayManagerImpl chat{host};
};

TEST_F(TextChatDisplayManagerTest, ChatIsAllowedOnlyInANetworkGameInPlayAtRoundEndAndInTheLobby) {
  struct Case {
    bool singlePlayer;
    ChatScreen screen;
    int32_t menuScreen;
    bool allowed;
  } cases[] = {
      {true, ChatScreen::kPlayGame, -1, false},
      {false, ChatScreen::kPlayGame, -1, true},
      {false, ChatScreen::kEndNetRound, -1, true},
      {false, ChatScreen::kMainMenu, kMenuStateLobby, true},
      {false, ChatScreen::kMainMenu, kMenuStateMainMenu, false},
      {false, ChatScreen::kOther, -1, false},
  };
  // The first two rows differ only in singlePlayer and the two main menu rows only in the open
  // menu, so each pair pins down one condition.
  for (const Case& c : cases) {
    host.singlePlayer = c.singlePlayer;
    host.screen = c.screen;
    host.menuScreen = c.menuScreen;
    EXPECT_EQ(chat.IsChatAllowed(), c.allowed) << static_cast<int>(c.screen) << " " << c.menuScreen;
  }
  // The last row of the table left singlePlayer false, so this goes on in a network game.
  host.screen = ChatScreen::kPlayGame;
  host.menuScreen = kMenuStatePause;  // a menu over play: allowed, but not opened
  EXPECT_TRUE(chat.IsChatAllowed());
  EXPECT_FALSE(chat.CanOpenChat());
  Press(TextChatDisplayManagerImpl::kOpenForEverybodyAction);
  EXPECT_FALSE(chat.IsTakingTypedText());
}

TEST_F(TextChatDisplayManagerTest, TeamPopupHoldsInputFreesTheMouseAndNamesTheTeam) {
  Press(TextChatDisplayManagerImpl::kOpenForTeamAction);
  ASSERT_TRUE(chat.IsTakingTypedText());
  EXPECT_TRUE(chat.IsTeamOnly());
  EXPECT_EQ(host.mouseMode, 0);
  EXPECT_EQ(host.vetoes, 1);
  EXPECT_EQ(host.captures, 1);
  EXPECT_TRUE(host.Called("_root.State_TextChat_mc.ShowPopupWindow true"));
  EXPECT_TRUE(host.Called("_root.State_TextChat_mc.UpdatePopupWindow |Wardens"));
  // Checks both sides of the veto at once: the expected answer is true only for an action equal to
  // kPassingAction.
  for (const int32_t action : {1, 5, 17, 289, 500})
    EXPECT_EQ(chat.AllowsInputAction(action), action == TextChatDisplayManagerImpl::kPassingAction) << action;

  Press(TextChatDisplayManagerImpl::kCloseAction);
  EXPECT_FALSE(chat.IsTakingTypedText());
  EXPECT_EQ(host.mouseMode, 2);  // the saved mode is back
  EXPECT_EQ(host.vetoes, 0);
  EXPECT_TRUE(host.Called("_root.State_TextChat_mc.ShowPopupWindow false"));
  // Closing gives the line up; only the send action passes it to the host.
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(TextChatDisplayManagerTest, TeamKeyInFreeForAllOpensForEverybody) {
  host.gameMode = TextChatDisplayManagerImpl::kFreeForAllMode;
  Press(TextChatDisplayManagerImpl::kOpenForTeamAction);
  ASSERT_TRUE(chat.IsTakingTypedText());
  EXPECT_FALSE(chat.IsTeamOnly());
  // Both arguments are empty: nothing typed yet, and no team name, since the line goes to
  // everybody.
  EXPECT_TRUE(host.Called("_root.State_TextChat_mc.UpdatePopupWindow |"));
}

TEST_F(TextChatDisplayManagerTest, TypedTextIsShownAsTypedAndSentOnceWithItsTeamFlag) {
  Press(TextChatDisplayManagerImpl::kOpenForTeamAction);
  // Queued after the pop-up opened; a single Update then takes both characters, so the queue is
  // drained within one frame.
  host.typing = u"gg";
  chat.Update();
  EXPECT_STREQ(chat.TypedText(), "gg");
  EXPECT_EQ(host.LastCall(), "_root.State_TextChat_mc.UpdatePopupWindow gg|Wardens");
  Press(TextChatDisplayManagerImpl::kSendAction);
  EXPECT_EQ(host.sent, (std::vector<std::string>{"team:gg"}));
  EXPECT_FALSE(chat.IsTakingTypedText());

  // An empty line is not sent; a full line takes no more characters.
  Press(TextChatDisplayManagerImpl::kOpenForEverybodyAction);
  Press(TextChatDisplayManagerImpl::kSendAction);
  EXPECT_EQ(host.sent.size(), 1u);
  Press(TextChatDisplayManagerImpl::kOpenForEverybodyAction);
  // More characters than a line holds, so the text has to stop at kTypedCharacters instead of
  // growing with the queue.
  host.typing = std::u16string(200, u'a');
  chat.Update();
  EXPECT_EQ(std::string(chat.TypedText()).size(), TextChatDisplayManagerImpl::kTypedCharacters);
}

TEST_F(TextChatDisplayManagerTest, ALineNoSessionTakesIsCountedUnsentAndThePopupStillCloses) {
  host.sends = false;
  Press(TextChatDisplayManagerImpl::kOpenForEverybodyAction);
  host.typing = u"hi";
  chat.Update();
  Press(TextChatDisplayManagerImpl::kSendAction);
  EXPECT_EQ(host.sent, (std::vector<std::string>{"all:hi"}));
  EXPECT_EQ(chat.UnsentLineCount(), 1u);
  EXPECT_EQ(chat.SentLineCount(), 0u);
  EXPECT_FALSE(chat.IsTakingTypedText());
  // The counters are running totals: a later success raises the sent count and leaves the earlier
  // failure counted.
  host.sends = true;
  Press(TextChatDisplayManagerImpl::kOpenForTeamAction);
  host.typing = u"go";
  chat.Update();
  Press(TextChatDisplayManagerImpl::kSendAction);
  EXPECT_EQ(chat.SentLineCount(), 1u);
  EXPECT_EQ(chat.UnsentLineCount(), 1u);
}

TEST_F(TextChatDisplayManagerTest, HistoryShowsEscapedInItsColoursOnlyWhenChangedAndExpiresOneLineAFrame) {
  chat.Update();  // play's capacity is taken first
  chat.AddChatLine("<b>hi</b>", "Den", false);
  chat.AddChatLine("left", "Ash", true);
  chat.Update();
  EXPECT_EQ(host.opened, 1);
  // The last argument of AddChatLine picks the colour: the line added with false is brown, the one
  // with true is blue. Angle brackets in the message are turned into entities, so typed tags show
  // as text and do not format the field. The closing true shows the chat.
  EXPECT_EQ(host.LastCall(),
            "_root.SetChatMessage <font color=\"#6C2C28\">Den says: &lt;b&gt;hi&lt;/b&gt;</font>\n"
            "<font color=\"#1F8CFA\">Ash says: left</font>\n|true");
  const size_t callsShown = host.calls.size();
  chat.Update();
  EXPECT_EQ(host.calls.size(), callsShown);  // nothing changed: nothing written

  // Both lines were added at 1000. At 5999 they are 4999 ms old and stay; one more millisecond
  // makes them 5000 ms old and due.
  host.nowMs += 4999;
  chat.Update();
  EXPECT_EQ(chat.History().Range(), (TextChatHistory::Span{0, 2}));
  host.nowMs += 1;
  chat.Update();  // the first line goes this frame, the second the next
  EXPECT_EQ(chat.History().Range(), (TextChatHistory::Span{1, 2}));
  chat.Update();
  EXPECT_TRUE(chat.History().Empty());
  EXPECT_EQ(host.LastCall(), "_root.SetChatMessage |false");
  // Hiding and releasing take separate frames: the Update before this one wrote the empty text,
  // and this one lets the movie go.
  chat.Update();
  EXPECT_EQ(host.released, 1);  // an empty chat with no pop-up lets its movie go
}

TEST_F(TextChatDisplayManagerTest, EnteringPlayHoldsSevenLinesAndForgetsTheLobbysLines) {
  host.screen = ChatScreen::kMainMenu;
  host.menuScreen = kMenuStateLobby;
  chat.Update();
  for (int i = 0; i < 13; ++i) chat.AddChatLine(std::to_string(i).c_str(), "Den", false);
  // The end lies below the start because the lines have wrapped round the end of their storage.
  EXPECT_EQ(chat.History().Range(), (TextChatHistory::Span{2, 1}));  // the 13th dropped the oldest
  host.screen = ChatScreen::kPlayGame;
  host.menuScreen = -1;
  // The change of screen is noticed in Update, which sets the new capacity and empties the
  // history. Lines added before a first Update in play would be lost the same way.
  chat.Update();
  EXPECT_EQ(chat.History().Capacity(), TextChatHistory::kPlayLineCount);
  EXPECT_TRUE(chat.History().Empty());
}

TEST_F(TextChatDisplayManagerTest, PopupButtonGridHighlightsSendsAndCloses) {
  Press(TextChatDisplayManagerImpl::kOpenForEverybodyAction);
  host.typing = u"hi";
  chat.Update();
  // Builds the three arguments of a mouse event: a leading number kept at 0, the button's index
  // and the name of the grid it belongs to.
  auto event = [&](const char* name, double index, const char* target) {
    const flashkit::Value args[] = {flashkit::Value(0.0), flashkit::Value(index), flashkit::Value(target)};
    chat.OnMouseEvent(name, args, 3);
  };
  event("onmouserollover", 1, "ButtonGrid");
  EXPECT_EQ(host.LastCall(), "_root.State_TextChat_mc.SetLegendSelection 1");
  // Rolling out clears the highlight with -1, although the event still carries index 1.
  event("onmouserollout", 1, "ButtonGrid");
  EXPECT_EQ(host.LastCall(), "_root.State_TextChat_mc.SetLegendSelection -1");
  event("onmousepress", 0, "OtherGrid");  // not the pop-up's buttons
  EXPECT_TRUE(chat.IsTakingTypedText());
  // Button 0 acts like the send action: the line goes out once and the pop-up closes.
  event("onmousepress", 0, "ButtonGrid");
  EXPECT_EQ(host.sent, (std::vector<std::string>{"all:hi"}));
  EXPECT_FALSE(chat.IsTakingTypedText());
}

TEST(TextChatWithoutGameTest, OffersNothingAndKeepsNoLinesUntilItHasItsGame) {
  // Built without a host, so each call below has to return without reaching for one; the line is
  // dropped rather than kept for later.
  TextChatDisplayManagerImpl chat;
  chat.AddChatLine("hi", "Den", false);
  chat.Update();
  EXPECT_TRUE(chat.History().Empty());
  EXPECT_FALSE(chat.IsChatAllowed());
  chat.OpenPopup(false);
  EXPECT_FALSE(chat.IsTakingTypedText());
}

}  // namespace
}  // namespace zyn
