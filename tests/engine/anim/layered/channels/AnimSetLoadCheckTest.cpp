/*
 * Follows an object's animation set from the load check to instances that play it.
 * CheckObjectAnimSet keeps an accepted set under the object's id; after that, a frame step or an
 * attach to the graph's players can give an instance of that object a player. From there the tests
 * cover who may advance a player (the frame step, its family or its graph node), how its pose
 * reaches the transform's matrices, and when it goes away. Players, accepted sets, hooks and the
 * instance counter are shared by the whole process, so the tests put them back when they finish.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationRuntime.h"
#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/anim/layered/channels/AnimSetLoadCheck.h"
#include "engine/anim/layered/bones/BoneControllerBlend.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/nodes/poses/OldAnimationPlayers.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/objects/ObjectSection.h"
#include "engine/instance/objects/ObjectTable.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ResidentObject.h"

namespace {

using namespace zyn;

constexpr uint32_t kMillId = 214;
constexpr uint16_t kTurn = 7301;

packer::ObjectContents Windmill() {
  packer::ObjectContents mill;
  mill.objectId = kMillId;
  mill.models.push_back({});
  // Each bone is a translation and a parent index, forming one chain: bone 1 hangs on bone 0 and
  // bone 2 on bone 1.
  mill.models[0].bones = {{{0, 0, 0, 0}, -1}, {{0, 6, 0.5f, 0}, 0}, {{0, 2, 0, 0}, 1}};
  packer::LayeredAnimContents layered;
  layered.set.defaultAnimationId = kTurn;
  layered.set.animations = {{kTurn, -1}};
  // The first request is the one a new player starts, and its loop mode is what lets the time wrap
  // in the tests below.
  layered.set.requests = {packer::AnimRequestSource::Row({kTurn}, kAnimPlayLoop)};
  mill.layered = layered;
  return mill;
}

// The mill made resident with its whole section as its extent.
struct MillFixture : ::testing::Test {
  MillFixture() : turn(test::RampClip(kTurn, 3, 4, 1.0f)), contents(Windmill()), resident(contents) {
    ObjectRecord& record = *FindObjectRecord(kMillId);
    // The check takes its bounds from the record, so the size has to match the section that was
    // really packed.
    record.dataSize = static_cast<uint32_t>(packer::ObjectSection(contents).data.size());
    record.name = "windmill";
  }
  ~MillFixture() override {
    // This body runs before the members are destroyed, so players stop using the clip and the
    // object's data while both still exist. Dropping the accepted set keeps the next test from
    // finding it without running the check.
    ClearLayeredInstances();
    ForgetObjectAnimSet(kMillId);
  }
  ObjectRecord& Record() { return *FindObjectRecord(kMillId); }

  test::LoadedClip turn;
  packer::ObjectContents contents;
  test::ResidentObject resident;
};

TEST_F(MillFixture, AnAcceptedSetIsKeptAndItsInstancesLoopItsFirstRequest) {
  const AnimSetLoadTotals before = GetAnimSetLoadTotals();
  ASSERT_NE(AnimSetOf(Record()), nullptr);
  ASSERT_TRUE(CheckObjectAnimSet(Record()));
  EXPECT_EQ(GetAnimSetLoadTotals().objects, before.objects + 1);
  ASSERT_NE(FindObjectAnimSet(kMillId), nullptr);

  test::InstanceWorld world;
  Instance& mill = world.Add(1);
  // The object data ties the instance to its accepted set; without it the step creates no player,
  // as the second instance shows.
  mill.objectData = &resident.facts();
  Instance& other = world.Add(2);
  (void)other;  // no object data: no player
  StepLayeredInstances(1.0f);
  ASSERT_EQ(LayeredInstanceCount(), 1u);
  AnimComponent* player = FindLayeredInstance(mill);
  ASSERT_NE(player, nullptr);
  const AnimChannel& channel = player->GetLayer(0)->channels[0];
  EXPECT_EQ(channel.clip, turn.Clip());
  EXPECT_NE(channel.mode & kChannelLoop, 0);
  // With the step above this makes six frames of 100 units: 600 wraps once at 400 and leaves 200.
  // At exactly 200 the pose still shows key 1, so bone 2's x is 2 + 1 = 3.
  for (int frame = 0; frame < 5; ++frame) StepLayeredInstances(1.0f);
  EXPECT_NE(channel.status & kChannelLooped, 0u) << "400 units a turn: looped within six frames";
  // Bone 2's x is 2 + key; at a whole key's time the key before shows.
  EXPECT_FLOAT_EQ(channel.time, 200.0f);
  EXPECT_FLOAT_EQ(player->Pose()[2].translation.x, 3.0f);

  FreeInstanceSlot(HandleOf(&mill).slotIndex);
  // The player is dropped by the next step, not by freeing the slot.
  StepLayeredInstances(1.0f);
  EXPECT_EQ(LayeredInstanceCount(), 0u) << "the player goes with its instance";
}

// The rebuild's bone step: the player's pose moves the bones of the owner's transform, placed on
// the root slot the rebuild built, and a frame that advanced the layer asks for that rebuild.
TEST_F(MillFixture, APosedLayerMovesTheBonesOfTheTransform) {
  ASSERT_TRUE(CheckObjectAnimSet(Record()));
  TransformComponentTable().Construct("TransformComponentArray");  // whatever earlier tests left in it
  test::InstanceWorld world;
  Instance& mill = world.Add(1);
  mill.objectData = &resident.facts();
  TransformComponent* transform = TransformComponent::Create(mill);
  ASSERT_NE(transform, nullptr);
  // One matrix per bone, plus a root kept apart from them. Posing refuses an array with fewer
  // matrices than the skeleton has bones, so 3 is the least that works here.
  transform->AllocateMatrices(3, /*separateRoot=*/true);
  Matrix* root = transform->RootMatrix();
  root->SetIdentity();
  // Moves the root off the origin, so the x sum below fails if the pose is not placed on the root.
  root->m[3][0] = 10.0f;

  float seen[2] = {};
  for (float& x : seen) {
    // Cleared in each round, so that finding it set again proves this step raised it and not the
    // one before.
    transform->flags &= ~TransformComponent::kDirty;
    StepLayeredInstances(1.0f);
    EXPECT_NE(transform->flags & TransformComponent::kDirty, 0u) << "the sails turned: rebuild";
    ASSERT_TRUE(PoseLayeredInstance(mill, transform->current, transform->matrixCount));
    // The player's pose is relative to the parent while the matrices are not, so bone 2 ends up at
    // the root's 10 plus the x of bones 0, 1 and 2.
    const AnimBoneTransform* pose = FindLayeredInstance(mill)->Pose();
    // No rotation in the ramp: each bone sits on its parent moved by its pose translation.
    x = transform->current[2].m[3][0];
    EXPECT_FLOAT_EQ(x, 10.0f + pose[0].translation.x + pose[1].translation.x + pose[2].translation.x);
    EXPECT_FLOAT_EQ(transform->current[2].m[3][1],
                    pose[0].translation.y + pose[1].translation.y + pose[2].translation.y);
  }
  EXPECT_GT(seen[1], seen[0]) << "the ramp carries bone 2 on along x";

  EXPECT_FALSE(PoseLayeredInstance(mill, transform->current, 2)) << "fewer matrices than bones";
  EXPECT_FALSE(PoseLayeredInstance(mill, transform->previous, transform->matrixCount)) << "not the current array";
  Instance& bare = world.Add(2);
  EXPECT_FALSE(PoseLayeredInstance(bare, transform->current, transform->matrixCount)) << "no player";
  TransformComponentTable().Remove(transform);  // the slot is free for the next test that adds instance 1
}

