// Leaving a network game: the state waits for the session manager's "left" event, then
// goes to the front end; its listener is gone once the state is.

#include <gtest/gtest.h>

#include "game/net/NetManager.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

class SessionNet : public ::test::QuietNetManager {
 public:
  bool IsOffline() const override { return false; }
  bool IsHost() const override { return true; }
  uint16_t SessionState() const override { return 3; }
  void RequestLeave() override { ++leaveRequests; }
  void AddSessionListener(uint32_t events, SessionListener* added) override {
    listenedEvents = events;
    listener = added;
  }
  void RemoveSessionListener(SessionListener* removed) override {
    if (removed == listener) listener = nullptr;
  }
  SessionListener* listener = nullptr;
  uint32_t listenedEvents = 0;
  int leaveRequests = 0;
};

TEST(LeaveNetGameStateTest, WaitsForTheLeftEventThenShowsTheFrontEnd) {
  ::test::LoopLayers layers;
  SessionNet net;
  ScopedService<NetManager> useNet(NetManagerSlot(), net);
  ::test::RecordingPlatform platform;
  PCGameShell shell(&platform);
  SetPCGameShell(&shell);
  ResetGameFlowState();
  MainTracker& tracker = GetMainTracker();
  tracker.Reset();

  tracker.SetState(MainTracker::kLeaveNetGame);
  EXPECT_EQ(net.leaveRequests, 1);
  ASSERT_NE(net.listener, nullptr);
  EXPECT_EQ(net.listenedEvents, kSessionEventLeft);

  tracker.Update();
  EXPECT_EQ(tracker.currentState, MainTracker::kLeaveNetGame);  // still in the session
  net.listener->Call(0x1, nullptr);                              // another event
  tracker.Update();
  EXPECT_EQ(tracker.currentState, MainTracker::kLeaveNetGame);
  net.listener->Call(kSessionEventLeft, nullptr);
  tracker.Update();
  EXPECT_EQ(tracker.currentState, MainTracker::kMainMenu);
  EXPECT_EQ(net.listener, nullptr);  // unregistered by the exit
  EXPECT_EQ(GetGameFlowState().loadPending, 1);

  tracker.GetState(MainTracker::kMainMenu)->Exit(MainTracker::kMainMenu, MainTracker::kNone);
  tracker.Reset();
  SetPCGameShell(nullptr);
}

}  // namespace
}  // namespace zyn
