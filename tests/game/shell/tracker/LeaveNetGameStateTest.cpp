// Leaving a network game: the state waits for the session manager's "left" event, then
// goes to the front end; its listener is gone once the state is.

#include <gtest/gtest.h>

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/SessionEvent.h"
#include "net/objects/builtin/Session.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

// A host in a session whose session manager keeps the real subscriptions.
class SessionNet : public ::test::QuietNetManager {
 public:
  uint16_t GetCurrentStateId() const override { return 3; }
  void RequestLeave() override { ++leaveRequests; }
  size_t Listeners() { return GetSessionManager()->GetSubscriptionCount(); }
  void Raise(dtp::SessionEvent event) { GetSessionManager()->RaiseEvent(event, nullptr); }
  int leaveRequests = 0;

 protected:
  bool IsComLayerActive() const override { return true; }
  uint32_t GetLocalRole() const override { return Corvane::Session::kRoleMaster; }
};

TEST(LeaveNetGameStateTest, WaitsForTheLeftEventThenShowsTheFrontEnd) {
  ::test::LoopLayers layers;
  SessionNet net;
  ::test::ScopedNetManager useNet{net};
  ::test::RecordingPlatform platform;
  PCGameShell shell(&platform);
  SetPCGameShell(&shell);
  ResetGameFlowState();
  MainTracker& tracker = GetMainTracker();
  tracker.Reset();

  tracker.SetState(MainTracker::kLeaveNetGame);
  EXPECT_EQ(net.leaveRequests, 1);
  ASSERT_EQ(net.Listeners(), 1u);

  tracker.Update();
  EXPECT_EQ(tracker.currentState, MainTracker::kLeaveNetGame);  // still in the session
  net.Raise(dtp::kSessionPlayerJoined);                         // another event
  tracker.Update();
  EXPECT_EQ(tracker.currentState, MainTracker::kLeaveNetGame);
  net.Raise(dtp::kSessionLeft);
  tracker.Update();
  EXPECT_EQ(tracker.currentState, MainTracker::kMainMenu);
  EXPECT_EQ(net.Listeners(), 0u);  // unregistered by the exit
  EXPECT_EQ(GetGameFlowState().loadPending, 1);

  tracker.GetState(MainTracker::kMainMenu)->Exit(MainTracker::kMainMenu, MainTracker::kNone);
  tracker.Reset();
  SetPCGameShell(nullptr);
}

}  // namespace
}  // namespace zyn
