// Joining a network game: a refused or impossible join goes to LoadLevel; an accepted one
// waits, asking again every 5000 ms unless the session manager is busy.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/time/Clock.h"
#include "game/net/services/NetSessionRequests.h"
#include "game/net/session/NetManagerBase.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

class JoiningNet : public ::test::QuietNetManager, public LeastNetSessionRequests {
 public:
  bool RequestJoin(const SessionParameters& parameters) override {
    lastSearch = parameters;
    return accepts;
  }
  bool IsSessionBusy() override { return busy; }
  bool accepts = true;
  bool busy = false;
  SessionParameters lastSearch;
};

class JoinNetGameStateTest : public testing::Test {
 protected:
  void SetUp() override {
    SetPCGameShell(&shell);
    GetMainTracker().Reset();
  }
  void TearDown() override {
    GetMainTracker().Reset();
    SetPCGameShell(nullptr);
  }
  StateJoinNetGame& Join() {
    return *static_cast<StateJoinNetGame*>(GetMainTracker().GetState(MainTracker::kJoinNetGame));
  }

  ::test::LoopLayers layers;
  JoiningNet net;
  ::test::ScopedNetManager useNet{net};
  ScopedService<NetSessionRequests> useRequests{NetSessionRequestsSlot(), net};
  ::test::RecordingPlatform platform;
  PCGameShell shell{&platform};
};

TEST_F(JoinNetGameStateTest, RefusedOrBusyJoinGoesToTheLevelLoad) {
  for (bool busy : {false, true}) {
    GetMainTracker().Reset();
    net.accepts = false;
    net.busy = busy;
    GetMainTracker().SetState(MainTracker::kJoinNetGame);
    EXPECT_EQ(GetMainTracker().currentState, MainTracker::kLoadLevel) << busy;
  }
}

TEST_F(JoinNetGameStateTest, AcceptedJoinWaitsAndRetriesEveryFiveSeconds) {
  std::strcpy(shell.joinHost, "10.0.0.7");
  MainTracker& tracker = GetMainTracker();
  Join().joinRequests = 0;
  tracker.SetState(MainTracker::kJoinNetGame);
  ASSERT_EQ(tracker.currentState, MainTracker::kJoinNetGame);
  EXPECT_EQ(net.lastSearch.searchKind, 2);  // a named host
  EXPECT_STREQ(net.lastSearch.host, "10.0.0.7");
  EXPECT_EQ(Join().joinRequests, 1u);

  tracker.Update();  // within the 5000 ms: no new request
  EXPECT_EQ(Join().joinRequests, 1u);
  Join().joinStartTimeMs = GetTimeMs() - StateJoinNetGame::kRetryMs - 1;
  tracker.Update();
  EXPECT_EQ(Join().joinRequests, 2u);
  net.busy = true;
  Join().joinStartTimeMs = GetTimeMs() - StateJoinNetGame::kRetryMs - 1;
  tracker.Update();  // the attempt restarts, but a busy manager is not asked
  EXPECT_EQ(Join().joinRequests, 2u);
  EXPECT_LT(GetTimeMs() - Join().joinStartTimeMs, StateJoinNetGame::kRetryMs);  // restarted just now
}

}  // namespace
}  // namespace zyn
