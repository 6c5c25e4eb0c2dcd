// The motion log: the deltas each slot's writes make, the shared last slot, and writes an
// NPC's state control refuses (the log unchanged, a refused capture puts the body back).
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/MotionDeltaLog.h"
#include "game/npc/body/NpcBodyStats.h"
#include "engine/core/statics/Service.h"
#include "game/npc/NpcSeams.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

// Slot kinds the NPC's state control refuses for a channel: the locomotion kind may not turn
// the body, kind 2 may not move it.
constexpr int32_t kTurnRefusedSlot = 0;
// The refusals belong to an NPC component and are asked for through Track's second argument. A log
// tracked with false writes through the same slot numbers unhindered, as the end of the refusal
// test shows.
constexpr int32_t kMoveRefusedSlot = 2;
constexpr int32_t kFreeSlot = 7;

// Follows one body through direct writes, captures and a whole transform. After each step the test
// reads the slot's delta and the last pose the log holds, because the next capture is measured
// from that pose.
TEST(MotionDeltaLogTest, WritesAndCapturesLogTheChangeOfTheirSlot) {
  NpcWorld world;
  zyn::Instance& body = world.AddInstance(1, {10, 0, 0, 0});
  MotionDeltaLog log;
  log.Track(&body, true);  // no NPC component: every write is allowed
  EXPECT_EQ(log.LastPosition().x, 10.0f);

  // The body goes from x 10 to 15 and from y 0 to 2, so slot 3 holds (5, 2), not the position that
  // was written.
  ASSERT_TRUE(log.SetPosition(3, {15, 2, 0, 0}));
  EXPECT_EQ(body.position.x, 15.0f);
  EXPECT_EQ(log.Delta(3).position.x, 5.0f);
  EXPECT_EQ(log.Delta(3).position.y, 2.0f);
  EXPECT_EQ(log.LastPosition().x, 15.0f);

  // The log still holds 15 here, so the capture measures 18 - 15 = 3 and gives it to slot 4. It
  // then takes 18 as its last position.
  body.position.x = 18.0f;  // something else moved the body
  ASSERT_TRUE(log.CapturePosition(4));
  EXPECT_EQ(log.Delta(4).position.x, 3.0f);
  EXPECT_EQ(log.Delta(3).position.x, 5.0f) << "other slots keep their delta";
  EXPECT_EQ(log.LastPosition().x, 18.0f);

  ASSERT_TRUE(log.SetOrientation(5, {0, 0, 1.0f, zyn::kEulerOrderDefault}));
  EXPECT_FLOAT_EQ(log.Delta(5).orientation.z, 1.0f);
  body.rotation.z = 1.5f;
  // Slot 5 is used a second time, and its delta is replaced rather than added to: 1.5 - 1.0 leaves
  // 0.5, not 1.5.
  ASSERT_TRUE(log.CaptureOrientation(5));
  EXPECT_FLOAT_EQ(log.Delta(5).orientation.z, 0.5f);
  EXPECT_FLOAT_EQ(log.LastOrientation().z, 1.5f);

  zyn::Matrix turned;
  zyn::Euler quarter = {0, 0, 2.0f, zyn::kEulerOrderDefault};
  turned.FromEuler(quarter);
  turned.SetTranslation({1, 2, 3, 0});
  // A transform writes both channels in one call. The angle passes through a matrix and back, so
  // it is compared within 0.01, while the translation is compared exactly. The turn from 1.5 to
  // 2.0 gives slot 6 a delta of 0.5.
  ASSERT_TRUE(log.SetTransform(6, turned));
  EXPECT_NEAR(body.rotation.z, 2.0f, 1e-2f);
  EXPECT_NEAR(log.Delta(6).orientation.z, 0.5f, 1e-2f);
  EXPECT_EQ(body.position.z, 3.0f);
  EXPECT_NEAR(log.LastOrientation().z, 2.0f, 1e-2f);
}

TEST(MotionDeltaLogTest, SlotNumbersPastSixteenAndNegativeOnesShareTheLastSlot) {
  NpcWorld world;
  zyn::Instance& body = world.AddInstance(1, {0, 0, 0, 0});
  MotionDeltaLog log;
  log.Track(&body, false);
  float x = 0.0f;
  // Covers the shared slot itself, the number just past it, a far one and a negative one. Each
  // write moves x one further, so the shared delta is 1 every time; summed deltas would read 2 on
  // the second pass.
  for (const int32_t slot : {16, 17, 200, -1}) {
    x += 1.0f;
    ASSERT_TRUE(log.SetPosition(slot, {x, 0, 0, 0}));
    EXPECT_EQ(log.Delta(MotionDeltaLog::kSharedSlot).position.x, 1.0f) << slot;
    // Comparing addresses proves that the numbers reach the same entry, not just entries with
    // equal values.
    EXPECT_EQ(&log.Delta(slot), &log.Delta(MotionDeltaLog::kSharedSlot)) << slot;
  }
  EXPECT_EQ(log.Delta(15).position.x, 0.0f) << "slot 15 is its own";
}

