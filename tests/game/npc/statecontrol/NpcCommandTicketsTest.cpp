// The command interface of scripts and level logic: commands start only while the state
// control accepts requests, and the caller's copy of the ticket reads how they went.
#include <gtest/gtest.h>

#include <cstring>

#include "game/npc/NpcComponent.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"

namespace test {
namespace {

// Issues commands straight on a spawned NPC and looks at three things: the ticket slot that comes
// back, the NPC's own slot behind its link, and the fields a command writes, such as the move
// request or the follow handle. The returned slot is a value, so its status stays as it was when
// the command started. Later changes, made by UpdateCommandTickets or FinishRequest, are read
// through the link. Each test spawns its own NPC from the Sentry definition, whose default state
// takes requests.
constexpr int32_t kStateCommand = NpcComponent::kRequestIdCommand;

// The first value comes back as the speed of the move request (120), so a test can tell that the
// order was passed on as well as the goal.
NpcCommandData MoveOrder(float x, float y) {
  NpcCommandData data;
  data.point = {x, y, 0.0f, 0.0f};
  data.flags = NpcCommandData::kMoveSecondFlag;
  data.first = 120.0f;
  data.second = 30.0f;
  return data;
}

NpcCommandData StateValue(int32_t value) {
  NpcCommandData data;
  data.value = value;
  return data;
}

class NpcCommandTicketsTest : public NpcStateControlTest {};

TEST_F(NpcCommandTicketsTest, AStateThatRefusesRequestsFailsEveryCommandAndStartsNothing) {
  StateControlDefinitionSource turning = Sentry();
  // The copy is changed before it is loaded, so the NPC begins in the refusing state and no
  // request is needed to bring it there.
  turning.defaultState = 1;  // the turning state takes no requests
  NpcComponent* npc = Spawn(rig.Load({turning}), 1);
  const NpcRequestSlot ticket = npc->IssueCommand(NpcComponent::kMoveCommand, MoveOrder(400, 0));
  EXPECT_EQ(ticket.status, NpcRequestSlot::kFailed);
  EXPECT_EQ(ticket.link, nullptr) << "a refused ticket links to no command";
  // An untouched move request has its goal at 0, so an order that slipped through would show here
  // as 400.
  EXPECT_EQ(npc->moveRequests[0].goal.x, 0.0f) << "no move was ordered";
  EXPECT_FALSE(npc->commandTickets[0].IsRunning());
  EXPECT_EQ(npc->IssueCommand(kStateCommand, StateValue(kTurnInPlace)).status, NpcRequestSlot::kFailed);
  EXPECT_EQ(StateIndex(*npc->stateControl->Controller(0)), 1) << "no transition was asked for";
}

TEST_F(NpcCommandTicketsTest, AMoveRunsOnTheMoveTicketWithItsGoal) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  // Raised by hand so that the reset further down can be seen; a flag that was false from the
  // start would prove nothing.
  npc->commands.followsPath = true;
  const NpcRequestSlot ticket = npc->IssueCommand(NpcComponent::kMoveCommand, MoveOrder(400, 50));
  EXPECT_EQ(ticket.status, NpcRequestSlot::kRunning);
  EXPECT_STREQ(ticket.statusText, "In progress");
  EXPECT_EQ(ticket.link, &npc->commandTickets[0]);
  EXPECT_EQ(ticket.data.point.x, 400.0f) << "the request is copied in";
  EXPECT_EQ(npc->moveRequests[0].goal.y, 50.0f);
  EXPECT_EQ(npc->moveRequests[0].speed, 120.0f);
  EXPECT_FALSE(npc->commands.followsPath) << "the path follow is reset";

  // The first move is still running here. Its number can be compared afterwards because the local
  // copy is not rewritten when the NPC's ticket is used again.
  const NpcRequestSlot again = npc->IssueCommand(NpcComponent::kMoveCommand, MoveOrder(0, 0));
  EXPECT_NE(again.ticketNumber, ticket.ticketNumber) << "each start has its own number";
}

TEST_F(NpcCommandTicketsTest, AStateRequestRunsWhenTheStateControlTakesItsValue) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  rig.clock.frameCounter = 5;
  // A value other than 0 is put in first, to show that even a command that fails clears the word
  // before its value is tested.
  npc->orderState = NpcComponent::kOrdersAborted;
  EXPECT_EQ(npc->IssueCommand(kStateCommand, StateValue(374)).status, NpcRequestSlot::kFailed) << "no transition tests 374";
  EXPECT_EQ(npc->orderState, 0) << "the command result word is cleared first";

