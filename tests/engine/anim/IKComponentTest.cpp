/*
 * Takes IK components through a frame's steps of prepare, submit, wait and write-back: first a
 * single component, then the array that serves many owners, then the runtime's hooks. The fixtures
 * supply a written set-up, a five-bone skeleton and its matrices, which the solve reads and the
 * write-back changes in place. Chains may be switched and targets set before the submit or after
 * the wait, but not between them. The array reaches its owners' matrices through a service that a
 * fake fills here. The last test leaves IK and compares poses built inline with poses built by
 * jobs.
 */
#include "engine/anim/ik/IKComponent.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationRuntime.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/ik/IKComponentArray.h"
#include "engine/anim/ik/IKInstanceParts.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tools/packer/anim/IKSetupWriter.h"

namespace {

constexpr uint32_t kSkeletonBones = 5;

// Root, pelvis, and a leg (hip 2, knee 3, ankle 4) hanging from it; a second chain on knee and
// ankle shares the knee and excludes the leg.
struct IKFixture : ::testing::Test {
  // Declared before the chain so that it is constructed first and destroyed last; the chain's jobs
  // run on it.
  jobtest::ScopedJobSystem system{1, "0"};
  zyn::JobChain chain;
  std::vector<zyn::SkeletonSegment> bones = std::vector<zyn::SkeletonSegment>(kSkeletonBones);
  std::vector<zyn::Matrix> matrices = std::vector<zyn::Matrix>(kSkeletonBones);
  uint8_t* setupMemory = nullptr;
  uint32_t setupBytes = 0;

  IKFixture() {
    // Hip, knee and ankle stand at heights 3, 2 and 1, so the leg is two bones of length 1 and
    // reaches 2 units from the hip.
    const float heights[kSkeletonBones] = {3, 3, 3, 2, 1};
    for (uint32_t b = 0; b < kSkeletonBones; ++b) {
      bones[b] = {};
      // Every bone hangs from the one before it, and bone 0 gets -1, which makes it the root.
      bones[b].parent = static_cast<int32_t>(b) - 1;
      matrices[b].BuildTranslation({b >= 2 ? 0.2f : 0.0f, heights[b], 0.0f, 0.0f});
    }
  }
  ~IKFixture() override {
    if (setupMemory != nullptr) zyn::GameHeap().Free(setupMemory);
  }
  // The written set-up placed in engine heap memory, as the object data holds it.
  const zyn::IKSetupData* Place(packer::IKSetupWriter writer = TwoChains()) {
    const packer::WrittenIKSetup written = writer.Write();
    setupBytes = static_cast<uint32_t>(written.bytes.size());
    // Placing a second set-up frees the first, so a pointer returned by an earlier call is dead
    // from here on.
    if (setupMemory != nullptr) zyn::GameHeap().Free(setupMemory);
    setupMemory = static_cast<uint8_t*>(zyn::GameHeap().Alloc(setupBytes, zyn::kMemMisc));
    memcpy(setupMemory, written.bytes.data(), setupBytes);
    // Has to follow the copy, since it fixes up the pointers inside the block for the address the
    // block now has. The address is passed as 32 bits, so the block must lie in low memory.
    packer::PlaceIKSetup(setupMemory, written.pointers, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(setupMemory)));
    return reinterpret_cast<const zyn::IKSetupData*>(setupMemory);
  }
  // Gives null when the set-up is refused, for example when a chain begins at a bone without a
  // parent. The component works over the fixture's own bones and matrices.
  std::unique_ptr<zyn::IKComponent> Make(packer::IKSetupWriter writer = TwoChains()) {
    const zyn::IKSetupData* setup = Place(std::move(writer));
    return zyn::IKComponent::Create(setup, setupBytes, bones.data(), kSkeletonBones, matrices.data());
  }
  static packer::IKSetupWriter TwoChains() {
    packer::IKSetupWriter setup = packer::IKSetupWriter::Leg(2);
    // This chain has id 2 but is pushed second, so its index is 1. Most chain calls in these tests
    // take the index; FindChain turns an id into one.
    packer::IKChainSource knee;
    knee.id = 2;
    knee.joints = {{3}, {4}};
    setup.chains.push_back(knee);
    setup.boneGroups = {{3, {0, 1}}};
    // The order inside a group is its priority: chain 0, the leg, is listed first and wins over
    // chain 1.
    setup.exclusionGroups = {{0, 1}};
    setup.speedLimitSet = -1;
    return setup;
  }
  // One frame: prepare, solve on the chain, wait, write back.
  bool Frame(zyn::IKComponent& ik, float dt = 1.0f) {
    // Prepare returns false when there is nothing to solve, and then no job is submitted. The
    // remaining steps run either way, with Solved after the wait because the jobs must be finished
    // by then.
    if (ik.Prepare(matrices.data(), dt)) ik.Submit(&chain);
    chain.WaitAll();
    ik.Solved();
    return ik.WriteBack(matrices.data());
  }
};

