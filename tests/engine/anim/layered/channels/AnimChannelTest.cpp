/*
 * Drives one animation channel through time and checks its clock, its status bits and the
 * callbacks it sends. The tests put time units into a channel's pending field and let it advance,
 * or advance the whole layer when two channels must keep step; a recorder hooked up in the
 * fixture's constructor keeps the calls for counting. A key spans 100 units, so the fixture's clip
 * of 4 keys is 400 long and the expected times can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/layered/AnimEventFiring.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace {

using namespace zyn;

constexpr uint32_t kChannelBones = 3;

struct ChannelFixture : ::testing::Test {
  ChannelFixture() : clip(test::RampClip(60, kChannelBones, 4, 1.0f)), rig(kChannelBones) {
    Channel().SetEventCallback(&test::CallbackRecorder::Record, &recorder);
  }
  AnimChannel& Channel(uint32_t i = 0) { return rig.Layer().channels[i]; }
  // Adds to pending instead of setting it, so units left over from an earlier advance count
  // towards the next one.
  void Advance(float units, uint32_t i = 0) {
    Channel(i).pending += units;
    Channel(i).Advance();
  }

  test::LoadedClip clip;  // 4 keys: length 400
  test::LayeredRig rig;
  test::CallbackRecorder recorder;
};

TEST_F(ChannelFixture, AStartSetsTheTimeThenAdvancesByItTimesTheRate) {
  Channel().rate = 0.5f;
  // Time is set to 100, then the same 100 units run at rate 0.5: 100 + 100 * 0.5 = 150. The
  // started callback still reports the 100 it was asked to start at.
  Channel().Start(clip.Clip(), 3, 100.0f, nullptr, nullptr);
  EXPECT_FLOAT_EQ(Channel().time, 150.0f);
  EXPECT_EQ(Channel().row, 3);
  ASSERT_GE(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].type, kAnimCallbackStarted);
  EXPECT_EQ(recorder.calls[0].first, 100);
}

TEST_F(ChannelFixture, OneAdvanceLoopsSeveralTimesWithACallbackEach) {
  Channel().SetAnim(clip.Clip(), 0, 0.0f, nullptr, nullptr);
  Channel().LoopWhole();
  // 1300 units over a length of 400 wrap three times (1200) and leave the time at 100.
  Advance(1300.0f);
  EXPECT_EQ(recorder.Count(kAnimCallbackLooped), 3u);
  EXPECT_FLOAT_EQ(Channel().time, 100.0f);
  EXPECT_FLOAT_EQ(Channel().pending, 0.0f);
  EXPECT_NE(Channel().status & kChannelLooped, 0u);
}

TEST_F(ChannelFixture, AHugeAdvanceOnAShortLoopIsBoundedAndAZeroLengthRangeHolds) {
  Channel().SetAnim(clip.Clip(), 0, 0.0f, nullptr, nullptr);
  Channel().LoopWhole();
  // 1.0e9 units would wrap 2.5 million times at length 400. The cap limits the callbacks, and the
  // time must still land inside the clip.
  Advance(1.0e9f);
  EXPECT_EQ(recorder.Count(kAnimCallbackLooped), kMaxLoopsPerAdvance);
  EXPECT_GE(Channel().time, 0.0f);
  EXPECT_LE(Channel().time, 400.0f);

  // With start equal to end there is no length to wrap by, so the time has to hold at 100 rather
  // than loop without progress.
  Channel().loopStart = 100.0f;
  Channel().loopEnd = 100.0f;
  Channel().SetTime(100.0f);
  Advance(250.0f);
  EXPECT_FLOAT_EQ(Channel().time, 100.0f);
}

TEST_F(ChannelFixture, RateZeroDoesNotAdvanceAndTheEndStopsTheChannelOnce) {
  Channel().SetAnim(clip.Clip(), 0, 0.0f, nullptr, nullptr);
  Channel().rate = 0.0f;
  // At rate 0 the pending units are used up, not saved, so they cannot cause a jump once the rate
  // is raised.
  Advance(100.0f);
  EXPECT_FLOAT_EQ(Channel().time, 0.0f);
  EXPECT_FLOAT_EQ(Channel().pending, 0.0f);

  Channel().rate = 2.0f;
  // 250 units at rate 2 ask for 500, which is 100 past the end. The time stops at 400 and the
  // excess returns to pending in unscaled units: 100 / 2 = 50.
  Advance(250.0f);
  EXPECT_FLOAT_EQ(Channel().time, 400.0f);
  EXPECT_FLOAT_EQ(Channel().pending, 50.0f) << "the overflow over the rate";
  EXPECT_EQ(Channel().status & (kChannelStopped | kChannelReachedEnd), kChannelStopped | kChannelReachedEnd);
  Advance(100.0f);
  EXPECT_EQ(recorder.Count(kAnimCallbackEnd), 1u);
}

TEST_F(ChannelFixture, TriggersFireWhenCrossedAndAtTheCurrentTimeOnlyBeforeTheFirstAdvance) {
  const float triggers[] = {0.0f, 150.0f, -1.0f};
  Channel().SetAnim(clip.Clip(), 0, 0.0f, nullptr, nullptr);
  Channel().SetTriggers(triggers);
  Advance(100.0f);
  EXPECT_EQ(recorder.Count(kAnimCallbackTrigger), 1u) << "0 at the start";
  // previousTime opens the window in which a trigger counts as crossed. It is set by hand here, so
  // this advance covers 100 to 200 and takes in 150.
  Channel().previousTime = 100.0f;
  Advance(100.0f);
  EXPECT_EQ(recorder.Count(kAnimCallbackTrigger), 2u) << "150 crossed";
  Channel().SetTime(150.0f);
  Channel().previousTime = 150.0f;
  Advance(10.0f);
  EXPECT_EQ(recorder.Count(kAnimCallbackTrigger), 2u) << "150 equals the time but the channel has played";
  EXPECT_NE(Channel().status & kChannelTriggerFired, 0u);
}

TEST_F(ChannelFixture, AChannelOfHalfTheLengthFollowsTheFirstChannelsPhase) {
  test::LoadedClip half(test::RampClip(61, kChannelBones, 2, 1.0f));
  AnimLayer& layer = rig.Layer();
  layer.SetChannelCount(2);
  layer.channels[0].SetAnim(clip.Clip(), 0, 0.0f, nullptr, nullptr);
  layer.channels[1].SetAnim(half.Clip(), 0, 0.0f, nullptr, nullptr);
  // The second clip has 2 keys and is 200 long. The first channel reaches 100 / 400, a quarter, so
  // the second is placed at a quarter of its own length, 50, instead of moving by 100.
  layer.AdvanceBy(100.0f);
  EXPECT_FLOAT_EQ(layer.channels[1].time, 50.0f);
  layer.AdvanceBy(300.0f);
  EXPECT_FLOAT_EQ(layer.channels[0].time, 400.0f);
  EXPECT_FLOAT_EQ(layer.channels[1].time, 200.0f);
  EXPECT_NE(layer.channels[1].status & kChannelReachedEnd, 0u) << "both end together";
}

TEST_F(ChannelFixture, ACallbackThatStartsAnotherAnimationEndsTheAdvance) {
  test::LoadedClip next(test::RampClip(62, kChannelBones, 8, 1.0f));
  Channel().SetAnim(clip.Clip(), 0, 0.0f, nullptr, nullptr);
  Channel().LoopWhole();
  // Runs inside the channel's own Advance. The first wrap comes after 400 of the 900 units; once
  // the clip is replaced, the other 500 must be dropped, or the new animation would move off its
  // start time of 30.
  recorder.react = [&](const test::CallbackCall& call) {
    if (call.type == kAnimCallbackLooped) Channel().SetAnim(next.Clip(), 1, 30.0f, nullptr, nullptr);
  };
  Advance(900.0f);
  EXPECT_EQ(recorder.Count(kAnimCallbackLooped), 1u) << "the rest of the advance belonged to the new animation";
  EXPECT_EQ(Channel().clip, next.Clip());
  EXPECT_FLOAT_EQ(Channel().time, 30.0f);
}

TEST_F(ChannelFixture, EventsFireByWindowClassAndFilter) {
  packer::AnimSetSource source;
  source.animations = {{60, 0}};
  // The low four bits of the first number are the filter and the bits above them the value: 0x0002
  // | (5 << 4) is filter 2, value 5. The second number is the frame.
  source.owners = {{0x7700, {{0x0002 | (5 << 4), 1, 0x31, {0xFEED}},    // timed, filter 2, value 5
                             {0x0000, 2, 0x32, {}},                      // timed, filter 0
                             {0x0006, 2, 0x33, {}},                      // disabled
                             {0x0402, 0, 0x34, {}},                      // started
                             {0x0802, 0, 0x35, {}}}}};                   // stopped
  test::PlacedSet placed(source);
  const AnimSetAnimation found = FindSetAnimation(placed.Set(), 60);
  Channel().fireEvents = true;
  Channel().SetAnim(found.clip, 0, 0.0f, placed.Set(), found.owner);
  EXPECT_EQ(recorder.Count(kAnimCallbackEvent), 1u) << "the started event";
  // Has to be set before the advance, since the filter 0 event on frame 2 lies inside the window
  // and would otherwise be a candidate to fire.
  Channel().status |= kChannelFilterZero;
  Advance(250.0f);  // frames [0, 2.5)
  std::vector<uint32_t> kinds;
  for (const test::CallbackCall& call : recorder.calls) {
    if (call.type == kAnimCallbackEvent) kinds.push_back(static_cast<uint32_t>(call.first) >> 24);
  }
  EXPECT_EQ(kinds, (std::vector<uint32_t>{0x34, 0x31})) << "filter 0 skipped while 0x40 is set, disabled never";
  const test::CallbackCall& timed = recorder.calls.back();
  EXPECT_EQ(static_cast<uint32_t>(timed.first), PackedEventKind(0x0002 | (5 << 4), 0x31));
  EXPECT_EQ(static_cast<uint32_t>(timed.first) & 0xFFFFFF, 0xFF0502u);
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(timed.second), 0xFEEDu);
  EXPECT_EQ(timed.ownerData, reinterpret_cast<const void*>(uintptr_t{0x7700}));

  // Clear sends the stopped event on the strength of this flag, which the test sets itself because
  // no layer step has run.
  Channel().previousFireEvents = true;
  Channel().Clear();
  EXPECT_EQ(static_cast<uint32_t>(recorder.calls.back().first) >> 24, 0x35u) << "stopped events on clear";
  EXPECT_EQ(Channel().row, -1);
}

TEST_F(ChannelFixture, BoneRangesOutsideTheSkeletonAreRefused) {
  // Both ends are inclusive, so 1 to 2 is two bones. With three bones the last valid index is 2,
  // which rules out 2 to 3; 2 to 1 runs backwards.
  EXPECT_TRUE(Channel().SetBoneRange(1, 2));
  EXPECT_EQ(Channel().boneCount, 2);
  EXPECT_FALSE(Channel().SetBoneRange(2, 3));
  EXPECT_FALSE(Channel().SetBoneRange(2, 1));
  EXPECT_EQ(Channel().firstBone, 1) << "a refused range changes nothing";
  EXPECT_EQ(rig.Layer().GetChannel(1), nullptr);
  EXPECT_EQ(rig.component.GetLayer(1), nullptr);
}

}  // namespace

namespace {

TEST_F(ChannelFixture, TimesAndRatesThatAreNoNumberAreRefused) {
  Channel().SetAnim(clip.Clip(), 0, 100.0f, nullptr, nullptr);
  Channel().SetTime(std::nanf(""));
  EXPECT_FLOAT_EQ(Channel().time, 100.0f);
  // An infinite rate leaves the time alone but still empties pending, so the units do not pile up
  // for a later advance.
  Channel().rate = std::numeric_limits<float>::infinity();
  Advance(100.0f);
  EXPECT_FLOAT_EQ(Channel().time, 100.0f);
  EXPECT_FLOAT_EQ(Channel().pending, 0.0f);
  Channel().time = 1.0e30f;  // set behind the channel's back: the key is still one of the clip's
  // Bone 1's x is 1 + key, so 4 shows that the key was held to the last one, 3, even though the
  // time is far past the clip.
  rig.Layer().Evaluate(0, false);
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, 4.0f);
  EXPECT_EQ(Channel().CurrentFrame(), 1000000);
}

}  // namespace