  // The refused 374 does not block the next request. The ticket takes the requested value as its
  // requestId, which is what FinishRequest later matches.
  const NpcRequestSlot ticket = npc->IssueCommand(kStateCommand, StateValue(kTurnInPlace));
  EXPECT_EQ(ticket.status, NpcRequestSlot::kRunning);
  EXPECT_EQ(ticket.requestId, kTurnInPlace);
  EXPECT_EQ(StateIndex(*npc->stateControl->Controller(0)), 1);

  // The caller's copy reads what the update later reports on the NPC's ticket.
  npc->orderState = NpcComponent::kOrdersAborted;
  // The update turns the order word into a ticket status, here kOrdersAborted into kAborted. It is
  // read through the link, since the local copy would still say running.
  npc->UpdateCommandTickets();
  EXPECT_EQ(ticket.link->status, NpcRequestSlot::kAborted);
  EXPECT_STREQ(ticket.link->statusText, "aborted");
}

TEST_F(NpcCommandTicketsTest, TheStateAStateCommandAskedForEndsItWhenItReportsItsCommand) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  const NpcRequestSlot ticket = npc->IssueCommand(kStateCommand, StateValue(kTurnInPlace));
  ASSERT_EQ(ticket.status, NpcRequestSlot::kRunning);
  // The result tells how many tickets were ended: 0 for a request id that no running ticket
  // carries, 1 for the match below.
  EXPECT_EQ(npc->FinishRequest(kTurnInPlace + 1, NpcRequestSlot::kCompleted, true), 0u) << "another command's end";
  EXPECT_EQ(ticket.link->status, NpcRequestSlot::kRunning);
  EXPECT_EQ(npc->FinishRequest(kTurnInPlace, NpcRequestSlot::kCompleted, false), 1u);
  EXPECT_EQ(ticket.link->status, NpcRequestSlot::kCompleted) << "what the action waiting on it reads";
  // The id matches again, but the ticket is no longer running, so the late failure neither counts
  // nor overwrites the completed status.
  EXPECT_EQ(npc->FinishRequest(kTurnInPlace, NpcRequestSlot::kFailed, true), 0u) << "an ended command stays ended";
  EXPECT_EQ(ticket.link->status, NpcRequestSlot::kCompleted);
}

TEST_F(NpcCommandTicketsTest, FollowTurnAndUnknownKinds) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  zyn::Instance& leader = rig.world.Add(kNpcId + 50, &ToNpc);
  NpcCommandData follow;
  follow.instance = leader.handle;
  // The leader's handle is valid in both follow commands, so the mode value alone decides between
  // failure and success, and a refused one must leave followHandle empty.
  follow.value = 1;
  EXPECT_EQ(npc->IssueCommand(NpcComponent::kFollowCommand, follow).status, NpcRequestSlot::kFailed) << "mode 1";
  EXPECT_EQ(npc->followHandle, (zyn::InstanceHandle{0, 0}));
  follow.value = NpcComponent::kFollowMode;
  EXPECT_EQ(npc->IssueCommand(NpcComponent::kFollowCommand, follow).status, NpcRequestSlot::kRunning);
  EXPECT_EQ(npc->followHandle, leader.handle);

  NpcCommandData turn;
  turn.point = {0.0f, 300.0f, 0.0f, 0.0f};
  const NpcRequestSlot turning = npc->IssueCommand(NpcComponent::kTurnCommand, turn);
  EXPECT_EQ(turning.status, NpcRequestSlot::kRunning);
  EXPECT_EQ(turning.data.point.y, 300.0f);

  // The data is the same that just made a turn run, so the failure comes from the kind and not
  // from what is sent with it.
  for (const int32_t kind : {0, 5, -1}) {
    const NpcRequestSlot unknown = npc->IssueCommand(kind, turn);
    EXPECT_EQ(unknown.status, NpcRequestSlot::kFailed) << kind;
    EXPECT_EQ(unknown.link, nullptr) << kind;
  }
}

}  // namespace
}  // namespace test
