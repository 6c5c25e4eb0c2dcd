// The least sessions over the session manager in force: quick match over one fails at once
// and its outcome reaches the manager's subscribers; team assignment reads its lobby phase
// and parameters from the manager's state.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSessionStateBase.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/matching/NetSessionDiscoveryProtocol.h"
#include "game/net/session/matching/QuickMatchSession.h"
#include "game/net/session/matching/TeamAssignmentSession.h"

namespace matching_test {
namespace {

/// A session manager with the game's sixteen states, each an empty one.
class SixteenStates final : public zyn::NetSessionManagerBase {
 public:
  // The count argument is ignored, so ids 0 to kGameStateCount - 1 are filled whatever number is
  // passed in.
  void CreateStates(uint16_t /*count*/) override {
    SetStateCount(kGameStateCount);
    for (uint16_t id = 0; id < kGameStateCount; ++id) SetState(id, std::make_unique<zyn::NetSessionStateBase>("state"));
  }
};

// Its scope is the time a manager is in force: the constructor registers it and the destructor
// sets the instance to null, not back to an earlier one, so two of them must not overlap.
class ManagerInForce final : public zyn::NetManagerBase {
 public:
  // The session manager is set and initialized before SetInstance, so code that looks up the
  // instance finds a session manager that is ready.
  ManagerInForce() {
    SetSessionManager(new SixteenStates);
    GetSessionManager()->Initialize();
    SetInstance(this);
  }
  ~ManagerInForce() override { SetInstance(nullptr); }
  // A request is followed by one Update, so the tests can check the new state as soon as this
  // returns.
  void GoTo(uint16_t state) {
    GetSessionManager()->RequestState(state, 0);
    GetSessionManager()->Update();
  }
};

// The callback is bound to this object's address, so events land in this very object's list, in
// the order they were raised.
class Heard {
 public:
  void On(dtp::SessionEvent event, void* /*data*/) { events.push_back(event); }
  std::vector<dtp::SessionEvent> events;
  zyn::Callback2P<Heard, void, dtp::SessionEvent, void*> callback{this, &Heard::On};
};

TEST(LeastSessionsTest, AQuickMatchOverTheLeastSessionFailsAtOnceAndSaysSo) {
  ManagerInForce manager;
  Heard heard;
  manager.GetSessionManager()->Subscribe(dtp::kEverySessionEvent, &heard.callback);
  // Counted after the test's own subscription, so the comparison at the end concerns only what the
  // protocol added and took back.
  const size_t subscribed = manager.GetSessionManager()->GetSubscriptionCount();
  zyn::LeastQuickMatchSession session;
  zyn::NetSessionDiscoveryProtocol quick(session);
  zyn::QuickMatchCriteria criteria;
  criteria.kind = zyn::QuickMatchCriteria::kKindSearchThenCreate;
  // True means the run was accepted, not that it went well: the failure is told by the event, and
  // it has already happened when Start returns.
  EXPECT_TRUE(quick.Start(criteria));
  EXPECT_FALSE(quick.IsRunning());
  EXPECT_EQ(heard.events, std::vector<dtp::SessionEvent>{dtp::kQuickMatchFailed});
  EXPECT_EQ(manager.GetSessionManager()->GetSubscriptionCount(), subscribed) << "its subscription ended";
}

TEST(LeastSessionsTest, TeamAssignmentReadsThePhaseAndParametersOfTheManagerInForce) {
  zyn::LeastTeamAssignmentSession session;
  EXPECT_FALSE(session.IsInLobby()) << "no manager: no session";
  ManagerInForce manager;
  // Addresses are compared, because the session must hand out the manager's own parameters and not
  // a copy; the countdown check below writes through one side and reads through the other.
  EXPECT_EQ(&session.GetSessionParams(), &manager.GetSessionManager()->GetSessionParams());
  struct Case {
    uint16_t state;
    bool inLobby, pastLobby;
  };
  // States 7 and 13 both count as past the lobby while 14 no longer does, so a plain "greater than
  // 6" would fail the last case.
  for (const Case& c : {Case{1, false, false}, Case{6, true, false}, Case{7, false, true}, Case{13, false, true},
                        Case{14, false, false}}) {
    manager.GoTo(c.state);
    EXPECT_EQ(session.IsInLobby(), c.inLobby) << c.state;
    EXPECT_EQ(session.IsPastLobby(), c.pastLobby) << c.state;
  }
  // The state stays at 6 and only countdownTime changes, so the different answer comes from the
  // parameter.
  manager.GoTo(6);
  EXPECT_FALSE(session.IsLobbyCountdownRunning());
  manager.GetSessionManager()->GetSessionParams().countdownTime = 5000;
  EXPECT_TRUE(session.IsLobbyCountdownRunning());
}

}  // namespace
}  // namespace matching_test