TEST_F(IKFixture, SetUpFindsChainsAndRefusesAChainAtARootBone) {
  auto ik = Make();
  ASSERT_NE(ik, nullptr);
  EXPECT_EQ(ik->FindChain(2), 1);
  EXPECT_EQ(ik->FindChain(9), -1);
  EXPECT_EQ(ik->GetChainEndBone(0), 4);
  EXPECT_EQ(ik->Data().chains[0].lastBone, 4);
  EXPECT_FALSE(ik->IsChainOn(0)) << "chains start off";
  // Bone 2 is the leg's first joint, so the set-up that was accepted above is now refused.
  bones[2].parent = -1;
  EXPECT_EQ(Make(), nullptr);
}

TEST_F(IKFixture, AComponentWithEveryChainOffIsNotSubmittedAndWritesNothing) {
  auto ik = Make();
  EXPECT_FALSE(ik->Prepare(matrices.data(), 1.0f));
  EXPECT_FALSE(Frame(*ik));
  for (int32_t b = 0; b < 5; ++b) EXPECT_EQ(ik->Data().dirty[b], 0) << b;
}

TEST_F(IKFixture, SwitchingOnBlendsByRateTimesTimeStep) {
  auto ik = Make();
  // A blend value of 0 brings the chain to full weight at once, without a frame in between.
  ASSERT_TRUE(ik->SwitchChainOn(0, 0.0f, 2));
  bool in, out;
  float weight;
  EXPECT_TRUE(ik->GetChainBlend(0, &in, &out, &weight));
  EXPECT_EQ(weight, 1.0f);
  // Puts the weight back to zero, so that the blend below climbs from the bottom.
  ik->SwitchChainOffNow(0);
  ASSERT_TRUE(ik->SwitchChainOn(0, 4.0f, 2));
  // With 4.0 passed and a time step of 1.0, each frame adds 1.0 / 4.0 = 0.25, and full weight
  // comes in the fourth frame.
  for (float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
    Frame(*ik);
    ik->GetChainBlend(0, &in, &out, &weight);
    EXPECT_FLOAT_EQ(weight, expected);
  }
  EXPECT_FALSE(in) << "steady at full weight";
}

TEST_F(IKFixture, ExclusionGroupsGiveTheFirstListedChainPriority) {
  auto ik = Make();
  ASSERT_TRUE(ik->SwitchChainOnNow(0));
  EXPECT_FALSE(ik->SwitchChainOnNow(1)) << "listed after an active chain";
  ik->SwitchChainOffNow(0);
  ASSERT_TRUE(ik->SwitchChainOnNow(1));
  // The same pair in the other order: chain 1 is already on, yet chain 0 is let in and pushes it
  // out.
  ASSERT_TRUE(ik->SwitchChainOnNow(0));
  EXPECT_FALSE(ik->IsChainOn(1)) << "switched off by the chain before it";
}

TEST_F(IKFixture, UseCountsKeepAChainOnAndStopAtZero) {
  auto ik = Make();
  ASSERT_TRUE(ik->AcquireChain(0, 0.0f, 0));
  ASSERT_TRUE(ik->AcquireChain(0, 0.0f, 0));
  // Two users took the chain, so this release leaves a count of one and the chain stays on; the
  // blend-out value passed here has no effect yet.
  ik->ReleaseChain(0, 2.0f, 0);
  EXPECT_TRUE(ik->IsChainOn(0));
  ik->ReleaseChain(0, 2.0f, 0);
  bool in, out;
  float weight;
  ik->GetChainBlend(0, &in, &out, &weight);
  EXPECT_TRUE(out) << "the last release blends it out";
  ik->SwitchChainOffNow(0);
  // The count is already zero here. Had it wrapped to a huge value, the acquire and release that
  // follow would leave the chain on.
  ik->ReleaseChain(0, 0.0f, 0);
  EXPECT_EQ(ik->Data().chains[0].useCount, 0) << "a release too many does not wrap";
  ASSERT_TRUE(ik->AcquireChain(0, 0.0f, 0));
  ik->ReleaseChain(0, 0.0f, 0);
  EXPECT_FALSE(ik->IsChainOn(0));
}

