/*
 * Runs a whole animation component on a small four-bone rig, from starting clips through Update
 * and Evaluate to the resulting bones. The fixture places a two-row set and hands it to the
 * component through fake engine hooks, so rows, ids and ragdoll data all come from the test. Clip
 * times are in units of 100 per frame, which makes the four-frame ramp clip 400 long. Later tests
 * query single bone poses through the component's cache and start cross-fades that take blocks
 * from the shared animation pools. The last two tests stand apart from the fixture: one builds
 * bone weight ranges for a long parent chain, the other fills state notices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/layered/channels/AnimBonePoseQuery.h"
#include "engine/anim/layered/AnimInstancePlay.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/anim/layered/AnimTransition.h"
#include "engine/anim/layered/AnimStateNotices.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace {

using namespace zyn;

constexpr uint32_t kRigBones = 4;

struct ComponentFixture : ::testing::Test {
  ComponentFixture()
      : ramp(test::RampClip(90, kRigBones, 4, 1.0f)),
        still(test::RampClip(91, kRigBones, 2, 0.0f)),
        placed(Source()),
        rig(kRigBones, 2, &hooks) {
    hooks.set = placed.Set();
    hooks.defaultId = 91;
  }
  // Row 0 loops the moving clip 90 and row 1 plays the still clip 91 once. The tests below refer
  // to these two rows by number.
  static packer::AnimSetSource Source() {
    packer::AnimSetSource source;
    source.requests = {packer::AnimRequestSource::Row({90}, kAnimPlayLoop), packer::AnimRequestSource::Row({91}, kAnimPlayOnce)};
    source.animations = {{90, -1}, {91, -1}};
    return source;
  }

  // Members are built in the order of declaration. The clips come before the set, and the hooks
  // before the rig that receives their address, so the order must stay as it is.
  test::LoadedClip ramp, still;
  test::PlacedSet placed;
  test::FakeAnimHooks hooks;
  test::LayeredRig rig;
};

TEST_F(ComponentFixture, AFadeEndsPastItsTargetAndSettlesOnIt) {
  AnimLayer& layer = rig.Layer(1);
  // The weight starts at 1 and loses 0.25 per update: 0.75, then 0.5. The third step would go to
  // 0.25, past the target, so the weight is put back to 0.5 and the rate cleared.
  layer.FadeTo(0.5f, 0.25f);
  rig.component.Update(1.0f);
  EXPECT_FLOAT_EQ(layer.weight, 0.75f);
  rig.component.Update(1.0f);
  EXPECT_FLOAT_EQ(layer.weight, 0.5f) << "at the target is not past it";
  rig.component.Update(1.0f);
  EXPECT_FLOAT_EQ(layer.weight, 0.5f);
  EXPECT_FLOAT_EQ(layer.weightRate, 0.0f);
}

TEST_F(ComponentFixture, TwoComponentsKeepTheirOwnPoses) {
  test::LayeredRig other(kRigBones, 1, &hooks);
  ASSERT_NE(PlayAnim(&rig.component, 0, 90, 2, 0), 0u);
  ASSERT_NE(PlayAnim(&other.component, 0, 91, 0, 0), 0u);
  rig.component.Evaluate();
  // The value is saved before the second component evaluates. If both wrote into one pose buffer,
  // reading the bone again afterwards would give the other clip's value.
  const float mine = rig.Bone(1).translation.x;
  other.component.Evaluate();
  EXPECT_FLOAT_EQ(rig.Bone(1).translation.x, mine);
  EXPECT_NE(other.Bone(1).translation.x, mine);
  EXPECT_GT(hooks.transformMarks, 0u);
}

TEST_F(ComponentFixture, InstanceEntryPointsRefuseMissingComponentsAndChannels) {
  EXPECT_EQ(PlayAnim(nullptr, 0, 90, 0, 0), 0u);
  EXPECT_EQ(CurrentRow(nullptr), kNoAnimRow);
  EXPECT_FALSE(SetChannelMode(&rig.component, 3, kChannelModeLoop));
  EXPECT_FALSE(SetChannelRate(&rig.component, 1, 2.0f));
  EXPECT_EQ(ChannelRow(&rig.component, 5), kNoAnimRow);
  // A missing channel answers -1, because 0 is a frame that a playing channel can really be at.
  EXPECT_EQ(ChannelFrame(&rig.component, 5), -1);
  EXPECT_FALSE(SetChannelBoneRange(&rig.component, 0, 0, 7));

  PlayAnim(&rig.component, 0, 90, 0, 0);
  struct Case {
    uint32_t mode;
    uint16_t hold;
    uint16_t loop;
  } cases[] = {{kChannelModeHold, kChannelHold, 0}, {kChannelModeOnce, 0, 0}, {kChannelModeLoop, 0, kChannelLoop}};
  // The modes are set one after another on the same channel, so each must also clear what the
  // previous one left. Once, coming after hold, has to end with neither flag set.
  for (const Case& c : cases) {
    ASSERT_TRUE(SetChannelMode(&rig.component, 0, c.mode));
    const AnimChannel& channel = rig.Layer().channels[0];
    EXPECT_EQ(channel.mode & kChannelHold, c.hold) << c.mode;
    EXPECT_EQ(channel.mode & kChannelLoop, c.loop) << c.mode;
  }
  test::CallbackRecorder standard;
  ASSERT_TRUE(EnsureChannelsWithCallback(&rig.component, 3, &test::CallbackRecorder::Record, &standard));
  EXPECT_EQ(rig.Layer().channelCount, 3u);
  EXPECT_EQ(rig.Layer().channels[2].callbackUser, &standard);
  // Channels 1 and 2 are new here. An added channel needs the rig's bone count as well as the
  // callback before it can be played on.
  EXPECT_EQ(rig.Layer().channels[2].boneCount, kRigBones);
  EXPECT_FALSE(EnsureChannelsWithCallback(nullptr, 1, nullptr, nullptr));
  EXPECT_TRUE(PlayRowWithTransition(&rig.component, 0, 1.0f, 0.0f, kChannelModeLoop));
  EXPECT_EQ(ChannelRow(&rig.component, 0), 0);
  EXPECT_TRUE(ChannelHasNoTransition(&rig.component, 0));
  // Four frames of 100 units each.
  EXPECT_FLOAT_EQ(RequestLength(placed.Set(), *RequestAt(placed.Set(), 0)), 400.0f);
}

TEST_F(ComponentFixture, BoundsStopAllAndTheRagdollStep) {
  PlayAnim(&rig.component, 0, 90, 0, 0);
  rig.Layer(1).weight = 0.0f;
  Vector3 low, high;
  rig.component.Bounds(&low, &high);
  EXPECT_EQ(low.x, 0.0f);
  EXPECT_EQ(high.x, 0.0f) << "written clips carry no box: the origin only";

  // Body 0 has no parent and drives bone 0. Body 1 hangs on body 0 and turns bone 1 by one radian
  // about z. Bones 2 and 3 have no body.
  const AnimRagdollBody bodies[] = {{kAnimNoTurn, {1.0f, 2.0f, 3.0f, 0.0f}, -1, 0},
                                    {Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 1.0f), {0, 0, 0, 0}, 0, 1}};
  AnimRagdollPose ragdoll;
  ragdoll.bodies = bodies;
  ragdoll.bodyCount = 2;
  ragdoll.rootOffset = {0.5f, 0.0f, 0.0f, 0.0f};
  ragdoll.secondRootOffset = {0.0f, 1.0f, 0.0f, 0.0f};
  hooks.ragdoll = &ragdoll;
  int calls = 0;
  rig.component.SetPostEvaluateCallback([](AnimComponent*, void* user) { ++*static_cast<int*>(user); }, &calls);
  rig.component.Evaluate();
  // The rig has two layers, but the callback runs once for the whole evaluation.
  EXPECT_EQ(calls, 1);
  // The body's rotation is a quaternion, while the bone stores axis times angle, so one radian
  // about z reads as 1 in z.
  EXPECT_NEAR(rig.Bone(1).rotation.z, 1.0f, 1e-3f);
  // Body 0 lies at x 1, yet the root bone stays at 0: the ragdoll's position is not written into
  // the pose.
  EXPECT_FLOAT_EQ(rig.Bone(0).translation.x, 0.0f);
  EXPECT_FLOAT_EQ(rig.Bone(2).translation.x, rig.chain.segments[2].pivot[0]) << "rest pose";
  // The instance is placed by the sum of the two root offsets, (0.5, 0, 0) + (0, 1, 0).
  EXPECT_FLOAT_EQ(hooks.placed.x, 0.5f);
  EXPECT_FLOAT_EQ(hooks.placed.y, 1.0f);

  rig.component.StopAll();
  EXPECT_EQ(rig.Layer().channelCount, 0u);
  EXPECT_EQ(rig.Layer().playSerial, 0u);
}

TEST_F(ComponentFixture, TheBonePoseQueryComposesTheChainAndCachesByMirror) {
  BonePose pose;
  ASSERT_TRUE(QueryBonePose(rig.component, 0, 2, 40.0f, {}, &pose));
  // At least one frame (100): key 0, bones 1 and 2 at x 1 and 2 on top of each other.
  EXPECT_NEAR(pose.translation.x, 3.0f, 1e-5f);
  // Bones 1 and 2 each add a pivot with y 1. Including the root below adds a third, which gives 3.
  EXPECT_NEAR(pose.translation.y, 2.0f, 1e-5f);
  EXPECT_EQ(rig.component.BonePoses().Size(), 1u);
  ASSERT_TRUE(QueryBonePose(rig.component, 0, 2, 100.0f, {}, &pose));
  EXPECT_EQ(rig.component.BonePoses().Size(), 1u) << "the same key";
  BonePoseQueryOptions withRoot;
  withRoot.includeRoot = true;
  ASSERT_TRUE(QueryBonePose(rig.component, 0, 2, 500.0f, withRoot, &pose));
  EXPECT_NEAR(pose.translation.y, 3.0f, 1e-5f) << "the root's pivot too; 500 wraps to 100";
  // This makes the layer's answer a mirrored one. The bone and the time are those of an earlier
  // query, so without the mirror in the key the cache would return the unmirrored pose.
  rig.Layer().programArgument = 1;
  ASSERT_TRUE(QueryBonePose(rig.component, 0, 2, 100.0f, {}, &pose));
  EXPECT_EQ(rig.component.BonePoses().Size(), 3u) << "answers with the root and mirrored ones are kept apart";
  // The bone number equals the bone count, one past the last valid bone 3. The next query names a
  // layer the component does not have.
  EXPECT_FALSE(QueryBonePose(rig.component, 0, kRigBones, 100.0f, {}, &pose));
  EXPECT_FALSE(QueryBonePose(rig.component, 7, 1, 100.0f, {}, &pose));
}

TEST_F(ComponentFixture, LayerSettersOverEveryChannelAndPlaysOnEveryChannel) {
  AnimLayer& layer = rig.Layer();
  layer.SetChannelCount(2);
  PlayOnAllChannels(layer, ramp.Clip(), 0, placed.Set(), nullptr);
  EXPECT_EQ(layer.channels[1].clip, ramp.Clip());
  layer.SetFrameAll(2.0f);
  EXPECT_FLOAT_EQ(layer.channels[1].time, 200.0f);
  layer.LoopWholeAll();
  EXPECT_FLOAT_EQ(layer.channels[1].loopEnd, 400.0f);
  test::CallbackRecorder recorder;
  EXPECT_TRUE(SetChannelCallback(&rig.component, 1, &test::CallbackRecorder::Record, &recorder));
  EXPECT_EQ(layer.channels[1].callbackUser, &recorder);

  // The cross-fade below takes its snapshot blocks from the shared pools. Setting them up here
  // also makes the check on the free count exact.
  InitAnimationPools();
  const uint32_t serial = PlayOnAllChannelsWithTransition(layer, still.Clip(), 1, 1.0f, 100.0f, placed.Set(), nullptr);
  EXPECT_EQ(serial, layer.playSerial);
  EXPECT_NE(layer.transition.chain, kNoSnapshotBlock);
  // Ends the cross-fade by giving its snapshot blocks back, but leaves the transition flag set on
  // the channel. Whether a cross-fade still has data is therefore told by the chain and not by the
  // flag.
  ResetCurrentChannelMotion(layer);
  EXPECT_EQ(layer.transition.chain, kNoSnapshotBlock) << "no cross-fade until the next start";
  EXPECT_NE(layer.channels[0].mode & kChannelTransition, 0);
  EXPECT_EQ(GetAnimationPools().SnapshotBlocksFree(), AnimationPools::kSnapshotBlocks);

  EXPECT_TRUE(PlayOtherInstanceRow(&rig.component, placed.Set(), 1, 0.0f, 0.0f, kChannelModeHold));
  EXPECT_NE(layer.channels[0].mode & kChannelOtherSet, 0);
  EXPECT_NE(layer.channels[0].mode & kChannelHold, 0);
  EXPECT_EQ(layer.channels[0].clip, still.Clip());
}

TEST_F(ComponentFixture, RowQueriesAndQueuedListsReadTheSet) {
  // Written clips carry no loop totals: a row's totals are the zero move and no turn, its length the clip's.
  EXPECT_FLOAT_EQ(RowRootTranslation(placed.Set(), 0).x, 0.0f);
  EXPECT_FLOAT_EQ(RowRootRotation(placed.Set(), 0).w, 1.0f);
  EXPECT_FLOAT_EQ(RowLength(placed.Set(), 0), 400.0f);
  // Row 5 is past the set's two rows and has length 0.
  EXPECT_FLOAT_EQ(RowLength(placed.Set(), 5), 0.0f);
  const AnimSequenceEntry list[] = {MakeSequenceEntry(0), MakeSequenceEntry(1), MakeSequenceEntry(0)};
  // The first entry plays at once and leaves the queue, so two of the three remain waiting.
  EXPECT_TRUE(EnqueueAll(rig.Layer(), list, 3));
  EXPECT_EQ(rig.Layer().currentRow, 0);
  EXPECT_EQ(QueuedEntries(rig.Layer()), 2u);
  StopQueue(rig.Layer());
}

TEST(AnimBonePoseQuery, AParentChainOfMoreThanTwentyRunsTakesEveryBoneUpToTheBone) {
  constexpr uint32_t kBones = 50;
  test::ChainSkeleton chain(kBones);
  // Bones 0 and 1 get the negative parents -2 and -1 and so both end a chain. The chain of an even
  // bone holds just the even bones below it, which makes the weights alternate from bone to bone.
  for (uint32_t b = 0; b < kBones; ++b) chain.segments[b].parent = static_cast<int32_t>(b) - 2;  // every other bone
  AnimLayerSkeleton skeleton{chain.skeleton, {}, {}};
  AnimComponent component(nullptr, 1);
  component.GetLayer(0)->SetSkeleton(&skeleton);
  const std::vector<BoneWeightRange> few = ParentChainRanges(*component.GetLayer(0), 6);
  ASSERT_EQ(few.size(), 8u);  // 0 1 0 1 0 1 0 and the end
  EXPECT_EQ(few[1].weight, 0.0f);
  EXPECT_EQ(few[2].first, 2);
  // The chain 48, 46, ... 0 has 25 bones with 24 gaps between them, 49 runs in all. That is over
  // the limit, so a single range from 0 to 48 takes their place and the odd bones get weight 1
  // too.
  const std::vector<BoneWeightRange> many = ParentChainRanges(*component.GetLayer(0), 48);
  ASSERT_EQ(many.size(), 2u);
  EXPECT_EQ(many[0].first, 0);
  EXPECT_EQ(many[0].last, 48);
  EXPECT_EQ(many[0].weight, 1.0f);
}

}  // namespace

namespace {

TEST(AnimStateNotices, NoticesCarryTheirFieldsInTheScratchBuffer) {
  // The address is made up and must not be dereferenced. The notice just has to carry it.
  zyn::Instance* instance = reinterpret_cast<zyn::Instance*>(uintptr_t{0x1000});
  const AnimStateNotice* animation = BuildAnimationNotice(instance, 77, reinterpret_cast<void*>(uintptr_t{0x12345}));
  EXPECT_EQ(animation->instance, instance);
  EXPECT_EQ(animation->serial, 77u);
  EXPECT_EQ(animation->value, 0x45) << "the user word's low byte";
  EXPECT_EQ(animation->kind, kAnimNoticeAnimation);
  int object = 0;
  const AnimStateNotice* notice = BuildObjectNotice(instance, &object, 9);
  EXPECT_EQ(notice->kind, kAnimNoticeObject);
  EXPECT_EQ(notice->object, &object);
  EXPECT_EQ(notice->value, 9);
  // Two notices built in a row get different addresses, so the first pointer is not simply reused
  // for the second.
  EXPECT_NE(notice, animation);
}

}  // namespace
