#include "engine/anim/ik/IKComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tools/packer/IKSetupWriter.h"

namespace {

constexpr uint32_t kSkeletonBones = 5;

// Root, pelvis, and a leg (hip 2, knee 3, ankle 4) hanging from it; a second chain on knee and
// ankle shares the knee and excludes the leg.
struct IKFixture : ::testing::Test {
  jobtest::ScopedJobSystem system{1, "0"};
  zyn::JobChain chain;
  std::vector<zyn::SkeletonSegment> bones = std::vector<zyn::SkeletonSegment>(kSkeletonBones);
  std::vector<zyn::Matrix> matrices = std::vector<zyn::Matrix>(kSkeletonBones);
  uint8_t* setupMemory = nullptr;
  uint32_t setupBytes = 0;

  IKFixture() {
    const float heights[kSkeletonBones] = {3, 3, 3, 2, 1};
    for (uint32_t b = 0; b < kSkeletonBones; ++b) {
      bones[b] = {};
      bones[b].parent = static_cast<int32_t>(b) - 1;
      matrices[b].BuildTranslation({b >= 2 ? 0.2f : 0.0f, heights[b], 0.0f, 0.0f});
    }
  }
  ~IKFixture() override {
    if (setupMemory != nullptr) zyn::GameHeap().Free(setupMemory);
  }
  std::unique_ptr<zyn::IKComponent> Make(packer::IKSetupWriter writer = TwoChains()) {
    const packer::WrittenIKSetup written = writer.Write();
    setupBytes = static_cast<uint32_t>(written.bytes.size());
    if (setupMemory != nullptr) zyn::GameHeap().Free(setupMemory);
    setupMemory = static_cast<uint8_t*>(zyn::GameHeap().Alloc(setupBytes, zyn::kMemMisc));
    memcpy(setupMemory, written.bytes.data(), setupBytes);
    packer::PlaceIKSetup(setupMemory, written.pointers, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(setupMemory)));
    return zyn::IKComponent::Create(reinterpret_cast<const zyn::IKSetupData*>(setupMemory), setupBytes, bones.data(),
                                    kSkeletonBones, matrices.data());
  }
  static packer::IKSetupWriter TwoChains() {
    packer::IKSetupWriter setup = packer::IKSetupWriter::Leg(2);
    packer::IKChainSource knee;
    knee.id = 2;
    knee.joints = {{3}, {4}};
    setup.chains.push_back(knee);
    setup.boneGroups = {{3, {0, 1}}};
    setup.exclusionGroups = {{0, 1}};
    setup.speedLimitSet = -1;
    return setup;
  }
  // One frame: prepare, solve on the chain, wait, write back.
  bool Frame(zyn::IKComponent& ik, float dt = 1.0f) {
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
  ASSERT_TRUE(ik->SwitchChainOn(0, 0.0f, 2));
  bool in, out;
  float weight;
  EXPECT_TRUE(ik->GetChainBlend(0, &in, &out, &weight));
  EXPECT_EQ(weight, 1.0f);
  ik->SwitchChainOffNow(0);
  ASSERT_TRUE(ik->SwitchChainOn(0, 4.0f, 2));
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
  ASSERT_TRUE(ik->SwitchChainOnNow(0));
  EXPECT_FALSE(ik->IsChainOn(1)) << "switched off by the chain before it";
}

TEST_F(IKFixture, UseCountsKeepAChainOnAndStopAtZero) {
  auto ik = Make();
  ASSERT_TRUE(ik->AcquireChain(0, 0.0f, 0));
  ASSERT_TRUE(ik->AcquireChain(0, 0.0f, 0));
  ik->ReleaseChain(0, 2.0f, 0);
  EXPECT_TRUE(ik->IsChainOn(0));
  ik->ReleaseChain(0, 2.0f, 0);
  bool in, out;
  float weight;
  ik->GetChainBlend(0, &in, &out, &weight);
  EXPECT_TRUE(out) << "the last release blends it out";
  ik->SwitchChainOffNow(0);
  ik->ReleaseChain(0, 0.0f, 0);
  EXPECT_EQ(ik->Data().chains[0].useCount, 0) << "a release too many does not wrap";
  ASSERT_TRUE(ik->AcquireChain(0, 0.0f, 0));
  ik->ReleaseChain(0, 0.0f, 0);
  EXPECT_FALSE(ik->IsChainOn(0));
}

TEST_F(IKFixture, EndBonesMoveOnlyToJointsOfTheChain) {
  auto ik = Make();
  EXPECT_FALSE(ik->SetChainEndBone(0, 1));
  EXPECT_EQ(ik->GetChainEndBone(0), 4);
  EXPECT_TRUE(ik->SetChainEndBone(0, 3));
  EXPECT_EQ(ik->Data().chains[0].endJoint, 1);
}

TEST_F(IKFixture, WriteBackSkipsExactlyOneFrameAfterEnableNextFrameAndDropsScale) {
  auto ik = Make();
  matrices[3].ScaleRows(2.0f, 2.0f, 2.0f);
  ASSERT_TRUE(ik->SwitchChainOnNow(0));
  ik->SetChainTarget(0, {1, {0.6f, 1.4f, 0.3f, 0.0f}, 0, {}}, matrices[0]);
  ik->EnableWriteBackNextFrame();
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
  EXPECT_DEATH(
      {
        ik->Prepare(matrices.data(), 1.0f);
        ik->Submit(&chain);
        ik->SwitchChainOffNow(0);
      },
      "between the IK jobs' submit and wait");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