TEST_F(IKFixture, EndBonesMoveOnlyToJointsOfTheChain) {
  auto ik = Make();
  // Bone 1 is the pelvis, outside the leg's joints 2, 3 and 4, so the call fails and the old end
  // bone stays.
  EXPECT_FALSE(ik->SetChainEndBone(0, 1));
  EXPECT_EQ(ik->GetChainEndBone(0), 4);
  EXPECT_TRUE(ik->SetChainEndBone(0, 3));
  // The end is stored as a position within the chain: bones 2, 3 and 4 are joints 0, 1 and 2.
  EXPECT_EQ(ik->Data().chains[0].endJoint, 1);
}

TEST_F(IKFixture, WriteBackSkipsExactlyOneFrameAfterEnableNextFrameAndDropsScale) {
  auto ik = Make();
  // Doubles the knee's rows, so a row length of 1 after the write-back shows that the scale was
  // dropped.
  matrices[3].ScaleRows(2.0f, 2.0f, 2.0f);
  ASSERT_TRUE(ik->SwitchChainOnNow(0));
  // The target is about 1.68 from the hip at (0.2, 3, 0), within the leg's reach of 2, so the
  // ankle can get near it.
  ik->SetChainTarget(0, {1, {0.6f, 1.4f, 0.3f, 0.0f}, 0, {}}, matrices[0]);
  ik->EnableWriteBackNextFrame();
  // The first frame is solved but writes nothing, and the second writes without another call.
  // Further down, DisableWriteBack holds for both frames until EnableWriteBack ends it.
  EXPECT_FALSE(Frame(*ik));
  EXPECT_TRUE(Frame(*ik));
  EXPECT_NEAR(std::sqrt(matrices[3].m[0][0] * matrices[3].m[0][0] + matrices[3].m[0][1] * matrices[3].m[0][1] +
                        matrices[3].m[0][2] * matrices[3].m[0][2]),
              1.0f, 1e-3f);
  EXPECT_LT(zyn::Distance({matrices[4].m[3][0], matrices[4].m[3][1], matrices[4].m[3][2], 0.0f}, {0.6f, 1.4f, 0.3f, 0.0f}),
            0.3f)
      << "the ankle moved toward its target";
  ik->DisableWriteBack();
  EXPECT_FALSE(Frame(*ik));
  EXPECT_FALSE(Frame(*ik));
  ik->EnableWriteBack();
  EXPECT_TRUE(Frame(*ik));
}

TEST_F(IKFixture, AChainOperationBetweenSubmitAndWaitIsFatal) {
  auto ik = Make();
  ASSERT_TRUE(ik->SwitchChainOnNow(0));
  // Earlier tests may have left job workers' threads behind in this process: re-run the child.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in a child process. In this one nothing is prepared or submitted, so the
  // fixture can be torn down as usual.
  EXPECT_DEATH(
      {
        ik->Prepare(matrices.data(), 1.0f);
        ik->Submit(&chain);
        ik->SwitchChainOffNow(0);
      },
      "between the IK jobs' submit and wait");
  GTEST_FLAG_SET(death_test_style, style);
}

// The instances the array serves: each owner's matrices, bones other chains follow, and what
// the write-back told them.
struct FakeInstances final : zyn::IKInstanceParts {
  // Keyed by slot alone: the fake ignores the rest of the handle, and telling stale handles apart
  // is left to the array.
  std::map<uint32_t, zyn::Matrix*> matrices;        // by slot
  std::map<std::pair<uint32_t, int32_t>, zyn::Matrix> worldBones;
  std::map<std::pair<uint32_t, int32_t>, zyn::Matrix> transformBones;
  std::vector<uint32_t> refreshed;
  std::vector<uint32_t> childrenUpdated;