TEST(MotionDeltaLogTest, RefusedWritesLeaveTheLogAndACapturePutsTheBodyBack) {
  NpcWorld world;
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  // These two asserts hold up the rest of the test: if the state control allowed either slot, the
  // refusals below would mean nothing.
  ASSERT_FALSE(npc->MayWriteMotion(kTurnRefusedSlot, NpcComponent::kMotionRotationChannel));
  ASSERT_FALSE(npc->MayWriteMotion(kMoveRefusedSlot, NpcComponent::kMotionTranslationChannel));
  zyn::Instance& body = *npc->instance;
  MotionDeltaLog log;
  log.Track(&body, true);
  // The counters cover the whole run, so the test compares differences from this snapshot instead
  // of totals.
  const NpcBodyStats before = GetNpcBodyStats();

  EXPECT_FALSE(log.SetOrientation(kTurnRefusedSlot, {0, 0, 1.0f, zyn::kEulerOrderDefault}));
  EXPECT_EQ(body.rotation.z, 0.0f);
  EXPECT_EQ(log.Delta(kTurnRefusedSlot).orientation.z, 0.0f);
  zyn::Matrix turned;
  turned.FromEuler({0, 0, 1.0f, zyn::kEulerOrderDefault});
  // The matrix is refused as a whole in this slot, because the slot may not turn the body.
  EXPECT_FALSE(log.SetTransform(kTurnRefusedSlot, turned)) << "a transform turns the body";

  ASSERT_TRUE(log.SetPosition(kFreeSlot, {4, 0, 0, 0}));
  EXPECT_FALSE(log.SetPosition(kMoveRefusedSlot, {9, 0, 0, 0}));
  EXPECT_EQ(body.position.x, 4.0f);
  // Moved behind the log's back. A refused capture cannot log the change from 4 to 6, so it undoes
  // it, and body and log agree again.
  body.position.x = 6.0f;
  EXPECT_FALSE(log.CapturePosition(kMoveRefusedSlot));
  EXPECT_EQ(body.position.x, 4.0f) << "back to where the log last saw it";
  EXPECT_EQ(log.Delta(kMoveRefusedSlot).position.x, 0.0f);
  body.rotation.z = 0.7f;
  EXPECT_FALSE(log.CaptureOrientation(kTurnRefusedSlot));
  EXPECT_EQ(body.rotation.z, 0.0f);
  // The five are the orientation write, the transform, the position write and the two captures.
  // The single accepted write is the one through the free slot.
  EXPECT_EQ(log.RefusedWrites(), 5u);
  EXPECT_EQ(GetNpcBodyStats().motionWritesRefused - before.motionWritesRefused, 5u) << "the run's count too";
  EXPECT_EQ(GetNpcBodyStats().motionWrites - before.motionWrites, 1u);

  // A second log on the same body, tracked without the check, may turn it through the very slot
  // that was refused above.
  MotionDeltaLog unchecked;
  unchecked.Track(&body, false);
  EXPECT_TRUE(unchecked.SetOrientation(kTurnRefusedSlot, {0, 0, 1.0f, zyn::kEulerOrderDefault}));
}

TEST(MotionDeltaLogTest, ALogWithoutATargetWritesNothing) {
  MotionDeltaLog log;
  log.Track(nullptr, false);
  EXPECT_FALSE(log.SetPosition(1, {1, 0, 0, 0}));
  EXPECT_FALSE(log.CapturePosition(1));
  EXPECT_FALSE(log.CaptureOrientation(1));
  EXPECT_FALSE(log.SetTransform(1, zyn::Matrix{}));
}

TEST(MotionDeltaLogTest, OnlineWritesAreLoggedOnlyInNetworkPlayAndPastSixteenShareTheLastSlot) {
  NpcWorld world;
  zyn::Instance& body = world.AddInstance(1, {0, 0, 0, 0});
  MotionDeltaLog log;
  log.Track(&body, false);
  StepLog steps;
  StationNetwork network{steps};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};

  network.role = NpcNetRole::kOffline;
  EXPECT_FALSE(LogPositionOnline(log, {5, 0, 0, 0}, 3));
  EXPECT_FALSE(LogOrientationOnline(log, {0, 0, 1.0f, zyn::kEulerOrderDefault}, 3));
  EXPECT_EQ(body.position.x, 0.0f) << "offline the log writes nothing";
  EXPECT_EQ(log.Delta(3).position.x, 0.0f);
  EXPECT_EQ(log.LastOrientation().z, 0.0f);

  // Host and client must behave alike, so the body is put back to zero for each role and the same
  // numbers hold: x goes 0, 2, 4, and each step leaves 2 in the shared slot.
  for (const NpcNetRole role : {NpcNetRole::kHost, NpcNetRole::kClient}) {
    network.role = role;
    log.Track(&body, false);
    body.position = {};
    body.rotation = {0, 0, 0, zyn::kEulerOrderDefault};
    float x = 0.0f;
    for (const int32_t slot : {16, 17}) {
      x += 2.0f;
      ASSERT_TRUE(LogPositionOnline(log, {x, 0, 0, 0}, slot));
      EXPECT_EQ(log.Delta(MotionDeltaLog::kSharedSlot).position.x, 2.0f) << slot;
    }
    EXPECT_EQ(body.position.x, 4.0f);
    EXPECT_EQ(log.LastPosition().x, 4.0f);
    ASSERT_TRUE(LogOrientationOnline(log, {0, 0, 0.5f, zyn::kEulerOrderDefault}, 17));
    EXPECT_FLOAT_EQ(log.Delta(16).orientation.z, 0.5f) << "slot 17 writes slot 16";
    EXPECT_FLOAT_EQ(body.rotation.z, 0.5f);
    EXPECT_EQ(log.Delta(15).position.x, 0.0f);
  }
}

}  // namespace
}  // namespace test
