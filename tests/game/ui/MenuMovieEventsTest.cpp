/*
 * Feeds hand-made movie calls to MenuManagerImpl::OnMovieEvent and checks what reaches the screen,
 * what is returned and whether a state is popped. The screen fake logs its calls as text in one
 * list, so a single comparison checks both their content and their order. The fixture starts with
 * the current state and the screen's id both at 10; routing depends on that match, so a test that
 * changes one side alone cuts the screen off from commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MenuScreenOperations.h"
#include "tests/game/ui/flash/FlashUiFixture.h"

namespace zyn::test {
namespace {

// Only the current index and the pop count matter here; the other overrides are inert answers that
// satisfy the interface.
class FakeMenuStates final : public UiMenuStateManager {
 public:
  void Update() override {}
  bool PushState(int32_t, float) override { return true; }
  // The comma operator counts the pop first and then yields true, so each request is reported as
  // done.
  bool PopState() override { return ++pops, true; }
  bool ReplaceTopState(int32_t) override { return false; }
  void ExitAllStates() override {}
  bool IsOnStack(int32_t) const override { return false; }
  bool CloseState(int32_t) override { return false; }
  void InputStep() override {}
  uint16_t CurrentIndex() const override { return current; }
  void RequestExitAll() override {}

  uint16_t current = kMenuStateNone;
  int pops = 0;
};

class FakeScreen final : public MenuScreenOperations {
 public:
  int32_t Id() const override { return id; }
  int32_t SelectionIndex() const override { return selection; }
  int32_t ItemCount() const override { return items; }
  void UpdateSelectionForItem(int32_t item) override { selection = item; }
  // With disabledItem at -1, items 0 to 2 are all enabled; a test disables one by storing its
  // index.
  bool IsItemEnabled(int32_t item) override { return item != disabledItem; }
  void OnButtonDown(int32_t code, int32_t) override { calls.push_back("button " + std::to_string(code)); }
  void OnMouseEvent(int32_t b, int32_t i, const char* l) override { Note("press", b, i, l); }
  void OnListboxHighlight(int32_t b, int32_t i, const char* l) override { Note("over", b, i, l); }
  void OnMouseRollOut(int32_t b, int32_t i, const char* l) override { Note("out", b, i, l); }
  void OnMouseReleased(int32_t b, int32_t i, const char* l) override { Note("release", b, i, l); }
  void OnPanelCall(const char* name, const flashkit::Value*, uint32_t) override {
    calls.push_back(std::string("command ") + name);
  }
  // Logged in the same list as the mouse calls, so a test can see that the sound follows the
  // roll-over.
  void PlayMenuSound(int32_t kind) override { calls.push_back("sound " + std::to_string(kind)); }

  // The label is appended to a std::string, so it must not be null; calls sent without a label are
  // expected to arrive with the text NONE.
  void Note(const char* what, int32_t b, int32_t i, const char* l) {
    calls.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(i) + " " + l);
  }
  int32_t id = 10;
  int32_t selection = 0;
  int32_t items = 3;
  int32_t disabledItem = -1;
  std::vector<std::string> calls;
};

class MenuMovieEventsTest : public FlashUiTest {
 protected:
  MenuMovieEventsTest() { states_.current = 10; }
  // Packs the arguments as a movie would: both numbers as doubles, and the label only when given,
  // so the count is 2 or 3.
  int32_t Send(const char* name, int32_t button, int32_t item, const char* label = nullptr) {
    std::vector<flashkit::Value> args = {flashkit::Value(static_cast<double>(button)),
                                         flashkit::Value(static_cast<double>(item))};
    if (label != nullptr) args.emplace_back(label);
    return menus_.OnMovieEvent(nullptr, name, args.data(), static_cast<uint32_t>(args.size()), &screen_);
  }

  FakeMenuStates states_;
  // Must stay below states_, which it refers to: members are destroyed in reverse order, so this
  // scope ends while the fake still exists.
  ScopedService<UiMenuStateManager> useStates_{UiMenuStateManagerSlot(), states_};
  FakeScreen screen_;
  MenuManagerImpl menus_;
};

TEST(MenuMovieEventKinds, NamesMapToTheirKinds) {
  // Matching is case-sensitive: onMousePress gives 6, the same kind as an unknown or null name,
  // while onmousepress gives 1.
  const std::pair<const char*, uint32_t> cases[] = {
      {"requestclose", 0}, {"onmousepress", 1}, {"onmouserollover", 2}, {"onmouserollout", 3},
      {"onmousereleased", 4}, {"onMousePress", 6}, {"UIDisplayPrompt", 6}, {nullptr, 6}};
  // The fallback text is needed because streaming a null char pointer is undefined.
  for (const auto& [name, kind] : cases) EXPECT_EQ(MenuManagerImpl::GetMovieEventKind(name), kind) << (name ? name : "null");
}

TEST_F(MenuMovieEventsTest, CommandsGoToTheCurrentScreenAndAnUntakenCloseRequestPops) {
  EXPECT_EQ(menus_.OnMovieEvent(nullptr, "SetVolume", nullptr, 0, &screen_), MenuManagerImpl::kMovieEventNotTaken)
      << "left to the movie's external interface";
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"command SetVolume"}));
  // No screen is passed, so nothing can take the request and the state manager's count goes from 0
  // to 1.
  EXPECT_EQ(menus_.OnMovieEvent(nullptr, "requestclose", nullptr, 0, nullptr), MenuManagerImpl::kMovieEventTaken);
  EXPECT_EQ(states_.pops, 1);
  screen_.id = 11;  // not the current screen: no command
  menus_.OnMovieEvent(nullptr, "SetVolume", nullptr, 0, &screen_);
  EXPECT_EQ(screen_.calls.size(), 1u);
}

TEST_F(MenuMovieEventsTest, MouseEventsReachTheCurrentScreenUnlessDisabledOrOutOfFocus) {
  EXPECT_EQ(Send("onmousepress", 2, 1, "Audio"), MenuManagerImpl::kMovieEventTaken);
  EXPECT_EQ(screen_.selection, 1) << "the selection follows the item";
  EXPECT_EQ(Send("onmouserollover", 2, 1), MenuManagerImpl::kMovieEventTaken);
  EXPECT_EQ(Send("onmouserollout", 2, 1), MenuManagerImpl::kMovieEventTaken);
  EXPECT_EQ(Send("onmousereleased", 2, 1), MenuManagerImpl::kMovieEventNotTaken) << "a release is never taken";
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"press 2 1 Audio", "over 2 1 NONE", "sound 0", "out 2 1 NONE",
                                                     "release 2 1 NONE"}));
  screen_.calls.clear();
  screen_.disabledItem = 2;
  // A disabled item is reported as not taken, unlike the out-of-focus press below, which is taken;
  // neither reaches the screen.
  EXPECT_EQ(Send("onmousepress", 2, 2), MenuManagerImpl::kMovieEventNotTaken);
  EXPECT_TRUE(screen_.calls.empty());

  // With the focus on button 3, a press on button 2 stops at the manager and one on button 3
  // passes.
  menus_.SetFocusButton(3);
  EXPECT_EQ(Send("onmousepress", 2, 1), MenuManagerImpl::kMovieEventTaken) << "swallowed";
  EXPECT_TRUE(screen_.calls.empty());
  EXPECT_EQ(Send("onmousepress", 3, 1), MenuManagerImpl::kMovieEventTaken);
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"press 3 1 NONE"}));
  EXPECT_EQ(states_.pops, 0);
}

// A chat whose pop-up is open or closed as the test says.
class OpenChat final : public TextChatDisplayManager {
 public:
  void Update() override {}
  void Clear() override {}
  // The only answer that differs between the two halves of the test, so it alone decides whether
  // the mouse reaches the screen.
  bool IsTakingTypedText() override { return open; }
  void AddChatLine(const char*, const char*, bool) override {}
  void OnMouseEvent(const char*, const flashkit::Value*, uint32_t) override {}
  bool open = true;
};

TEST_F(MenuMovieEventsTest, TheOpenChatPopupTakesTheMouseFromTheScreens) {
  OpenChat chat;
  ScopedService<TextChatDisplayManager> useChat{TextChatDisplayManagerSlot(), chat};
  EXPECT_EQ(Send("onmousepress", 2, 1), MenuManagerImpl::kMovieEventTaken) << "swallowed";
  EXPECT_TRUE(screen_.calls.empty());
  chat.open = false;
  Send("onmousepress", 2, 1);
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"press 2 1 NONE"}));
}

TEST_F(MenuMovieEventsTest, OnPointerStatesStillRollOversAreSwallowedAndPressesAccept) {
  // Both sides change together so that the screen stays the current one.
  states_.current = screen_.id = 6;
  // The cursor is placed once, before both roll-overs, so only the first comes with a movement.
  hooks_.cursorU = 0.25f;
  hooks_.cursorV = 0.75f;
  EXPECT_EQ(Send("onmouserollover", 0, 1), MenuManagerImpl::kMovieEventTaken);
  EXPECT_EQ(Send("onmouserollover", 0, 1), MenuManagerImpl::kMovieEventTaken);
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"over 0 1 NONE", "sound 0"})) << "the second had no movement";
  screen_.calls.clear();
  // Selects item 2 (3 - 1), the one pressed next. The press arrives as a button code instead of a
  // mouse event: 83 in state 6, 289 in state 5.
  screen_.selection = screen_.items - 1;
  Send("onmousepress", 0, 2);
  states_.current = screen_.id = 5;
  Send("onmousepress", 0, 2);
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"button 83", "button 289"}));
}

}  // namespace
}  // namespace zyn::test
