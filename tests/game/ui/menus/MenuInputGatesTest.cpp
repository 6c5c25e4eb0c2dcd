/*
 * Checks when the running game's host lets menus take input, using fakes whose public flags stand
 * for the run state, a showing notification, typed chat and the input device. The fixture puts the
 * fakes in force before the host is asked, and the host's answer follows each change of a flag at
 * once. Any one blocking condition is enough to refuse input.
 */
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/MenuStateHost.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/support/QuietServices.h"

namespace zyn::test {
namespace {

// Adds one settable answer to the quiet menu manager; everything else keeps the base's behaviour.
class NotifyingMenus final : public ::test::QuietMenuManager {
 public:
  bool IsNotificationShowing() const override { return notificationShowing; }
  bool notificationShowing = false;
};

class TypingChat final : public TextChatDisplayManager {
 public:
  void Update() override {}
  void Clear() override {}
  bool IsTakingTypedText() override { return typing; }
  void AddChatLine(const char*, const char*, bool) override {}
  void OnMouseEvent(const char*, const flashkit::Value*, uint32_t) override {}
  bool typing = false;
};

// The running game's host lets input reach the menus only while nothing above them takes it.
class MenuInputGatesTest : public ::testing::Test {
 protected:
  // The fakes come before the scoped services that refer to them, and so are destroyed after them.
  FakeUiGameServices game;
  NotifyingMenus menus;
  TypingChat chat;
  ScopedService<UiGameServices> useGame{UiGameServicesSlot(), game};
  ScopedService<MenuManager> useMenus{MenuManagerSlot(), menus};
  ScopedService<TextChatDisplayManager> useChat{TextChatDisplayManagerSlot(), chat};
  GameMenuStateHost host;
};

TEST_F(MenuInputGatesTest, OpenWhenNothingTakesTheInput) {
  // Run states other than 1 leave the gate open, so the check must be for that one value and not
  // for any non-zero state.
  for (const int32_t runState : {0, 2, 5}) {
    game.pauseState = runState;
    EXPECT_TRUE(host.MenusMayTakeInput()) << runState;
  }
}

TEST_F(MenuInputGatesTest, EachGateBlocks) {
  game.pauseState = 1;
  EXPECT_FALSE(host.MenusMayTakeInput()) << "run state 1";
  // Each condition is put back before the next is set. Otherwise an earlier one would still block
  // and hide a gate that does not work.
  game.pauseState = 0;
  menus.notificationShowing = true;
  EXPECT_FALSE(host.MenusMayTakeInput()) << "notification";
  menus.notificationShowing = false;
  chat.typing = true;
  EXPECT_FALSE(host.MenusMayTakeInput()) << "text chat";
  chat.typing = false;
  game.devicePresent = false;
  EXPECT_FALSE(host.MenusMayTakeInput()) << "no input device 0";
  game.devicePresent = true;
  // With everything restored the gate opens again, so no refusal sticks.
  EXPECT_TRUE(host.MenusMayTakeInput());
}

}  // namespace
}  // namespace zyn::test