// A family that animates its own instances advances them once a frame through the instance's
// animation update; the frame's step still evaluates them but no longer advances them.
TEST_F(MillFixture, AnInstanceItsFamilyAnimatesIsAdvancedOnlyByItsFamily) {
  ASSERT_TRUE(CheckObjectAnimSet(Record()));
  test::InstanceWorld world;
  Instance& mill = world.Add(1);
  mill.objectData = &resident.facts();
  // The first step creates the player and advances it, so there is something to hand over to the
  // family.
  StepLayeredInstances(1.0f);
  AnimComponent* player = FindLayeredInstance(mill);
  ASSERT_NE(player, nullptr);
  const AnimChannel& channel = player->GetLayer(0)->channels[0];
  const float before = channel.time;

  SetAnimatedByFamily(mill);
  EXPECT_TRUE(IsAnimatedByFamily(mill));
  StepLayeredInstances(1.0f);
  EXPECT_FLOAT_EQ(channel.time, before) << "the frame's step leaves it to its family";
  // The family's update adds the 100 units and the step after it must add none. If both advanced
  // the player, the time would end up 200 past its old value.
  ASSERT_TRUE(AnimateInstance(mill, 1.0f));
  StepLayeredInstances(1.0f);
  EXPECT_FLOAT_EQ(channel.time, before + 100.0f) << "one frame: advanced once";

  Instance& bare = world.Add(2);
  EXPECT_FALSE(AnimateInstance(bare, 1.0f)) << "no graph, no layered player";
  EXPECT_FALSE(IsAnimatedByFamily(bare));
  // The family mark goes with the player, so a player made later for this instance does not
  // inherit it.
  DestroyLayeredInstance(mill);
  EXPECT_FALSE(IsAnimatedByFamily(mill)) << "forgotten with its player";
}

