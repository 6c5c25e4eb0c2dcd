/*
 * Drives the time-scale manager through its channels: a request is stored in the channel of its
 * kind, and Update picks the channel in force and blends the combined factors towards that
 * channel's factors. The tests pass Update its time in milliseconds by hand, which makes points
 * within a blend exact, while the world clock supplies the start time stamped on a request. The
 * manager is shared, so the fixture resets it before each test. The exempt instances and the
 * unscaling of the frame clock are covered at the end.
 */
#include "game/shell/timing/TimeScaleManager.h"

#include <gtest/gtest.h>

#include "engine/instance/FrameTimeScale.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {
namespace {

class TimeScaleManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameFlowState();
    manager.Reset();
  }

  // A request for channel `kind` with the factors, blended over `blendMs`.
  static TimeScaleChannel Request(int32_t kind, float a, float b, float blendMs, bool active = false) {
    // Init comes first because it sets the duration to 33 ms and active to 0, which would
    // overwrite the two values assigned after it.
    TimeScaleChannel channel;
    channel.Init(kind, a, b);
    channel.blendDuration = blendMs;
    channel.active = active ? 1 : 0;
    return channel;
  }

  TimeScaleManager& manager = GetTimeScaleManager();
};

TEST_F(TimeScaleManagerTest, ChannelInitFillsARequest) {
  GetGameFlowState().worldClockMs = 1234;
  TimeScaleChannel channel;
  channel.Init(5, 0.5f, 2.0f);
  EXPECT_EQ(channel.kind, 5);
  EXPECT_EQ(channel.active, 0);
  EXPECT_EQ(channel.pending, 1);
  EXPECT_EQ(channel.startTime, 1234.0f);
  EXPECT_EQ(channel.blendDuration, 33.0f);
  EXPECT_EQ(channel.lastChangeTime, -1.0f);
}

TEST_F(TimeScaleManagerTest, BlendEasesInAndOut) {
  manager.SetChannel(Request(3, 0.5f, 1.0f, 100.0f));
  struct Step {
    float now;
    float factorA;
  };
  // From 1.0 to 0.5: 2d^2 below the middle, 1 - 2(1-d)^2 above it, the target at the end.
  const Step steps[] = {{0.0f, 1.0f}, {25.0f, 0.9375f}, {50.0f, 0.75f}, {75.0f, 0.5625f}, {100.0f, 0.5f}, {150.0f, 0.5f}};
  // The first update, at 0, starts the blend. At 25 ms d is 0.25, so 2d^2 = 0.125 of the 0.5 drop
  // is done: 1 - 0.0625 = 0.9375. At 75 ms 1 - 2 * 0.0625 = 0.875 of it is done: 0.5625.
  for (const Step& step : steps) {
    manager.Update(step.now);
    EXPECT_FLOAT_EQ(manager.combinedFactorA, step.factorA) << step.now;
  }
  EXPECT_EQ(manager.combinedKind, 3);
  EXPECT_LT(manager.blendA.duration, 0.0f);  // idle once there
}

TEST_F(TimeScaleManagerTest, ZeroDurationJumpsAtTheNextUpdate) {
  manager.SetChannel(Request(6, 0.25f, 3.0f, 0.0f));
  manager.Update(10.0f);
  EXPECT_EQ(manager.combinedFactorA, 0.25f);
  EXPECT_EQ(manager.combinedFactorB, 3.0f);
  // The time scale is the product of both factors: 0.25 * 3.0 = 0.75.
  EXPECT_EQ(manager.GetTimeScale(), 0.75f);
  EXPECT_EQ(manager.GetFactorB(), 3.0f);
}

TEST_F(TimeScaleManagerTest, ActiveChannelAtOneHoldsLowerChannelsOff) {
  manager.SetChannel(Request(4, 0.5f, 1.0f, 0.0f));
  manager.Update(0.0f);
  ASSERT_EQ(manager.combinedFactorA, 0.5f);

  manager.SetChannel(Request(kTimeScalePauseChannel, 1.0f, 1.0f, 0.0f, /*active=*/true));
  manager.Update(1.0f);
  // The kind has to be checked as well, because a manager with no channel in force also settles at
  // factor 1.0.
  EXPECT_EQ(manager.combinedKind, kTimeScalePauseChannel);
  EXPECT_EQ(manager.combinedFactorA, 1.0f);

  // Once it is reset, the lower channel is in force again when it changes.
  manager.ResetChannel(kTimeScalePauseChannel);
  manager.channels[4].pending = 1;
  // With no duration a single update reaches 0.5; a longer one would only start a blend there.
  manager.channels[4].blendDuration = 0.0f;
  manager.Update(2.0f);
  EXPECT_EQ(manager.combinedKind, 4);
  EXPECT_EQ(manager.combinedFactorA, 0.5f);
}