  zyn::Matrix* BoneMatrices(zyn::InstanceHandle owner) override {
    auto found = matrices.find(owner.slotIndex);
    return found == matrices.end() ? nullptr : found->second;
  }
  // Copies the matrix out and reports success; out is left untouched when the bone is not in the
  // map. TransformBoneMatrix hands back a pointer into its map instead, with null for a missing
  // bone.
  bool BoneWorldMatrix(zyn::InstanceHandle target, int32_t bone, zyn::Matrix* out) override {
    auto found = worldBones.find({target.slotIndex, bone});
    if (found == worldBones.end()) return false;
    *out = found->second;
    return true;
  }
  const zyn::Matrix* TransformBoneMatrix(zyn::InstanceHandle target, int32_t bone) override {
    auto found = transformBones.find({target.slotIndex, bone});
    return found == transformBones.end() ? nullptr : &found->second;
  }
  void RefreshDrawable(zyn::InstanceHandle owner) override { refreshed.push_back(owner.slotIndex); }
  void UpdateAttachedChildren(zyn::InstanceHandle owner) override { childrenUpdated.push_back(owner.slotIndex); }
};

// The order of the members matters: the fake must exist before the service slot refers to it, and
// it is destroyed only after the array and the slot's scope have ended.
struct IKArrayFixture : IKFixture {
  FakeInstances instances;
  zyn::ScopedService<zyn::IKInstanceParts> use{zyn::IKInstancePartsSlot(), instances};
  zyn::IKComponentArray array;
  const zyn::IKSetupData* setup = Place();

  zyn::IKComponent* Add(zyn::InstanceHandle owner) {
    // Every owner starts with the fixture's one matrix array. A test that solves several
    // components at once has to give the others an array of their own.
    instances.matrices[owner.slotIndex] = matrices.data();
    return array.Create(owner, setup, setupBytes, bones.data(), kSkeletonBones, matrices.data());
  }
  // Hides the single-component Frame of the base and returns how many components were written
  // back.
  uint32_t Frame() {
    array.Submit(1.0f);
    array.Wait();
    return array.WriteBack();
  }
};

TEST_F(IKArrayFixture, HoldsFiftyFoundByTheirOwnersHandles) {
  // Each handle pairs a slot with slot + 100, so slot 7 is {7, 107}, and {7, 999} names the same
  // slot with a value that no longer matches.
  for (uint32_t slot = 1; slot <= zyn::IKComponentArray::kCapacity; ++slot) ASSERT_NE(Add({slot, slot + 100}), nullptr);
  EXPECT_EQ(Add({60, 160}), nullptr) << "a 51st gets none";
  EXPECT_EQ(array.Find({7, 107}), Add({7, 107})) << "an owner keeps the one it has";
  EXPECT_EQ(array.Find({7, 999}), nullptr) << "a stale handle finds nothing";
  array.Remove({7, 107});
  EXPECT_EQ(array.Find({7, 107}), nullptr);
  EXPECT_NE(Add({60, 160}), nullptr) << "a freed element is taken again";
  EXPECT_EQ(array.Count(), zyn::IKComponentArray::kCapacity);
  bones[2].parent = -1;
  EXPECT_EQ(array.Create({61, 161}, setup, setupBytes, bones.data(), kSkeletonBones, matrices.data()), nullptr)
      << "a refused set-up gives no component";
  array.Clear();
  EXPECT_EQ(array.Count(), 0u);
}

