// The front end's first frame: which menu it pushes for its entry reason, and that a
// missing user always shows the main menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/shell/loop/GameFlowState.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

// The tracker returned by GetMainTracker() is shared between tests, so whatever one test leaves in
// it would reach the next. That is why TearDown resets it, and why a test that loads the front end
// object also releases it.
class MainMenuStateTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameFlowState();
    SetPCGameShell(&shell);
  }
  void TearDown() override {
    // The shell is a member of this fixture and dies with it, so the global pointer to it is
    // cleared first.
    SetPCGameShell(nullptr);
    GetMainTracker().Reset();
  }

  // Runs the front end's first frame from `previous` with an entry reason; the menus pushed.
  std::vector<std::string> FirstFrame(int32_t previous, int32_t reason, bool userSignedIn) {
    MainTracker& tracker = GetMainTracker();
    auto& mainMenu = *static_cast<StateMainMenu*>(tracker.GetState(MainTracker::kMainMenu));
    tracker.Reset();
    // The state fields are written directly after the reset, because SetState would run the menu's
    // Enter, which records calls and pushes menus of its own. The previous state has to be set
    // too, as the menu chosen depends on it as well as on the reason.
    tracker.previousState = previous;
    tracker.currentState = MainTracker::kMainMenu;
    LoadFrontEndObject();
    // Zero marks the frame as the first one, and the update under test turns it to 1.
    mainMenu.levelStarted = 0;
    mainMenu.entryReason = reason;
    // 0 is a signed-in user and 0xFF means nobody is signed in.
    layers.users.activeUser = userSignedIn ? 0 : 0xFF;
    ::test::TakeCalls();
    tracker.GetState(MainTracker::kMainMenu)->Update();
    std::vector<std::string> pushes;
    // The prefix is ten characters long, so "push menu 5" is kept as "5". Other recorded calls are
    // skipped.
    for (const std::string& call : ::test::TakeCalls())
      if (call.rfind("push menu ", 0) == 0) pushes.push_back(call.substr(10));
    // The first frame uses up the reason, so a later frame can't act on it again.
    EXPECT_EQ(mainMenu.entryReason, 0);
    EXPECT_EQ(mainMenu.levelStarted, 1);
    ReleaseFrontEndObject();
    return pushes;
  }

  ::test::LoopLayers layers;
  ::test::RecordingPlatform platform;
  PCGameShell shell{&platform};
};

