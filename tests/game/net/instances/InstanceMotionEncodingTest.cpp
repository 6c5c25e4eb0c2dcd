// How a replicated instance's master packs its rotation and decides to send its position,
// and the one-per-frame net-sync triggers.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/net/instances/NetSyncTriggers.h"
#include "game/net/instances/PositionSendDecision.h"
#include "game/net/instances/RotationEncoding.h"

namespace {

using namespace zyn;

// Angles come in as radians and are stored as whole milliradians, so 0.090 becomes 90. The dead
// band applies because the object is not rotating yet; a change that gets past it also sets the
// rotating flag.
TEST(RotationEncodingTest, ADeadBandKeepsARestingObjectQuietAndLargeTurnsReset) {
  struct Case {
    float radians;
    bool changed;
    uint8_t kind;
    int16_t stored;
  };
  const Case cases[] = {
      {0.080f, false, 0, 0},                // within the dead band: nothing
      {0.090f, true, kRotationStart, 90},   // a start of rotation
      {0.500f, true, kRotationReset, 500},  // beyond the reset threshold
      {-0.090f, true, kRotationStart, -90},
  };
  for (const Case& test : cases) {
    // Both the stored angles and the flag are updated by the call, so each case needs its own.
    int16_t stored[3] = {0, 0, 0};
    bool rotating = false;
    const float turned[3] = {0.0f, 0.0f, test.radians};
    const RotationChange change = EncodeRotation(stored, turned, rotating);
    EXPECT_EQ(change.changed, test.changed) << test.radians;
    EXPECT_EQ(change.kind, test.kind) << test.radians;
    EXPECT_EQ(stored[2], test.stored) << test.radians;
    EXPECT_EQ(rotating, test.changed) << test.radians;
  }
}

// The step from 100 to 120 is only 20, far inside the dead band, but it is stored because the
// rotation has already started. Repeating the same angle gives a delta of 0, which clears the
// flag, so the dead band applies again afterwards.
TEST(RotationEncodingTest, WhileRotatingSmallStepsAreStoredAndStandingStillEndsTheRotation) {
  int16_t stored[3] = {0, 0, 0};
  bool rotating = false;
  float turned[3] = {0.1f, 0.0f, 0.0f};
  EXPECT_EQ(EncodeRotation(stored, turned, rotating).kind, kRotationStart);
  turned[0] = 0.12f;
  const RotationChange step = EncodeRotation(stored, turned, rotating);
  EXPECT_TRUE(step.changed) << "rotating: the dead band does not hold it back";
  EXPECT_EQ(step.kind, 0);
  EXPECT_EQ(stored[0], 120);
  EXPECT_FALSE(EncodeRotation(stored, turned, rotating).changed);
  EXPECT_FALSE(rotating) << "no delta: the rotation has ended";
}

// A full turn counts as 6282 here, twice 3141, and wrapped angles run from -3141 to 3140. For
// 30000, five turns come off: 30000 - 31410 = -1410. The call stores that wrapped angle, not the 0
// passed in.
TEST(RotationEncodingTest, AStoredAngleBeyondTheLimitIsWrappedAndForcesAReset) {
  int16_t stored[3] = {30000, 0, 0};
  bool rotating = false;
  const float turned[3] = {0.0f, 0.0f, 0.0f};
  const RotationChange change = EncodeRotation(stored, turned, rotating);
  EXPECT_EQ(change.kind, kRotationReset);
  EXPECT_EQ(stored[0], -1410);
  EXPECT_FLOAT_EQ(DecodeMilliradians(30000), -1.41f);
  EXPECT_EQ(WrapMilliradians(-30000), 1410);
  EXPECT_EQ(WrapMilliradians(3140), 3140);
  EXPECT_EQ(WrapMilliradians(3141), -3141) << "the half turn is taken from its other side";
  EXPECT_EQ(WrapMilliradians(3142), -3140);
}

TEST(RotationEncodingTest, AHeadingAcrossTheHalfTurnGoesTheShortWay) {
  int16_t stored[3] = {0, 0, 3100};
  bool rotating = true;
  const float turned[3] = {0.0f, 0.0f, -3.1f};  // 6200 mrad back: 82 forward across the turn
  const RotationChange change = EncodeRotation(stored, turned, rotating);
  EXPECT_EQ(change.kind, kRotationReset) << "the reset uses the delta before the short way";
  // The stored angle becomes 3182, past the half turn and not wrapped in this call. Wrapping it
  // gives 3182 - 6282 = -3100, the heading that was passed in.
  EXPECT_EQ(stored[2], 3100 - 6200 + 6282);
}

// A low part of 0 means no kind yet, so the other kind is taken; otherwise the lower number wins.
// The high bit of the first kind survives either way: 0x83 with 1 gives 0x81.
TEST(PositionSendDecisionTest, KindsCombineKeepingTheHighBitAndTheLowerKind) {
  EXPECT_EQ(CombineUpdateKind(0, 3), 3);
  EXPECT_EQ(CombineUpdateKind(3, 1), 1);
  EXPECT_EQ(CombineUpdateKind(1, 3), 1);
  EXPECT_EQ(CombineUpdateKind(0x83, 1), 0x81);
  EXPECT_EQ(CombineUpdateKind(0x80, 2), 0x82);
}

// Positions one frame apart (dt 1) along x, with the decision's kinds.
std::vector<uint8_t> KindsAlong(const std::vector<float>& xs, PositionSendState& state) {
  // The state carries the last position and motion from call to call, so a second call with the
  // same state continues the path instead of starting a new one.
  std::vector<uint8_t> kinds;
  for (float x : xs) {
    const float position[3] = {x, 0.0f, 0.0f};
    kinds.push_back(DecidePositionSend(state, position, 1.0f).kind);
  }
  return kinds;
}

TEST(PositionSendDecisionTest, AStartAStopAndSteadyMotionBetween) {
  PositionSendState state;
  // Rest, a sudden start (speeding up from nothing, hard), steady, then a stop.
  const std::vector<uint8_t> kinds = KindsAlong({0.0f, 0.0f, 5.0f, 10.0f, 15.0f, 15.0f}, state);
  EXPECT_EQ(kinds, (std::vector<uint8_t>{0, 0, kPositionChange, 0, 0, kPositionStop}));
  EXPECT_EQ(state.motion, MotionState::kStopped);
  EXPECT_EQ(KindsAlong({15.0f}, state), std::vector<uint8_t>{0}) << "standing on: nothing more";
}

// The steps are all about 1 long, so the speed hardly changes and only the heading can cause a
// send. The gentle step (0.9, 0.3) heads about 18 degrees off the x axis and the sharp one (0.3,
// 1.0) about 73, a turn of about 55.
TEST(PositionSendDecisionTest, ATurnOfFiftyDegreesIsAChangeAndAGentleOneIsNot) {
  PositionSendState state;
  const float start[3] = {0.0f, 0.0f, 0.0f};
  const float east[3] = {1.0f, 0.0f, 0.0f};
  DecidePositionSend(state, start, 1.0f);
  DecidePositionSend(state, east, 1.0f);
  const float gentle[3] = {1.9f, 0.3f, 0.0f};  // about 18 degrees
  EXPECT_EQ(DecidePositionSend(state, gentle, 1.0f).kind, 0);
  const float sharp[3] = {2.2f, 1.3f, 0.0f};  // about 55 degrees from the last heading
  EXPECT_EQ(DecidePositionSend(state, sharp, 1.0f).kind, kPositionChange);
}

TEST(PositionSendDecisionTest, HardBrakingIsAChangeAtSpeedAndAStopWhenSlow) {
  PositionSendState fast;
  // The kinds of these first two positions are ignored; they only bring the state to a speed of
  // 10.
  KindsAlong({0.0f, 10.0f}, fast);  // 10 a frame
  EXPECT_EQ(KindsAlong({14.0f}, fast), std::vector<uint8_t>{kPositionChange}) << "down to 4: still at speed";
  PositionSendState slow;
  KindsAlong({0.0f, 10.0f}, slow);
  EXPECT_EQ(KindsAlong({12.0f}, slow), std::vector<uint8_t>{kPositionStop}) << "down to 2";
  // The kind sent is a stop, but the state is not yet kStopped, since the object still moved 2 in
  // this frame.
  EXPECT_EQ(slow.motion, MotionState::kSlowingDown);
}

TEST(PositionSendDecisionTest, AForcedPositionsResetWinsAndAChangeAdvancesAsWritesWould) {
  PositionSendState state;
  state.pendingKind = CombineUpdateKind(state.pendingKind, kPositionReset);
  const float here[3] = {0.0f, 0.0f, 0.0f};
  // The frame time is 0 and the object has not moved, so the reset can come only from the pending
  // kind. The call uses that up, and a later call does not send it again.
  const PositionSend forced = DecidePositionSend(state, here, 0.0f);
  EXPECT_EQ(forced.kind, kPositionReset);
  EXPECT_EQ(forced.advances, 0);
  EXPECT_EQ(state.pendingKind, 0);
  // A new dataset's first change advances twice, a change after a quiet frame once.
  PositionSendState fresh;
  const float moved[3] = {5.0f, 0.0f, 0.0f};
  const PositionSend change = DecidePositionSend(fresh, moved, 1.0f);
  EXPECT_EQ(change.kind, kPositionChange);
  EXPECT_EQ(change.advances, 2);
  const float quiet[3] = {10.0f, 0.0f, 0.0f};
  EXPECT_EQ(DecidePositionSend(fresh, quiet, 1.0f).kind, 0);
  const float turned[3] = {10.0f, 5.0f, 0.0f};  // a right angle
  const PositionSend again = DecidePositionSend(fresh, turned, 1.0f);
  EXPECT_EQ(again.kind, kPositionChange);
  EXPECT_EQ(again.advances, 1);
}

// A trigger waits only if one with the same graph and node has already fired in this Process call.
// So 12 stays queued behind 11, while 13 fires at once although it was queued later.
TEST(NetSyncTriggersTest, TwoTriggersOfOneNodeFireOnSuccessiveFrames) {
  NetSyncTriggers triggers;
  triggers.Queue(0, 7, 11);
  triggers.Queue(0, 7, 12);
  triggers.Queue(1, 7, 13);  // another graph's node: no wait
  std::vector<uint32_t> fired;
  // The list is not cleared between the two calls, so the second expectation holds the handles of
  // both frames in firing order.
  const auto fire = [&](const NetSyncTrigger& trigger) { fired.push_back(trigger.targetHandle); };
  triggers.Process(fire);
  EXPECT_EQ(fired, (std::vector<uint32_t>{11, 13}));
  triggers.Process(fire);
  EXPECT_EQ(fired, (std::vector<uint32_t>{11, 13, 12}));
  EXPECT_EQ(triggers.Count(), 0u);
}

}  // namespace