TEST_F(TimeScaleManagerTest, NoChannelBlendsBackToOneOverTheDefaultTime) {
  manager.SetChannel(Request(2, 0.5f, 1.0f, 0.0f));
  manager.Update(0.0f);
  manager.ResetChannel(2);
  manager.Update(100.0f);
  EXPECT_EQ(manager.combinedKind, kTimeScaleKindNone);
  EXPECT_FLOAT_EQ(manager.combinedFactorA, 0.5f);  // the blend starts now
  // The way back takes the default 33 ms counted from the update at 100, although the channel that
  // was reset had a duration of 0.
  manager.Update(100.0f + 33.0f);
  EXPECT_FLOAT_EQ(manager.combinedFactorA, 1.0f);
}

TEST_F(TimeScaleManagerTest, FrozenManagerDoesNotUpdate) {
  manager.SetChannel(Request(2, 0.5f, 1.0f, 0.0f));
  manager.frozen = 1;
  manager.Update(0.0f);
  EXPECT_EQ(manager.combinedFactorA, 1.0f);
  EXPECT_EQ(manager.combinedKind, kTimeScaleKindNone);
}

TEST_F(TimeScaleManagerTest, ChannelInForceKeepsItsLastChangeTime) {
  GetGameFlowState().worldClockMs = 10;
  manager.SetChannel(Request(3, 0.5f, 1.0f, 0.0f));
  manager.Update(10.0f);
  ASSERT_EQ(manager.channels[3].lastChangeTime, 10.0f);
  GetGameFlowState().worldClockMs = 500;
  // A new request carries -1 as its last change time, so SetChannel must keep the stored 10 while
  // it takes over the new start time and factors.
  manager.SetChannel(Request(3, 0.75f, 1.0f, 0.0f));
  EXPECT_EQ(manager.channels[3].lastChangeTime, 10.0f);
  EXPECT_EQ(manager.channels[3].startTime, 500.0f);
  EXPECT_EQ(manager.channels[3].factorA, 0.75f);
}

TEST_F(TimeScaleManagerTest, ExemptInstancesAreRemovedFirstMatchOnly) {
  // a and b share the slot, a and c the generation, so matching on one field alone would give a
  // wrong answer below.
  const InstanceHandle a{5, 1}, b{5, 2}, c{7, 1};
  manager.AddExemptInstance(a);
  manager.AddExemptInstance(b);
  manager.AddExemptInstance(a);
  EXPECT_TRUE(manager.IsExemptInstance(b));
  EXPECT_FALSE(manager.IsExemptInstance(c));  // same generation, other slot
  manager.RemoveExemptInstance(a);
  EXPECT_TRUE(manager.IsExemptInstance(a));  // the second copy stays
  manager.RemoveExemptInstance(a);
  manager.RemoveExemptInstance(c);           // absent: nothing happens
  // b is still listed with the same slot, so this also shows that the generation is compared.
  EXPECT_FALSE(manager.IsExemptInstance(a));
  EXPECT_EQ(manager.exemptInstances.Count(), 1u);
  manager.Reset();
  EXPECT_EQ(manager.exemptInstances.Count(), 0u);
}

TEST_F(TimeScaleManagerTest, UnscaleFrameTakesFactorABackOff) {
  FrameTimeScale& clock = GetFrameTimeScale();
  manager.SetChannel(Request(2, 0.5f, 1.0f, 0.0f));
  manager.Update(0.0f);
  clock.Set(0.5f);
  UnscaleFrameForCaller();
  // The clock's 0.5 divided by factor A, also 0.5, gives 1.0; Restore then brings back the scale
  // from before the call.
  EXPECT_EQ(clock.Get(), 1.0f);
  clock.Restore();
  EXPECT_EQ(clock.Get(), 0.5f);

  // Factor A is still 0.5, but a frozen manager must leave the frame clock alone.
  manager.frozen = 1;
  UnscaleFrameForCaller();
  EXPECT_EQ(clock.Get(), 0.5f);
}

}  // namespace
}  // namespace zyn
