// The script's request ticket: it reads the NPC's request record while that record carries its
// request, and reads as detached (4) once the request was cancelled, restarted or refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/npc/NpcComponent.h"
#include "game/npc/commands/StatusTicket.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"

namespace test {
namespace {

// Starts move requests on a spawned NPC, so that the tests can compare the ticket they get back
// with the NPC's first request record.
class StatusTicketTest : public NpcStateControlTest {
 protected:
  // The goal is given both as the command's point and as raw bytes, so another x makes another
  // request. The array ends with this call, so the ticket must hold its own copy of the bytes.
  StatusTicket Move(NpcComponent& npc, float x) {
    NpcCommandData command;
    command.point = {x, 0.0f, 0.0f, 0.0f};
    const float data[4] = {x, 0.0f, 0.0f, 0.0f};
    return npc.StartRequest(NpcComponent::kMoveCommand, command, {reinterpret_cast<const uint8_t*>(data), sizeof data});
  }
};

TEST_F(StatusTicketTest, AFreshTicketIsDetachedAndInvalidWithANewId) {
  const StatusTicket a = StatusTicket::Fresh(), b = StatusTicket::Fresh();
  EXPECT_EQ(a.GetStatus(), StatusTicket::kDetached);
  EXPECT_STREQ(a.StatusText(), "Invalid");
  EXPECT_EQ(a.status, NpcRequestSlot::kInvalid);
  EXPECT_NE(a.id, b.id);
  // Reset changes the ticket, so it needs a copy that is not const.
  StatusTicket copy = a;
  EXPECT_FALSE(copy.Reset()) << "nothing to cancel";
}

TEST_F(StatusTicketTest, ARunningRequestReadsTheRecordUntilItCompletes) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  const StatusTicket ticket = Move(*npc, 400.0f);
  EXPECT_EQ(ticket.GetStatus(), NpcRequestSlot::kRunning);
  EXPECT_STREQ(ticket.StatusText(), "In progress");
  float x = 0.0f;
  std::memcpy(&x, ticket.data, sizeof x);
  EXPECT_EQ(x, 400.0f) << "the request's data is copied in";
  // Written to the NPC's record, not to the ticket, which sees it because it still carries the
  // same request.
  npc->commandTickets[0].Report(NpcRequestSlot::kCompleted, kNpcCompletedText);
  EXPECT_EQ(ticket.GetStatus(), NpcRequestSlot::kCompleted);
  EXPECT_STREQ(ticket.StatusText(), "Completed");
}

TEST_F(StatusTicketTest, CancellingInvalidatesTheRecordAndDetachesTheTicket) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  StatusTicket ticket = Move(*npc, 400.0f);
  // Reset detaches only the ticket it is called on. The copy keeps its tie to the record and so
  // reads the invalid status there, not the detached one.
  const StatusTicket copy = ticket;
  ASSERT_TRUE(ticket.Reset());
  EXPECT_EQ(npc->commandTickets[0].status, NpcRequestSlot::kInvalid);
  EXPECT_EQ(ticket.GetStatus(), StatusTicket::kDetached);
  EXPECT_STREQ(ticket.StatusText(), "Invalid");
  EXPECT_EQ(copy.GetStatus(), NpcRequestSlot::kInvalid) << "a copy still follows the record";
  EXPECT_FALSE(ticket.Reset()) << "once detached, nothing more";
}

TEST_F(StatusTicketTest, ARestartedOrRefusedRequestLeavesTheOldTicketDetached) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  const StatusTicket first = Move(*npc, 400.0f);
  // Both requests use the same record, and the second puts its own id there, so the first ticket
  // no longer matches.
  const StatusTicket second = Move(*npc, 100.0f);
  EXPECT_EQ(first.GetStatus(), StatusTicket::kDetached) << "the record carries another request now";
  EXPECT_EQ(second.GetStatus(), NpcRequestSlot::kRunning);

  StateControlDefinitionSource turning = Sentry();
  turning.defaultState = 1;  // the turning state takes no requests
  NpcComponent* refusing = Spawn(rig.Load({turning}), 1);
  const StatusTicket refused = Move(*refusing, 400.0f);
  EXPECT_EQ(refused.GetStatus(), StatusTicket::kDetached);
  // The text is kept in the ticket itself, so a refusal can be told from a fresh or cancelled
  // ticket, which reads Invalid.
  EXPECT_STREQ(refused.StatusText(), "Failed") << "the ticket tells why";
}

}  // namespace
}  // namespace test
