#include "online/UserManagerPC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/notify/ErrorManager.h"
#include "net/objects/builtin/Session.h"
#include "online/OnlineShellHooks.h"
#include "platform/store/StoreClient.h"
#include "platform/store/StoreFriends.h"
#include "tests/support/QuietServices.h"

namespace online_test {
namespace {

using zyn::UserManagerPC;

class ShellHooks final : public zyn::OnlineShellHooks {
 public:
  int32_t MainTrackerState() override { return trackerState; }
  void ReturnToMainMenu(int32_t reason, int32_t second) override {
    calls.push_back("return " + std::to_string(reason) + " " + std::to_string(second));
  }
  void ClearNetworkFlags() override { calls.push_back("clear network flags"); }
  uint32_t GameClockMilliseconds() override { return 0; }
  void ResetEffectSlots() override { calls.push_back("reset effect slots"); }
  int32_t trackerState = kMenuState;
  std::vector<std::string> calls;
};

class MenuStates final : public zyn::UiMenuStateManager {
 public:
  void Update() override { calls.push_back("update"); }
  bool PushState(int32_t id, float) override {
    calls.push_back("push " + std::to_string(id));
    return true;
  }
  bool PopState() override { return false; }
  bool ReplaceTopState(int32_t) override { return false; }
  void ExitAllStates() override { calls.push_back("exit all"); }
  bool IsOnStack(int32_t) const override { return false; }
  bool CloseState(int32_t) override { return false; }
  void InputStep() override {}
  uint16_t CurrentIndex() const override { return current; }
  void RequestExitAll() override { calls.push_back("request exit all"); }
  uint16_t current = 5;
  std::vector<std::string> calls;
};

class SessionNet final : public ::test::QuietNetManager {
 public:
  bool hosting = false;

 protected:
  bool IsComLayerActive() const override { return hosting; }
  uint32_t GetLocalRole() const override {
    return hosting ? Corvane::Session::kRoleMaster : Corvane::Session::kRoleNone;
  }
};

class UserManagerPCTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::StoreClient::Init();
    platform::StoreFriends::SetLoggedOn(true);
    zyn::ErrorManager::Create();
  }
  void TearDown() override {
    zyn::ErrorManager::Destroy();
    platform::StoreFriends::SetLoggedOn(true);
    platform::StoreClient::Shutdown();
  }
  size_t Notices() const { return zyn::GetErrorManager()->Errors().Count(); }
  std::string FirstNotice() const { return zyn::GetErrorManager()->Errors()[0]->text; }

  ShellHooks shell_;
  MenuStates menus_;
  SessionNet net_;
  ::test::QuietMenuManager menuManager_;
  zyn::ScopedService<zyn::OnlineShellHooks> useShell_{zyn::OnlineShellHooksSlot(), shell_};
  zyn::ScopedService<zyn::UiMenuStateManager> useMenus_{zyn::UiMenuStateManagerSlot(), menus_};
  ::test::ScopedNetManager useNet_{net_};
  zyn::ScopedService<zyn::MenuManager> useMenuManager_{zyn::MenuManagerSlot(), menuManager_};
  UserManagerPC manager_;
};

TEST_F(UserManagerPCTest, ADisconnectBeforeTheFirstReadRaisesNoNotice) {
  platform::StoreClient::QueueEvent(platform::StoreClient::kServersDisconnected);
  platform::StoreClient::RunCallbacks();
  EXPECT_FALSE(manager_.IsNoticePending());
  manager_.Update();
  EXPECT_TRUE(manager_.IsStoreLoggedOn());
}

