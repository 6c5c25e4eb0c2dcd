/*
 * Drives one spawned NPC through its proximity countdown, its steering countdown and its command
 * tickets, first step by step and at the end through UpdateAllNpcs. A ticket points at the
 * caller's own record, so the tests read each outcome from that record. Whether a move has ended
 * is decided by the movement fake, whose arrived flag a test raises before the update that has to
 * see it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/npc/NpcComponentArray.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

constexpr float kThinkFrame = 1.0f / 30.0f;

class NpcThinkingStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    npc = world.Spawn(10, {0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
  }
  // Links command ticket `i` to the caller's record as a running command of `kind`.
  NpcRequestSlot& Command(uint32_t i, int32_t kind, int32_t id, NpcRequestSlot& caller) {
    NpcRequestSlot& ticket = npc->commandTickets[i];
    ticket.link = &caller;
    ticket.phase = kind;
    ticket.requestId = id;
    // The record has to read as in progress: one that has already ended is left as it is by a
    // later abort.
    caller.status = NpcRequestSlot::kInProgress;
    return ticket;
  }

  test::StepLog log;
  test::RecordingMovement movement{log};
  zyn::ScopedService<NpcMovementSteps> useMovement{NpcMovementStepsSlot(), movement};
  // Declared after the movement fake, so it is destroyed first and its NPCs are removed while the
  // fake still exists.
  test::NpcWorld world;
  NpcComponent* npc = nullptr;
};

TEST_F(NpcThinkingStepsTest, CountdownsEndWhenTheirTimeRunsOut) {
  // After one frame both countdowns still hold; the second frame brings the remainder to exactly
  // zero, which already counts as run out.
  npc->ArmProximityTimer(2 * kThinkFrame);
  npc->SetSteeringOffset({0, 40, 0, 0}, 2 * kThinkFrame);

  npc->UpdateProximityTimer(kThinkFrame);
  npc->UpdateSteering(kThinkFrame);
  EXPECT_TRUE(npc->near);
  EXPECT_EQ(npc->steeringOffset.y, 40.0f);

  npc->UpdateProximityTimer(kThinkFrame);
  npc->UpdateSteering(kThinkFrame);
  EXPECT_FALSE(npc->near);
  EXPECT_EQ(npc->steeringOffset.y, 0.0f);
}

TEST_F(NpcThinkingStepsTest, APausedFrameRunsNoCountdownOut) {
  npc->ArmProximityTimer(kThinkFrame);
  npc->UpdateProximityTimer(0.0f);
  EXPECT_TRUE(npc->near);
}

TEST_F(NpcThinkingStepsTest, AMoveCompletesOnArrivalAndARequestIdCommandAbortsByOrder) {
  NpcRequestSlot move, scripted, other;
  Command(0, NpcComponent::kMoveCommand, 0, move);
  Command(1, NpcComponent::kRequestIdCommand, 7, scripted);
  // Kind 2 is neither a move nor a request-id command, so arrival and aborted orders both leave it
  // running.
  Command(2, 2, 0, other);

  npc->UpdateCommandTickets();
  EXPECT_EQ(move.status, NpcRequestSlot::kInProgress) << "not there yet";
  EXPECT_EQ(scripted.status, NpcRequestSlot::kInProgress) << "orders stand";

  movement.arrived = true;
  npc->orderState = NpcComponent::kOrdersAborted;
  npc->UpdateCommandTickets();
  EXPECT_EQ(move.status, NpcRequestSlot::kCompleted);
  EXPECT_STREQ(move.statusText, "Completed");
  EXPECT_EQ(scripted.status, NpcRequestSlot::kAborted);
  EXPECT_STREQ(scripted.statusText, "aborted");
  EXPECT_EQ(other.status, NpcRequestSlot::kInProgress) << "other kinds end by their own commands";
}

TEST_F(NpcThinkingStepsTest, AbortCommandsTakesAllOrTheRequestIdCommandsOfOneId) {
  struct Case {
    int32_t id;
    int32_t kindOne, kindFour7, kindFour8;  // the statuses expected afterwards
  };
  constexpr int32_t kRun = NpcRequestSlot::kInProgress, kAbort = NpcRequestSlot::kAborted;
  const Case cases[] = {{0, kAbort, kAbort, kAbort}, {7, kRun, kAbort, kRun}, {9, kRun, kRun, kRun}};
  for (const Case& c : cases) {
    NpcRequestSlot move, seven, eight;
    // The move carries id 7 too, yet AbortCommands(7) leaves it running: the kind must match as
    // well as the id. Id 0 takes all three tickets.
    Command(0, NpcComponent::kMoveCommand, 7, move);
    Command(1, NpcComponent::kRequestIdCommand, 7, seven);
    Command(2, NpcComponent::kRequestIdCommand, 8, eight);
    npc->AbortCommands(c.id);
    EXPECT_EQ(move.status, c.kindOne) << c.id;
    EXPECT_EQ(seven.status, c.kindFour7) << c.id;
    EXPECT_EQ(eight.status, c.kindFour8) << c.id;
    if (seven.status == kAbort) {
      EXPECT_STREQ(seven.statusText, "Forcibly aborted");
    }
    // The records die with this iteration, so the tickets pointing at them are cleared before the
    // next case.
    for (NpcRequestSlot& ticket : npc->commandTickets) ticket = {};
  }
}

TEST_F(NpcThinkingStepsTest, AFinishedCommandIsNotReportedAgain) {
  NpcRequestSlot move;
  Command(0, NpcComponent::kMoveCommand, 0, move);
  movement.arrived = true;
  npc->UpdateCommandTickets();
  npc->AbortCommands(0);
  EXPECT_EQ(move.status, NpcRequestSlot::kCompleted) << "a completed move is no longer running";
}

TEST_F(NpcThinkingStepsTest, TheFrameRunsTheStepsWhileThinking) {
  NpcRequestSlot move;
  Command(0, NpcComponent::kMoveCommand, 0, move);
  movement.arrived = true;
  npc->ArmProximityTimer(kThinkFrame / 2);
  npc->SetSteeringOffset({10, 0, 0, 0}, kThinkFrame / 2);
  // Puts the clock at the NPC's think time so that this frame is a thinking one; the half-frame
  // countdowns then end within it.
  world.clock.now = npc->nextThinkTime;
  UpdateAllNpcs(kThinkFrame, &NpcComponentArray());
  EXPECT_FALSE(npc->near);
  EXPECT_EQ(npc->steeringOffset.x, 0.0f);
  EXPECT_EQ(move.status, NpcRequestSlot::kCompleted);
}

}  // namespace
