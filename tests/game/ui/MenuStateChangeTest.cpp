// The menu states before the menus exist, and the change broadcast their screens send.
#include "game/ui/MenuStateChange.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "game/ui/MenuLayer.h"

namespace zyn {
namespace {

TEST(MenuStateChangeTest, BeforeTheMenusExistNoStateIsOpenAndEveryRequestIsRefused) {
  UiMenuStateManager& menus = GetUiMenuStateManager();
  EXPECT_FALSE(menus.PushState(kMenuStatePause, 0.0f));
  EXPECT_FALSE(menus.ReplaceTopState(kMenuStatePause));
  EXPECT_FALSE(menus.IsOnStack(kMenuStatePause));
  EXPECT_FALSE(menus.CloseState(kMenuStatePause));
  EXPECT_FALSE(menus.PopState());
  // Leaving all states must also work when none is on the stack, and the current index stays
  // kMenuStateNone.
  ExitAllMenuStatesAndUpdate();
  EXPECT_EQ(menus.CurrentIndex(), kMenuStateNone);
}

TEST(MenuStateChangeTest, AChangeReachesItsListenersWithPhaseAndBothStates) {
  // The event system is started before the listener is constructed, since the listener is set up
  // for its event in its constructor.
  InitEventSystem();
  struct Heard final : EventListener {
    Heard()
        : EventListener("evMenuStateChanged", uint32_t{0}, nullptr, kUnsetUserWord, kUnsetUserWord,
                        kRegistered | kImmediate) {}
    void HandleEvent(EventId, Msg* msg) override {
      // The payload is copied by value, so the checks don't depend on the message after the
      // handler returns. The broadcast is not followed by any pump call, so delivery has to happen
      // inside it.
      changes.push_back(*static_cast<const MenuStateChange*>(msg->GetPayload()));
    }
    std::vector<MenuStateChange> changes;
  } heard;
  // For a leaving change, first is the state being left and second the one it is left for, here
  // kNoMenuState because nothing replaces it.
  BroadcastMenuStateChange(MenuStateChange::kMenuStateLeaving, kMenuStatePause, kNoMenuState);
  ASSERT_EQ(heard.changes.size(), 1u);
  EXPECT_EQ(heard.changes[0].phase, MenuStateChange::kMenuStateLeaving);
  EXPECT_EQ(heard.changes[0].first, kMenuStatePause);
  EXPECT_EQ(heard.changes[0].second, kNoMenuState);
}

}  // namespace
}  // namespace zyn