TEST_F(UserManagerPCTest, AStoreDisconnectInAnOnlineMenuResetsTheMenusAndWarnsOnceThenShowsItAgain) {
  manager_.Update();  // reads the store's answer
  menus_.current = 16;
  platform::StoreClient::QueueEvent(platform::StoreClient::kServersDisconnected);
  platform::StoreClient::RunCallbacks();
  ASSERT_TRUE(manager_.IsNoticePending());
  EXPECT_FALSE(manager_.IsStoreLoggedOn());
  manager_.Update();
  EXPECT_FALSE(manager_.IsNoticePending());
  EXPECT_EQ(menus_.calls, (std::vector<std::string>{"request exit all", "exit all", "update", "push 58", "push 5", "update"}));
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"reset effect slots"}));
  ASSERT_EQ(Notices(), 1u);
  EXPECT_EQ(FirstNotice(), UserManagerPC::kSigninChangedKey);
  platform::StoreClient::QueueEvent(platform::StoreClient::kServersConnected);
  platform::StoreClient::QueueEvent(platform::StoreClient::kServersDisconnected);
  platform::StoreClient::RunCallbacks();
  manager_.Update();
  EXPECT_EQ(Notices(), 1u) << "the same warning is shown again, not queued twice";
}

TEST_F(UserManagerPCTest, ASigninChangeAtTheMainMenuOutsideTheOnlineMenusChangesNothing) {
  manager_.Update();
  menus_.current = 5;
  platform::StoreClient::QueueEvent(platform::StoreClient::kServersDisconnected);
  platform::StoreClient::RunCallbacks();
  manager_.Update();
  EXPECT_TRUE(menus_.calls.empty());
  EXPECT_TRUE(shell_.calls.empty());
  EXPECT_EQ(Notices(), 0u);
}

TEST_F(UserManagerPCTest, TwoFailedConnectionTasksRaiseOneNoticeAndAFailureBeforeAnySuccessNone) {
  manager_.OnConnectionTaskDone(2);
  EXPECT_FALSE(manager_.IsNoticePending()) << "no task had succeeded";
  manager_.OnConnectionTaskDone(1);
  manager_.OnConnectionTaskDone(2);
  EXPECT_TRUE(manager_.IsNoticePending());
  manager_.Update();
  manager_.OnConnectionTaskDone(2);
  EXPECT_FALSE(manager_.IsNoticePending()) << "the previous task had failed already";
}

TEST_F(UserManagerPCTest, ALostConnectionInALevelWithASessionReturnsToTheMainMenuWithTheConnectionWarning) {
  manager_.Update();
  shell_.trackerState = 9;
  net_.hosting = true;
  manager_.OnConnectionTaskDone(1);
  manager_.OnConnectionTaskDone(2);
  manager_.Update();
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"return 4 3"}));
  ASSERT_EQ(Notices(), 1u);
  EXPECT_EQ(FirstNotice(), UserManagerPC::kConnectionLostKey) << "the store is still logged on";
}

TEST_F(UserManagerPCTest, ASigninChangeInALevelWithoutASessionShowsNothing) {
  manager_.Update();
  shell_.trackerState = 9;
  manager_.OnConnectionTaskDone(1);
  manager_.OnConnectionTaskDone(2);
  manager_.Update();
  EXPECT_TRUE(shell_.calls.empty());
  EXPECT_EQ(Notices(), 0u);
}

TEST_F(UserManagerPCTest, AnInvitationIsActedOnOutsideTheMainMenusFirstStates) {
  const struct {
    int32_t tracker;
    uint16_t menu;
    bool canAct;
  } cases[] = {{3, 58, false}, {3, 5, true}, {3, 0, false}, {3, 56, false}, {3, 16, true}, {9, 58, true}};
  for (const auto& c : cases) {
    shell_.trackerState = c.tracker;
    menus_.current = c.menu;
    EXPECT_EQ(manager_.CanActOnInvite(), c.canAct) << c.tracker << " " << c.menu;
  }
}

TEST_F(UserManagerPCTest, ASessionLossAtTheMenuResetsToTheMainMenuAndInALevelReturnsToIt) {
  net_.hosting = true;
  manager_.HandleSessionLoss(0);
  EXPECT_EQ(menus_.calls, (std::vector<std::string>{"request exit all", "exit all", "update", "push 5"}));
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"clear network flags"}));
  shell_.trackerState = 9;
  shell_.calls.clear();
  manager_.HandleSessionLoss(0);
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"return 2 3"}));
}

TEST_F(UserManagerPCTest, SetUserPresentFillsTheUserRecord) {
  EXPECT_FALSE(manager_.SetUserPresent(1));
  manager_.SetUserValueOfActive(6);
  EXPECT_EQ(manager_.GetUserValue(), 6);
}

}  // namespace
}  // namespace online_test