TEST_F(MainMenuStateTest, EntryReasonChoosesTheFirstMenu) {
  using Pushes = std::vector<std::string>;
  struct Case {
    int32_t previous;
    int32_t reason;
    Pushes pushes;
  };
  // Reason 2 appears with two previous states: coming from kNone it gives menu 1, coming from a
  // game it gives menu 5. Reason 42 stands for a value with no case of its own and ends at the
  // main menu.
  const Case cases[] = {
      {MainTracker::kNone, 1, {"1"}},                 // first start: the title screen
      {MainTracker::kNone, 2, {"1"}},                 // back from nothing: the title screen
      {MainTracker::kPlayGame, 2, {"5"}},             // back from a game: the main menu
      {MainTracker::kLoadWaitOnInput, 8, {"5"}},
      {MainTracker::kLeaveNetGame, 7, {"5"}},         // after a session: menus left first
      {MainTracker::kPlayGame, 3, {}},                // stays where the menus are
      {MainTracker::kPlayGame, 5, {"2"}},             // press start
      {MainTracker::kPlayGame, 6, {"5"}},             // no multiplayer: the main menu
      {MainTracker::kPlayGame, 42, {"5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstFrame(c.previous, c.reason, true), c.pushes) << c.reason;
}

TEST_F(MainMenuStateTest, WithoutAUserTheMainMenuShowsWhateverTheReason) {
  // With a user, reason 3 pushes nothing and reason 5 pushes menu 2 from this same previous state,
  // so the missing user has to override both.
  for (int32_t reason : {1, 2, 3, 5})
    EXPECT_EQ(FirstFrame(MainTracker::kPlayGame, reason, false), std::vector<std::string>{"5"}) << reason;
}

TEST_F(MainMenuStateTest, FirstStartQueuesTheLegalScreensAndShowsThemInAPlainFrame) {
  MainTracker& tracker = GetMainTracker();
  auto& mainMenu = *static_cast<StateMainMenu*>(tracker.GetState(MainTracker::kMainMenu));
  tracker.Reset();
  mainMenu.entryReason = 1;
  ::test::TakeCalls();
  // Goes through SetState so that Enter runs; Update is not called here.
  tracker.SetState(MainTracker::kMainMenu);
  const std::vector<std::string> calls = ::test::TakeCalls();
  // The min keeps the end iterator inside the list when fewer than five calls were recorded. The
  // comparison then fails normally instead of reading past the end.
  const std::vector<std::string> first(calls.begin(), calls.begin() + std::min<size_t>(calls.size(), 5));
  EXPECT_EQ(first, (std::vector<std::string>{"queue Legal_Menus", "push menu 0", "menu states", "begin display frame",
                                             "end display frame"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "push menu 0"), 2) << "shown again once the front end is set up";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "world instances"), 0);
  EXPECT_EQ(layers.menuStates.currentIndex, kMenuStateLegal);
  EXPECT_EQ(mainMenu.entryReason, 1) << "kept for the first frame's menus";
  ReleaseFrontEndObject();
}

TEST_F(MainMenuStateTest, LeavingClosesTheCharacterScreenThenEveryMenuAndTellsTheMenuLayer) {
  struct Case {
    std::vector<int32_t> open;
    std::string closed;  // the character screen closed first, "" for none
  };
  // In the first row both character screens are open, yet only menu 47 is expected to be closed by
  // name. Menu 48 is closed that way only when the profile is not open above it.
  const Case cases[] = {
      {{kMenuStateMainMenu, kMenuStateCharacterSelection, kMenuStateCharacterProfile}, "close menu 47"},
      {{kMenuStateMainMenu, kMenuStateCharacterSelection}, "close menu 48"},
      {{kMenuStateMainMenu}, ""},
  };
  MainTracker& tracker = GetMainTracker();
  for (const Case& c : cases) {
    tracker.Reset();
    tracker.currentState = MainTracker::kMainMenu;
    for (int32_t id : c.open) layers.menuStates.PushState(id, 0.0f);
    ::test::TakeCalls();
    // Leaving runs the main menu's Exit and then the next state's Enter, so the recorded list can
    // hold calls that have nothing to do with menus.
    tracker.SetState(MainTracker::kLoadLevel);
    const std::vector<std::string> calls = ::test::TakeCalls();
    std::vector<std::string> expected;
    if (!c.closed.empty()) expected.push_back(c.closed);
    expected.insert(expected.end(), {"menu states", "front end closed"});
    std::vector<std::string> menuCalls;
    // Keeps just the three kinds of call whose relative order matters: the character screen, the
    // menu states, then the notice that the front end closed.
    for (const std::string& call : calls)
      if (call.rfind("close menu", 0) == 0 || call == "menu states" || call == "front end closed")
        menuCalls.push_back(call);
    EXPECT_EQ(menuCalls, expected) << c.closed;
    EXPECT_FALSE(layers.menuStates.IsOnStack(kMenuStateMainMenu));
    EXPECT_EQ(layers.menus.hudMode, -1);
  }
}

TEST_F(MainMenuStateTest, NothingRunsUntilTheFrontEndObjectIsResident) {
  MainTracker& tracker = GetMainTracker();
  auto& mainMenu = *static_cast<StateMainMenu*>(tracker.GetState(MainTracker::kMainMenu));
  tracker.currentState = MainTracker::kMainMenu;
  mainMenu.levelStarted = 0;
  mainMenu.entryReason = 1;
  ::test::TakeCalls();
  // The front end object is deliberately not loaded. The reason must survive this update, or the
  // first frame that really runs would have no menu to choose.
  mainMenu.Update();
  EXPECT_TRUE(::test::TakeCalls().empty());
  EXPECT_EQ(mainMenu.entryReason, 1);
}

}  // namespace
}  // namespace zyn