TEST_F(MillFixture, AGraphHostedPlayerRunsOnlyThroughItsNode) {
  ASSERT_TRUE(CheckObjectAnimSet(Record()));
  test::InstanceWorld world;
  Instance& mill = world.Add(1);
  mill.objectData = &resident.facts();
  Instance& bare = world.Add(2);  // no object data: no player
  OldAnimationPlayers& players = HostedLayeredPlayers();
  // Attaching creates the player itself, before any frame step, and fails for an instance without
  // object data and for null.
  ASSERT_TRUE(players.Attach(&mill));
  EXPECT_FALSE(players.Attach(&bare));
  EXPECT_FALSE(players.Attach(nullptr));
  ASSERT_EQ(LayeredInstanceCount(), 1u);
  const AnimChannel& channel = FindLayeredInstance(mill)->GetLayer(0)->channels[0];

  // Three steps would have moved a player that is not hosted to 300. Staying at 0 shows that time
  // comes from the node's Advance alone, which then adds 100 a call.
  for (int frame = 0; frame < 3; ++frame) StepLayeredInstances(1.0f);
  EXPECT_FLOAT_EQ(channel.time, 0.0f) << "the frame's step leaves a hosted player alone";
  players.Advance(&mill, 1.0f);
  players.Advance(&mill, 1.0f);
  EXPECT_FLOAT_EQ(channel.time, 200.0f);

  constexpr uint32_t kAsked = 4;  // one more than the mill's skeleton
  AnimBoneTransform bones[kAsked] = {};
  // Filled with 9 so that the zeros expected below prove Evaluate wrote both outputs.
  Vector4 translation = {9, 9, 9, 9};
  Vector4 rotation = {9, 9, 9, 9};
  ASSERT_TRUE(players.Evaluate(&mill, bones, kAsked, &translation, &rotation));
  EXPECT_FLOAT_EQ(bones[2].translation.x, 3.0f) << "bone 2's x is 2 + key";
  EXPECT_FLOAT_EQ(bones[3].scale.x, 1.0f) << "a bone past the skeleton is neutral";
  EXPECT_FLOAT_EQ(bones[3].translation.x, 0.0f);
  EXPECT_FLOAT_EQ(translation.x, 0.0f) << "the mill's clip moves no root";
  EXPECT_FLOAT_EQ(rotation.w, 0.0f);
  EXPECT_FALSE(players.Evaluate(&bare, bones, kAsked, &translation, &rotation));
}

TEST_F(MillFixture, AHostedPlayersControllersBlendOnAndReleaseThroughItsNode) {
  ASSERT_TRUE(CheckObjectAnimSet(Record()));
  test::InstanceWorld world;
  Instance& mill = world.Add(1);
  mill.objectData = &resident.facts();
  OldAnimationPlayers& players = HostedLayeredPlayers();
  ASSERT_TRUE(players.Attach(&mill));
  AnimLayer* layer = FindLayeredInstance(mill)->GetLayer(0);
  ASSERT_TRUE(AddBoneController(layer, 2, kControllerLocalTranslation));
  constexpr float kTwoFrames = 200.0f;
  // The blend lasts 200 units, two frames at 100 each, which lets the test look at it halfway and
  // again once it has run out.
  BlendBoneControllerValue(layer, 2, kControllerLocalTranslation, {4.0f, 0.0f, 0.0f, 0.0f}, kTwoFrames);
  const BoneController& controller = *FindBoneController(layer, 2, kControllerLocalTranslation);

  AnimBoneTransform bones[3] = {};
  Vector4 translation;
  Vector4 rotation;
  players.Advance(&mill, 1.0f);
  // Each frame is an Advance followed by an Evaluate, and the controller's elapsed time is read
  // after the pair: 100 after the first, half of the blend.
  ASSERT_TRUE(players.Evaluate(&mill, bones, 3, &translation, &rotation));
  EXPECT_FLOAT_EQ(controller.elapsed, 100.0f) << "one frame of the blend";
  players.Advance(&mill, 1.0f);
  players.Evaluate(&mill, bones, 3, &translation, &rotation);
  // A third frame takes the controller past its 200 units. It is then marked finished but keeps
  // its value until it is released.
  players.Advance(&mill, 1.0f);
  players.Evaluate(&mill, bones, 3, &translation, &rotation);
  EXPECT_NE(controller.control & kControllerFinished, 0) << "the blend ran out and holds";

  ReleaseBoneController(layer, 2, kControllerLocalTranslation, 100.0f);
  // The release fades over 100 units, and two frames carry it through. The controller then still
  // exists but is no longer active, so code that looks for a live one has to ask
  // IsBoneControllerActive.
  for (int frame = 0; frame < 2; ++frame) {
    players.Advance(&mill, 1.0f);
    players.Evaluate(&mill, bones, 3, &translation, &rotation);
  }
  EXPECT_TRUE(BoneControllerExists(layer, 2, kControllerLocalTranslation));
  EXPECT_FALSE(IsBoneControllerActive(layer, 2, kControllerLocalTranslation)) << "released into the idle list";
}