TEST_F(IKArrayFixture, SolvesOnlyComponentsWithAChainOnAndWritesBackInCreationOrder) {
  // A second copy of the same pose, so that the two solved components do not write into the same
  // matrices.
  std::vector<zyn::Matrix> second = matrices;
  // Slots 9, 4 and 6 are created in that order, so the lists below can tell creation order from
  // slot order.
  zyn::IKComponent* a = Add({9, 1});
  zyn::IKComponent* b = Add({4, 2});
  instances.matrices[4] = second.data();
  zyn::IKComponent* idle = Add({6, 3});
  ASSERT_TRUE(a != nullptr && b != nullptr && idle != nullptr);
  for (zyn::IKComponent* ik : {a, b}) {
    ASSERT_TRUE(ik->SwitchChainOnNow(0));
    ik->SetChainTarget(0, {1, {0.6f, 1.4f, 0.3f, 0.0f}, 0, {}}, matrices[0]);
  }
  b->EnableWriteBackNextFrame();
  EXPECT_EQ(array.Submit(1.0f), 2u) << "the component with every chain off is not submitted";
  array.Wait();
  EXPECT_EQ(array.WriteBack(), 1u);
  // Slot 6 had nothing to solve but is refreshed all the same, while slot 4, whose write-back is
  // skipped this frame, is not. Attached children are updated just for slot 9, the one whose bones
  // were written.
  EXPECT_EQ(instances.refreshed, (std::vector<uint32_t>{9, 6})) << "the skipped write-back refreshes nothing";
  EXPECT_EQ(instances.childrenUpdated, (std::vector<uint32_t>{9}));
  instances.refreshed.clear();
  EXPECT_EQ(Frame(), 2u);
  EXPECT_EQ(instances.refreshed, (std::vector<uint32_t>{9, 4, 6}));
  for (const std::vector<zyn::Matrix>* pose : {&matrices, &second}) {
    const zyn::Matrix& ankle = (*pose)[4];
    EXPECT_LT(zyn::Distance({ankle.m[3][0], ankle.m[3][1], ankle.m[3][2], 0.0f}, {0.6f, 1.4f, 0.3f, 0.0f}), 0.3f);
  }
  array.Remove({9, 1});
  EXPECT_EQ(Frame(), 1u);
}

TEST_F(IKArrayFixture, TargetsFollowOtherInstancesBonesWhileTheyResolve) {
  zyn::IKComponent* ik = Add({3, 30});
  ASSERT_TRUE(ik->SwitchChainOnNow(0));
  zyn::Matrix hand;
  hand.BuildTranslation({0.5f, 1.5f, 0.25f, 0.0f});
  zyn::Matrix grip;
  grip.BuildTranslation({-0.5f, 1.0f, 0.0f, 0.0f});
  // Bone 12 can be found only as a world bone and bone 5 only as a transform matrix, so a lookup
  // through the wrong one of the two finds nothing.
  instances.worldBones[{8, 12}] = hand;
  instances.transformBones[{8, 5}] = grip;
  struct Case {
    uint32_t positionKind, orientationKind;
    int32_t bone;
    zyn::Vector3 expected;
    uint32_t goalMode;
  };
  const zyn::Vector3 start = {0.1f, 0.2f, 0.3f, 0.0f};
  const Case cases[] = {
      {4, 3, 12, {0.5f, 1.5f, 0.25f, 0.0f}, 1},  // a bone of another instance, its matrix as the goal
      {5, 5, 5, {-0.5f, 1.0f, 0.0f, 0.0f}, 1},   // a transform matrix
      {4, 0, 13, start, 0},                      // a bone that does not resolve: the target stays
      {4, 3, -1, start, 0},                      // a negative bone: the target stays
  };
  for (const Case& c : cases) {
    // Every case begins from the same fixed target. An unresolved bone is then recognised by start
    // still being there, and a result from the case before cannot pass for this one's.
    ik->SetChainTarget(0, {1, start, 0, {}}, matrices[0]);
    zyn::IKTarget target = {c.positionKind, {}, c.orientationKind, {}};
    target.bone = c.bone;
    target.instance = {8, 80};
    ik->SetChainTarget(0, target, matrices[0]);
    array.Submit(1.0f);
    array.Wait();
    const zyn::IKChain& chain = ik->Data().chains[0];
    EXPECT_EQ(chain.targetPosition.x, c.expected.x) << c.positionKind << " bone " << c.bone;
    EXPECT_EQ(chain.targetPosition.y, c.expected.y) << c.positionKind << " bone " << c.bone;
    EXPECT_EQ(chain.goalMode, c.goalMode) << c.positionKind << " bone " << c.bone;
    // When the matrix itself is the goal, its translation has to agree with the target position,
    // 0.5 along x in the first case.
    if (c.goalMode == 1) {
      EXPECT_EQ(chain.goal.m[3][0], c.expected.x);
    }
  }
}

