// The ids of the menu states kept while the menu screens are not built, and the least
// menu-state manager over them, which announces each change.
#include "game/ui/MenuStateStack.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "game/ui/MenuLayer.h"

namespace zyn {
namespace {

// Close removes an id at any depth, and currentIndex follows whatever is on top afterwards. With
// main menu, pause and profile pushed, closing pause changes nothing shown, while closing profile
// then shows the main menu.
TEST(MenuStateStackTest, ClosingAStateShowsTheOneBelow) {
  MenuStateStack states;
  EXPECT_EQ(states.currentIndex, kMenuStateNone);
  states.Push(kMenuStateMainMenu);
  states.Push(kMenuStatePause);
  states.Push(kMenuStateCharacterProfile);
  EXPECT_EQ(states.currentIndex, kMenuStateCharacterProfile);

  EXPECT_TRUE(states.Close(kMenuStatePause));  // from the middle: the top stays shown
  EXPECT_EQ(states.currentIndex, kMenuStateCharacterProfile);
  EXPECT_FALSE(states.Contains(kMenuStatePause));
  // The id is already gone, so a second close reports false and leaves the rest of the stack
  // alone.
  EXPECT_FALSE(states.Close(kMenuStatePause));

  EXPECT_TRUE(states.Close(kMenuStateCharacterProfile));
  EXPECT_EQ(states.currentIndex, kMenuStateMainMenu);
  EXPECT_TRUE(states.Close(kMenuStateMainMenu));
  EXPECT_EQ(states.currentIndex, kMenuStateNone);
}

TEST(MenuStateStackTest, PushesBeyondTheDepthAreIgnored) {
  MenuStateStack states;
  // Fills every place with the ids 0 to kDepth - 1, so the last one pushed is the current index
  // expected below. The lobby id has to lie outside that range, or Contains would find the filler
  // instead.
  for (int32_t id = 0; id < MenuStateStack::kDepth; ++id) states.Push(id);
  states.Push(kMenuStateLobby);
  EXPECT_FALSE(states.Contains(kMenuStateLobby));
  EXPECT_EQ(states.currentIndex, MenuStateStack::kDepth - 1);
}

// ApplyPending empties the stack for kMenuPendingExitAll alone. A pending ordinary state such as
// pause is dropped without being opened or closed, and the pending index is reset in all three
// cases.
TEST(MenuStateStackTest, OnlyAPendingExitAllLeavesEveryStateAndNothingStaysPending) {
  const struct {
    uint16_t pending;
    bool left;
  } cases[] = {{kMenuPendingExitAll, true}, {kMenuStateNone, false}, {kMenuStatePause, false}};
  for (const auto& c : cases) {
    MenuStateStack states;
    states.Push(kMenuStatePause);
    states.pendingIndex = c.pending;
    states.ApplyPending();
    EXPECT_EQ(states.Contains(kMenuStatePause), !c.left) << c.pending;
    EXPECT_EQ(states.pendingIndex, kMenuStateNone) << c.pending;
  }
}

TEST(MenuStateStackTest, TheLeastManagerKeepsTheIdsAndLeavesThemAll) {
  UiMenuStateManager& menus = GetUiMenuStateManager();
  menus.PushState(kMenuStateLobby, 0.0f);
  EXPECT_TRUE(menus.IsOnStack(kMenuStateLobby));
  EXPECT_EQ(menus.CurrentIndex(), kMenuStateLobby);
  // This free function works on the same manager that GetUiMenuStateManager returned, so it also
  // keeps the lobby from staying on the stack for later tests.
  ExitAllMenuStatesAndUpdate();
  EXPECT_FALSE(menus.IsOnStack(kMenuStateLobby));
  EXPECT_EQ(menus.CurrentIndex(), kMenuStateNone);
}

// The listener records the changes in the order they are sent, and the table below lists the whole
// sequence, so a missing, extra or reordered announcement fails.
TEST(MenuStateStackTest, PopsAndReplacementsChangeTheTopAndAnnounceEachPhase) {
  InitEventSystem();
  struct Heard final : EventListener {
    Heard()
        : EventListener("evMenuStateChanged", uint32_t{0}, nullptr, kUnsetUserWord, kUnsetUserWord,
                        kRegistered | kImmediate) {}
    void HandleEvent(EventId, Msg* msg) override {
      changes.push_back(*static_cast<const MenuStateChange*>(msg->GetPayload()));
    }
    std::vector<MenuStateChange> changes;
  } heard;
  UiMenuStateManager& menus = GetUiMenuStateManager();
  // Neither refused call may announce anything: the first change expected below is the entry of
  // the main menu.
  EXPECT_FALSE(menus.PopState()) << "nothing shown";
  EXPECT_FALSE(menus.ReplaceTopState(kMenuStatePause));
  menus.PushState(kMenuStateMainMenu, 0.0f);
  menus.PushState(kMenuStateLobby, 0.0f);
  // A replacement sends three changes: leaving lobby for pause, lobby left, pause entered. The
  // entry names the replaced lobby as its first state, not the main menu lying below it.
  EXPECT_TRUE(menus.ReplaceTopState(kMenuStatePause));
  EXPECT_EQ(menus.CurrentIndex(), kMenuStatePause);
  EXPECT_FALSE(menus.IsOnStack(kMenuStateLobby));
  // A pop sends two changes. The leaving one carries kNoMenuState, and the left one that follows
  // names the main menu, which is shown by then. Phase 2 comes before phase 1, so the phase
  // numbers don't follow the order in time.
  EXPECT_TRUE(menus.PopState());
  EXPECT_EQ(menus.CurrentIndex(), kMenuStateMainMenu);
  // Entered (below, entered); leaving (left, for); left (left, now shown).
  const int32_t expected[][3] = {{0, kNoMenuState, kMenuStateMainMenu}, {0, kMenuStateMainMenu, kMenuStateLobby},
                                 {2, kMenuStateLobby, kMenuStatePause},  {1, kMenuStateLobby, kMenuStatePause},
                                 {0, kMenuStateLobby, kMenuStatePause},  {2, kMenuStatePause, kNoMenuState},
                                 {1, kMenuStatePause, kMenuStateMainMenu}};
  // The sizes must agree before the loop, which uses the index of each heard change to read the
  // expected table.
  ASSERT_EQ(heard.changes.size(), std::size(expected));
  for (size_t i = 0; i < heard.changes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(heard.changes[i].phase, expected[i][0]);
    EXPECT_EQ(heard.changes[i].first, expected[i][1]);
    EXPECT_EQ(heard.changes[i].second, expected[i][2]);
  }
  // The main menu is still on the stack here and the manager is shared, so it is emptied for the
  // tests that follow.
  ExitAllMenuStatesAndUpdate();
}

}  // namespace
}  // namespace zyn