TEST_F(MillFixture, ARefusedSetIsCountedAndNeverPlayed) {
  const AnimSetLoadTotals before = GetAnimSetLoadTotals();
  // Written into the fixture's own resident copy, which is built again for each test, so the
  // damage stays here.
  const_cast<AnimSetData*>(AnimSetOf(Record()))->requestCount = 1u << 24;
  EXPECT_FALSE(CheckObjectAnimSet(Record()));
  EXPECT_EQ(GetAnimSetLoadTotals().refused, before.refused + 1);
  EXPECT_EQ(FindObjectAnimSet(kMillId), nullptr);
  test::InstanceWorld world;
  world.Add(1).objectData = &resident.facts();
  // No set was kept for the object, so even an instance with valid object data gets no player.
  StepLayeredInstances(1.0f);
  EXPECT_EQ(LayeredInstanceCount(), 0u);
}

// Kept at namespace scope because the hook that counts is a lambda without captures.
uint32_t g_earlierHookCalls = 0;

TEST_F(MillFixture, TheLoadCheckChainsTheHookBeforeItOnceWhenInstalledTwice) {
  // Setting a hook returns the one it replaces. That is how the test saves the process's hooks
  // here, and how it gets hold of the installed ones when it puts the saved ones back.
  const ObjectLoadHook savedLoad = SetObjectLoadHook([](const ObjectRecord&) { ++g_earlierHookCalls; });
  const ObjectLoadHook savedUnload = SetObjectUnloadHook(nullptr);
  g_earlierHookCalls = 0;
  InstallAnimSetLoadCheck();
  // The second install must not record the check's own hook as the earlier one, or the call would
  // chain into itself. A count of exactly 1 shows that the earlier hook is kept and runs once.
  InstallAnimSetLoadCheck();
  const ObjectLoadHook installed = SetObjectLoadHook(savedLoad);
  const ObjectLoadHook unload = SetObjectUnloadHook(savedUnload);
  SetLayeredInstanceCounter(nullptr);
  // Asserted after the saved hooks are back in place, so a failure that ends the test here cannot
  // leave the check installed for later tests.
  ASSERT_NE(installed, nullptr);
  installed(Record());
  EXPECT_EQ(g_earlierHookCalls, 1u);
  EXPECT_NE(FindObjectAnimSet(kMillId), nullptr);
  ASSERT_NE(unload, nullptr);
  // Unloading drops the accepted set, so a later lookup by this id finds nothing.
  unload(Record());
  EXPECT_EQ(FindObjectAnimSet(kMillId), nullptr);
}

TEST(AnimationSummary, CountsLayeredInstancesThroughTheInstalledCounter) {
  SetLayeredInstanceCounter([]() -> uint32_t { return 3; });
  // EXPECT and not ASSERT, so that the counter is reset below even when this fails. Without a
  // counter the summary reports 0.
  EXPECT_NE(AnimationSummaryText().find("3 layered instance(s)"), std::string::npos);
  SetLayeredInstanceCounter(nullptr);
  EXPECT_NE(AnimationSummaryText().find("0 layered instance(s)"), std::string::npos);
}

}  // namespace