TEST_F(IKArrayFixture, TheRuntimeSolvesOnTheFramesHooksOnceAFrame) {
  zyn::AnimationRuntime runtime;
  runtime.SetUp();
  instances.matrices[5] = matrices.data();
  // The runtime owns an array apart from the fixture's, but both ask the same service for the
  // matrices of slot 5.
  zyn::IKComponent* ik = runtime.IKComponents()->Create({5, 50}, setup, setupBytes, bones.data(), kSkeletonBones,
                                                         matrices.data());
  ASSERT_NE(ik, nullptr);
  ASSERT_TRUE(ik->SwitchChainOnNow(0));
  ik->SetChainTarget(0, {1, {0.6f, 1.4f, 0.3f, 0.0f}, 0, {}}, matrices[0]);
  zyn::AnimatedComponents().Construct("AnimatedComponentArray");
  // Given the same owner as the IK component, so that the write-back has an animated component
  // whose serial it can raise.
  zyn::AnimatedComponent* animated =
      zyn::AnimatedComponents().Add(5, 50, nullptr, zyn::Skeleton(bones.data(), kSkeletonBones), nullptr);
  ASSERT_NE(animated, nullptr);
  const uint32_t serial = animated->UpdateSerial();

  runtime.FirstLateStep();
  runtime.SecondLateStep();
  EXPECT_EQ(runtime.GetTotals().frames, 0u) << "nothing was queued: the late steps wait for the frame";
  // This step is what makes a frame pending. The first late pair after it uses the frame up, so
  // the second pair leaves the totals at 1.
  runtime.EndOfUpdateStep();
  runtime.FirstLateStep();
  runtime.SecondLateStep();
  runtime.FirstLateStep();  // a streaming-only frame runs the late steps twice
  runtime.SecondLateStep();
  EXPECT_EQ(runtime.GetTotals().frames, 1u);
  EXPECT_EQ(runtime.GetTotals().ikSolved, 1u);
  EXPECT_EQ(runtime.GetTotals().ikWritten, 1u);
  EXPECT_EQ(animated->UpdateSerial(), serial + 1u) << "one raise a frame";
  EXPECT_EQ(instances.childrenUpdated, (std::vector<uint32_t>{5}));
  runtime.Reset();
  EXPECT_EQ(runtime.IKComponents()->Count(), 0u);
  // The animated array is shared by the whole process, so it is emptied here before the local
  // bones go out of scope.
  zyn::AnimatedComponents().RemoveAll();
}

TEST(AnimatedComponentJobs, PosesBuiltOnTheWorkersEqualPosesBuiltInline) {
  // A chain of 40 bones, each a unit above its parent: more than the inline limit.
  constexpr uint32_t kBones = 40;
  // Runs once without workers and once with two, as the result must not depend on which thread
  // builds a bone.
  for (uint32_t workers : {0u, 2u}) {
    jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers), workers == 0 ? "0" : nullptr);
    zyn::AnimFrameJobs jobs(64 * 1024);
    std::vector<zyn::SkeletonSegment> bones(kBones);
    for (uint32_t b = 0; b < kBones; ++b) {
      bones[b] = {};
      bones[b].parent = static_cast<int32_t>(b) - 1;
      bones[b].pivot[1] = 1.0f;
      // The sideways offset grows with the index, 0.39 for the last bone, so no two bones share a
      // local matrix and a mix-up would show.
      bones[b].pivot[0] = 0.01f * static_cast<float>(b);
    }
    zyn::AnimatedComponent animated(nullptr, zyn::Skeleton(bones.data(), kBones), nullptr);
    // One slot more than there are bones, as slot 0 holds the matrix that the whole pose starts
    // from.
    std::vector<zyn::Matrix> inlineMatrices(kBones + 1), jobMatrices(kBones + 1);
    inlineMatrices[0].BuildTranslation({0.0f, 0.0f, 0.0f, 0.0f});
    jobMatrices[0] = inlineMatrices[0];
    animated.BuildPose(inlineMatrices.data());
    animated.BuildPose(jobMatrices.data(), &jobs);
    // The matrices may still be in the making until the wait returns, so the comparison has to
    // come after it.
    jobs.WaitAll();
    // Compared byte by byte with no tolerance: both ways must give identical floats, not merely
    // close ones.
    EXPECT_EQ(memcmp(inlineMatrices.data(), jobMatrices.data(), sizeof(zyn::Matrix) * (kBones + 1)), 0)
        << workers << " workers";
  }
}

}  // namespace
