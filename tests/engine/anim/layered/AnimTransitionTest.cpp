/*
 * Exercises starting a clip on a channel with a cross-fade, which blends from a pose snapshot held
 * in pooled blocks, and the root motion gathered meanwhile. Tests queue time in a channel's
 * pending field and call Advance, which moves the clip, adds root motion to the channel's
 * accumulators and ends a finished cross-fade. Evaluation then writes the pose and hands the
 * gathered motion to the root bone, unless TakeRootMotion has emptied it first. The snapshot pool
 * is shared by the whole process, so a test that drains it must give the blocks back. The last
 * tests cover the blend curves and the pools alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationPools.h"
#include "engine/anim/layered/AnimRootMotion.h"
#include "engine/anim/layered/AnimTransition.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace {

using namespace zyn;

constexpr uint32_t kFadeBones = 3;

// With no ramp, bone b stands at x = b + offset at whatever time the clip is sampled. Bone 1
// therefore reads 1 from an offset of 0 and 11 from an offset of 10, and a value in between can
// only come from blending.
packer::AnimClipWriter Constant(uint16_t id, float offset) {
  packer::AnimClipWriter clip = test::RampClip(id, kFadeBones, 4, 0.0f);
  for (auto& channel : clip.channels) {
    for (float& key : channel.curves[0].keys) key += offset;
  }
  return clip;
}

struct TransitionFixture : ::testing::Test {
  TransitionFixture()
      : from(Constant(80, 0.0f)),
        to(Constant(81, 10.0f)),
        walk(test::RampClip(82, kFadeBones, 5, 0.0f, true, 1.0f)),  // root y: 1 a key
        rig(kFadeBones, 1, &hooks) {
    InitAnimationPools();
  }
  AnimLayer& Layer() { return rig.Layer(); }
  AnimChannel& Channel() { return rig.Layer().channels[0]; }
  // Moves time only. The pose stays as it was until the layer or the component is evaluated, so
  // tests can look at the gathered root motion first.
  void Advance(float units) {
    Channel().pending += units;
    Channel().Advance();
  }

  // Declaration order matters: the rig keeps using the hooks and the clips, so it is built after
  // them and destroyed before them.
  test::LoadedClip from, to, walk;
  test::FakeAnimHooks hooks;
  test::LayeredRig rig;
};

// No evaluation is called, so the start itself must overwrite the 99: bone 1 goes straight to 1 +
// 10 = 11 and no snapshot is kept.
TEST_F(TransitionFixture, ABlendOfZeroSetsTheAnimationAtOnceAndReplacesThePose) {
  rig.component.Pose()[1].translation.x = 99.0f;
  StartWithTransition(Channel(), to.Clip(), -1, 0.0f, 0.0f, nullptr, nullptr);
  EXPECT_EQ(Layer().transition.chain, kNoSnapshotBlock);
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, 11.0f);
}

TEST_F(TransitionFixture, ACrossFadeBlendsFromTheSnapshotAndGivesItsBlocksBackAtItsEnd) {
  const uint32_t free = GetAnimationPools().SnapshotBlocksFree();
  StartWithTransition(Channel(), from.Clip(), -1, 0.0f, 0.0f, nullptr, nullptr);
  // The fourth argument is the time to reach and the fifth the length of the blend. The channel
  // begins at 200 - 200 = 0 and arrives at 200 just as the cross-fade ends.
  StartWithTransition(Channel(), to.Clip(), -1, 200.0f, 200.0f, nullptr, nullptr);
  EXPECT_EQ(GetAnimationPools().SnapshotBlocksFree(), free - 1) << "three bones: one block";
  EXPECT_FLOAT_EQ(Channel().time, 0.0f);
  Layer().EvaluateWithTransition();
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, 1.0f) << "all snapshot at the start";
  Advance(100.0f);
  // After 100 of 200 units the weight is one half: 1 + (11 - 1) x 0.5 = 6.
  Layer().EvaluateWithTransition();
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, 6.0f) << "halfway";
  // This makes 250 units in all, past the blend's 200. The blocks are already back in the pool
  // after the advance, before the next evaluation.
  Advance(150.0f);
  EXPECT_EQ(Layer().transition.chain, kNoSnapshotBlock);
  EXPECT_EQ(GetAnimationPools().SnapshotBlocksFree(), free);
  Layer().EvaluateWithTransition();
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, 11.0f);
}

TEST_F(TransitionFixture, ACrossFadeOnABlendOverLayerJoinsTheLowerPoseThroughItsWeightTable) {
  test::LayeredRig two(kFadeBones, 2, &hooks);
  AnimLayer& lower = two.Layer(0);
  AnimLayer& upper = two.Layer(1);
  lower.channels[0].SetAnim(to.Clip(), -1, 50.0f, nullptr, nullptr);  // x = bone + 10
  upper.kind = kLayerBlendOver;
  upper.channels[0].SetAnim(from.Clip(), -1, 50.0f, nullptr, nullptr);  // x = bone
  StartWithTransition(upper.channels[0], to.Clip(), -1, 200.0f, 200.0f, nullptr, nullptr);
  ASSERT_NE(upper.transition.chain, kNoSnapshotBlock);
  // An entry gives a weight and an inclusive bone range, here bones 0 to 1, and the kBoneRangeEnd
  // entry closes the table. Bone 2 lies in no range, so it keeps the lower layer's 2 + 10 = 12.
  const BoneWeightRange table[] = {{1.0f, 0, 1}, {0.0f, kBoneRangeEnd, kBoneRangeEnd}};
  upper.boneWeights = table;
  upper.weight = 0.5f;
  // Both layers write the same pose, so the lower one must run first to leave the values that the
  // upper one joins.
  lower.EvaluateWithTransition();
  upper.EvaluateWithTransition();
  // At the start the cross-fade shows its snapshot (x 1), joined half and half with the lower 11.
  EXPECT_FLOAT_EQ(two.Bone(1).translation.x, 6.0f);
  EXPECT_FLOAT_EQ(two.Bone(2).translation.x, 12.0f) << "outside the table: the lower pose";

  upper.kind = kLayerAdditive;  // additive below full weight: no cross-fade, a plain additive sample
  // Running the lower layer again puts bone 1 back to 11; otherwise the additive layer would add
  // to the 6 left by the last pass. The sum is 16.5, from the new clip's own 11. Adding the
  // snapshot's 1 at half weight would give 11.5.
  lower.EvaluateWithTransition();
  upper.EvaluateWithTransition();
  EXPECT_FLOAT_EQ(two.Bone(1).translation.x, 11.0f + 0.5f * 11.0f);
}

// Without a block for the snapshot, the blend of 200 is dropped and the start acts like one with
// no blend: clip and pose change at once.
TEST_F(TransitionFixture, AnExhaustedSnapshotPoolStartsPlainly) {
  AnimationPools& pools = GetAnimationPools();
  std::vector<uint16_t> taken;
  for (uint16_t b = pools.TakeSnapshotBlock(); b != kNoSnapshotBlock; b = pools.TakeSnapshotBlock()) taken.push_back(b);
  EXPECT_EQ(taken.size(), AnimationPools::kSnapshotBlocks);
  StartWithTransition(Channel(), to.Clip(), -1, 0.0f, 200.0f, nullptr, nullptr);
  EXPECT_EQ(Layer().transition.chain, kNoSnapshotBlock);
  EXPECT_EQ(Channel().clip, to.Clip());
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, 11.0f);
  // The blocks go back because later users draw on the same pool.
  for (uint16_t b : taken) pools.GiveSnapshotBlock(b);
}

TEST_F(TransitionFixture, TheRootTrackMovesTheRootBoneScaledAndModeFourMovesNothing) {
  Channel().SetAnim(walk.Clip(), -1, 0.0f, nullptr, nullptr);
  rig.component.SetRootMotionScale(2.0f);
  Advance(200.0f);  // the root at time t is key t / 100 - 1: key 1 at 200
  // The accumulator holds the unscaled move of 1. The scale of 2 is applied when the evaluation
  // hands it to the root bone, which ends at 2.
  EXPECT_NEAR(Channel().accumulatedTranslation.y, 1.0f, 1e-5f);
  rig.component.Evaluate();
  EXPECT_NEAR(rig.Bone(0).translation.y, 2.0f, 1e-5f);
  EXPECT_NE(Layer().flags & kLayerRootMoved, 0);
  EXPECT_NEAR(Channel().accumulatedTranslation.y, 0.0f, 1e-6f) << "handed over";

  // Setting the mode in use directly takes effect without a new start. The next 100 units run from
  // key 1 to key 2 and would otherwise gather another 1.
  Channel().rootModeInUse = kRootNone;
  Advance(100.0f);
  EXPECT_NEAR(Channel().accumulatedTranslation.y, 0.0f, 1e-6f) << "mode 4 moves nothing";
}

// An owner that moves by its root motion takes it before the evaluation: the root bone then
// stays where it is and the next step gathers afresh.
TEST_F(TransitionFixture, TakenRootMotionLeavesTheRootBoneInPlace) {
  Channel().SetAnim(walk.Clip(), -1, 0.0f, nullptr, nullptr);
  Advance(200.0f);
  const Vector3 taken = TakeRootMotion(Layer()).translation;
  EXPECT_NEAR(taken.y, 1.0f, 1e-5f);
  EXPECT_NEAR(TakeRootMotion(Layer()).translation.y, 0.0f, 1e-6f) << "taken once";
  rig.component.Evaluate();
  EXPECT_NEAR(rig.Bone(0).translation.y, 0.0f, 1e-6f) << "the root bone does not carry it too";
  // Taking the motion empties the accumulator but does not rewind the clip: time goes from 200 to
  // 300, so only the step from key 1 to key 2 is gathered.
  Advance(100.0f);
  EXPECT_NEAR(TakeRootMotion(Layer()).translation.y, 1.0f, 1e-5f) << "the next key's step";
}

// Its turn is taken with it: an owner turned by its root motion leaves the root bone unturned.
TEST_F(TransitionFixture, TakenRootMotionCarriesItsTurnOnce) {
  // The walk has no turn of its own, so one is written into the accumulator. A quaternion stores
  // the sine and cosine of half the angle, here 0.3. Once taken, the accumulator returns to the
  // identity, with w 1, not to all zeros.
  Channel().SetAnim(walk.Clip(), -1, 0.0f, nullptr, nullptr);
  const float half = 0.5f * 0.6f;  // a turn of 0.6 about z
  Channel().accumulatedRotation = {0.0f, 0.0f, std::sin(half), std::cos(half)};
  const zyn::RootMotionStep taken = TakeRootMotion(Layer());
  EXPECT_NEAR(taken.rotation.z, std::sin(half), 1e-6f);
  EXPECT_NEAR(taken.rotation.w, std::cos(half), 1e-6f);
  const zyn::RootMotionStep again = TakeRootMotion(Layer());
  EXPECT_EQ(again.rotation.z, 0.0f) << "taken once";
  EXPECT_EQ(again.rotation.w, 1.0f);
  rig.component.Evaluate();
  EXPECT_NEAR(rig.Bone(0).rotation.z, 0.0f, 1e-6f) << "the root bone does not carry it too";
}

TEST_F(TransitionFixture, AMirroredLayersRootMotionNegatesTheSidewaysMove) {
  test::LoadedClip sideways(test::RampClip(83, kFadeBones, 5, 2.0f, true, 1.0f));  // root x: 2 a key, y: 1
  Channel().SetAnim(sideways.Clip(), -1, 0.0f, nullptr, nullptr);
  // The mirror is resolved before time moves, so the step is mirrored as it is gathered: x reads
  // -2 with no evaluation having run.
  Layer().flags |= kLayerMirrorRequested;
  Layer().ResolveMirror();
  Advance(200.0f);
  EXPECT_NEAR(Channel().accumulatedTranslation.x, -2.0f, 1e-5f);
  EXPECT_NEAR(Channel().accumulatedTranslation.y, 1.0f, 1e-5f);
}

// The clip has no root track, so all the motion comes from the target. From time 100 to the
// target's 110 there are 10 units to go: a window of 5 closes 5/10 of the gap of 10, and a window
// of 15 is held to the whole gap instead of overshooting to 15.
TEST_F(TransitionFixture, AMotionTargetAppliesItsShareOfTheRemainingError) {
  struct Case {
    float window;
    float expectedX;
  } cases[] = {{5.0f, 5.0f}, {10.0f, 10.0f}, {15.0f, 10.0f}};
  for (const Case& c : cases) {
    test::LayeredRig local(kFadeBones, 1, &hooks);
    AnimChannel& channel = local.Layer().channels[0];
    channel.SetAnim(from.Clip(), -1, 100.0f, nullptr, nullptr);
    local.Layer().SetMotionTargetTranslation({10.0f, 0.0f, 0.0f, 0.0f}, 110.0f);
    channel.pending = c.window;
    channel.Advance();
    EXPECT_NEAR(channel.accumulatedTranslation.x, c.expectedX, 1e-4f) << "window " << c.window;
  }
}

TEST_F(TransitionFixture, ModeThreeTakesTheLayersTargetOnceAndModeOneFollowsTheMoveDirection) {
  StartWithTransition(Channel(), from.Clip(), -1, 0.0f, 0.0f, nullptr, nullptr);
  // The requested mode and the target must be set before the start, which puts them to use for its
  // cross-fade. The blend then spreads the move of 4 over its 100 units.
  Channel().rootModeRequested = kRootTransitionTarget;
  Layer().SetTransitionTarget({4.0f, 0.0f, 0.0f, 0.0f}, kAnimNoTurn);
  StartWithTransition(Channel(), to.Clip(), -1, 100.0f, 100.0f, nullptr, nullptr);
  Advance(100.0f);
  EXPECT_NEAR(Channel().accumulatedTranslation.x, 4.0f, 1e-5f);
  Channel().accumulatedTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
  // The earlier cross-fade used up the target, so the same mode now has nothing to move by. The
  // accumulator was cleared first, or the old 4 would still show.
  StartWithTransition(Channel(), from.Clip(), -1, 100.0f, 100.0f, nullptr, nullptr);
  Advance(100.0f);
  EXPECT_NEAR(Channel().accumulatedTranslation.x, 0.0f, 1e-6f) << "no new target: no motion";

  Channel().rootModeRequested = kRootStepLengths;
  Channel().SetAnim(walk.Clip(), -1, 200.0f, nullptr, nullptr);
  Channel().accumulatedTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
  StartWithTransition(Channel(), walk.Clip(), -1, 300.0f, 100.0f, nullptr, nullptr);
  Advance(50.0f);
  EXPECT_NEAR(Channel().accumulatedTranslation.y, 0.0f, 1e-6f) << "a zero move direction moves nothing";
  // Only the length of the walk's steps counts here; the direction is the layer's, so a clip that
  // walks along y moves the root along x. The 50 units spent without a direction are not made up
  // later: the result is 0.1, not 0.6.
  Layer().SetTransitionMoveDirection({1.0f, 0.0f, 0.0f, 0.0f});
  Advance(10.0f);
  // Both steps are 1/100 a unit: 10 units along x.
  EXPECT_NEAR(Channel().accumulatedTranslation.x, 0.1f, 1e-4f);
}

// A blend longer than its start time runs from before time 0: each frame of it must still move
// the root its share of the target, so the whole gap is closed by the blend's last frame.
TEST_F(TransitionFixture, ATransitionTargetBlendClosesTheWholeGapFrameByFrame) {
  // A start at frame 0 with a blend of 5 runs from time -500 to 0 and moves 6 / 5 = 1.2 a frame,
  // so 2.4 after the second. Frame 2 with a blend of 3 crosses zero on the way, from -100 to 200,
  // and frame 3 with a blend of 2 stays above it.
  struct Case {
    float startFrame;
    float blendFrames;
  } cases[] = {{0.0f, 5.0f}, {1.0f, 5.0f}, {0.0f, 3.0f}, {2.0f, 3.0f}, {3.0f, 2.0f}};
  constexpr float kGap = 6.0f;
  for (const Case& c : cases) {
    test::LayeredRig local(kFadeBones, 1, &hooks);
    AnimChannel& channel = local.Layer().channels[0];
    StartWithTransition(channel, from.Clip(), -1, 0.0f, 0.0f, nullptr, nullptr);
    channel.rootModeRequested = kRootTransitionTarget;
    local.Layer().SetTransitionTarget({kGap, 0.0f, 0.0f, 0.0f}, kAnimNoTurn);
    StartWithTransition(channel, to.Clip(), -1, c.startFrame * 100.0f, c.blendFrames * 100.0f, nullptr, nullptr);
    channel.accumulatedTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int frame = 1; frame <= static_cast<int>(c.blendFrames); ++frame) {
      channel.pending = 100.0f;
      channel.Advance();
      EXPECT_NEAR(channel.accumulatedTranslation.x, kGap * static_cast<float>(frame) / c.blendFrames, 1e-4f)
          << "start " << c.startFrame << ", blend " << c.blendFrames << ", frame " << frame;
    }
    EXPECT_NEAR(channel.time, c.startFrame * 100.0f, 1e-3f) << "the blend ends at its start time";
    EXPECT_EQ(local.Layer().transition.chain, kNoSnapshotBlock) << "the cross-fade has ended";
  }
}

TEST_F(TransitionFixture, ModesZeroAndTwoMoveTheRootThroughTheCrossFade) {
  struct Case {
    uint32_t mode;
    float halfway;  // root y after half the cross-fade
  } cases[] = {
      {kRootFromNewTrack, 1.0f},  // the new track from 100 (key 0) to 300 (key 2), spread linearly
      {kRootStepVectors, 1.0f},   // old and new steps of 1/100 a unit, over 100 units
  };
  for (const Case& c : cases) {
    test::LayeredRig local(kFadeBones, 1, &hooks);
    AnimChannel& channel = local.Layer().channels[0];
    channel.SetAnim(walk.Clip(), -1, 200.0f, nullptr, nullptr);
    // The start copies the requested mode into the mode in use, so the request has to come first.
    channel.rootModeRequested = c.mode;
    StartWithTransition(channel, walk.Clip(), -1, 300.0f, 200.0f, nullptr, nullptr);
    ASSERT_EQ(channel.rootModeInUse, c.mode);
    channel.accumulatedTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
    channel.pending = 100.0f;
    channel.Advance();
    EXPECT_NEAR(channel.accumulatedTranslation.y, c.halfway, 1e-4f) << "mode " << c.mode;
    // This step brings the total to exactly 200 units, the blend's length, and that is enough to
    // end the cross-fade.
    channel.pending = 100.0f;
    channel.Advance();
    EXPECT_NEAR(channel.accumulatedTranslation.y, 2.0f * c.halfway, 1e-4f) << "mode " << c.mode;
    EXPECT_EQ(local.Layer().transition.chain, kNoSnapshotBlock) << "the cross-fade has ended";
  }
}

TEST(AnimCurves, CurvesAreLinearWithoutValuesAndReadAtMostSixteen) {
  EXPECT_FLOAT_EQ(EvaluateAnimCurve(nullptr, 0.3f), 0.3f);
  AnimCurve empty = {0, {}};
  EXPECT_FLOAT_EQ(EvaluateAnimCurve(&empty, 0.7f), 0.7f);
  // The count claims 40 values but the array holds 16, so the reader must limit the count. At 1.0
  // it then returns the last value held, 15.
  AnimCurve wide = {40, {}};
  for (uint32_t i = 0; i < kAnimCurveMaxValues; ++i) wide.values[i] = static_cast<float>(i);
  EXPECT_FLOAT_EQ(EvaluateAnimCurve(&wide, 1.0f), 15.0f) << "a count past 16 reads 16";
  InitAnimTransitionCurves();
  // The position falls midway between two neighbouring values, 0.0625 and 0.25, which gives
  // 0.15625.
  EXPECT_FLOAT_EQ(EvaluateAnimCurve(TransitionCurve(1), 0.5f), 0.0625f + (0.25f - 0.0625f) * 0.5f);
  EXPECT_FLOAT_EQ(EvaluateAnimCurve(TransitionCurve(3), 0.2f), 1.0f) << "immediate";
  // An index without a curve gives null, which EvaluateAnimCurve reads as linear, so a lookup can
  // be passed on unchecked.
  EXPECT_EQ(TransitionCurve(0), nullptr);
  EXPECT_EQ(TransitionCurve(7), nullptr) << "past the table: linear";
}

TEST(AnimPools, StacksHandOutInOrderRefuseStrangersAndKeepRecordZero) {
  AnimationPools pools;
  pools.Reset();
  EXPECT_EQ(pools.TakeSnapshotBlock(), 0);
  EXPECT_EQ(pools.TakeSnapshotBlock(), 1);
  pools.GiveSnapshotBlock(7);  // never taken: refused
  EXPECT_EQ(pools.SnapshotBlocksFree(), AnimationPools::kSnapshotBlocks - 2);
  // The block given back last is handed out first: 0 comes again before 2 is touched.
  pools.GiveSnapshotBlock(0);
  EXPECT_EQ(pools.TakeSnapshotBlock(), 0);
  // Controller record 0 is kept back, so a fresh pool has one fewer free than it has records and
  // the first one taken is 1. Giving back kNoController leaves the count as it was after that
  // take.
  EXPECT_EQ(pools.ControllersFree(), AnimationPools::kControllerRecords - 1);
  EXPECT_EQ(pools.TakeController(), 1);
  pools.GiveController(kNoController);
  EXPECT_EQ(pools.ControllersFree(), AnimationPools::kControllerRecords - 2);
  while (pools.TakeController() != kNoController) {
  }
  EXPECT_EQ(pools.ControllersFree(), 0u);
  // A reset frees everything, including blocks that were never given back.
  pools.Reset();
  EXPECT_EQ(pools.SnapshotBlocksFree(), AnimationPools::kSnapshotBlocks);

  GetAnimationPools().TakeSnapshotBlock();
  ResetAnimationPools();
  EXPECT_EQ(GetAnimationPools().SnapshotBlocksFree(), AnimationPools::kSnapshotBlocks) << "the game's pools too";
}

}  // namespace
