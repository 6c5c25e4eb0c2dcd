// The ids of the menu states kept while the menu screens are not built, and the least
// menu-state manager over them.
#include "game/ui/MenuStateStack.h"

#include <gtest/gtest.h>

#include "game/ui/MenuLayer.h"

namespace zyn {
namespace {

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
  EXPECT_FALSE(states.Close(kMenuStatePause));

  EXPECT_TRUE(states.Close(kMenuStateCharacterProfile));
  EXPECT_EQ(states.currentIndex, kMenuStateMainMenu);
  EXPECT_TRUE(states.Close(kMenuStateMainMenu));
  EXPECT_EQ(states.currentIndex, kMenuStateNone);
}

TEST(MenuStateStackTest, PushesBeyondTheDepthAreIgnored) {
  MenuStateStack states;
  for (int32_t id = 0; id < MenuStateStack::kDepth; ++id) states.Push(id);
  states.Push(kMenuStateLobby);
  EXPECT_FALSE(states.Contains(kMenuStateLobby));
  EXPECT_EQ(states.currentIndex, MenuStateStack::kDepth - 1);
}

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
  ExitAllMenuStatesAndUpdate();
  EXPECT_FALSE(menus.IsOnStack(kMenuStateLobby));
  EXPECT_EQ(menus.CurrentIndex(), kMenuStateNone);
}

}  // namespace
}  // namespace zyn
