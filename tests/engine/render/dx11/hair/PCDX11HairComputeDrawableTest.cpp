// The hair compute drawable on the recording device: the simulation programs it dispatches
// (per vertex, per strand, the local iterations, two sub-steps of a long frame, the fast
// motion's repeats, a reset's five more passes), the blocks it uploads, the object that is
// simulated once a millisecond, the frame's object numbering, and nothing at all unless
// "HairQuality" is 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/hair/HairWorldServices.h"
#include "engine/render/dx11/hair/PCDX11HairComputeDrawable.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/hair/HairDeviceTest.h"

namespace zyn {
namespace {

using platform::d3d::ContextOp;

class ScriptedHairWorld final : public HairWorldServices {
 public:
  Vector3 WindAtRoot(const RenderModelInstance* model, const Vector3&) override {
    askedFor = model;
    return wind;
  }
  uint32_t CollisionCapsules(const RenderModelInstance* model, HairCapsule out[kMaxHairCapsules]) override {
    askedFor = model;
    std::copy(capsules.begin(), capsules.end(), out);
    return static_cast<uint32_t>(capsules.size());
  }
  bool IsSceneResetting() override { return sceneReset; }
  bool IsCinematicActive() override { return false; }
  bool CinematicRequestsReset() override { return false; }

  Vector3 wind{0.0f, 0.0f, 0.0f, 0.0f};
  bool sceneReset = false;
  std::vector<HairCapsule> capsules;
  const RenderModelInstance* askedFor = nullptr;
};

/// One dispatch: the simulation program (1-5) and its groups.
struct Pass {
  uint32_t program;
  uint32_t groups;
  bool operator==(const Pass&) const = default;
};

class PCDX11HairComputeDrawableTest : public HairDeviceTest {
 protected:
  static constexpr uint32_t kStrands = 128;

  void SetUp() override {
    HairDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    object_.strandCount = kStrands;
    HairProfile profiles;
    DefaultHairProfiles(profiles.sections);
    for (HairProfileRecord& profile : profiles.sections) profile.timeStepScale = 1.0f;
    profiles.sections[3].constants[1] = 33.0f;  // object 0's gravity
    device_->GetHairData()->SetProfiles(profiles);
    device_->GetHairData()->OnFrameTaken();  // the frames below draw their drawables at once
    world_.SetIdentity();
  }
  /// A frame of `seconds` whose hair drawables are made and drawn at once; the passes they ran.
  std::vector<Pass> Frame(float seconds, int drawables = 1) {
    EXPECT_TRUE(device_->BeginFrame(seconds));
    Context()->ClearLog();
    for (int i = 0; i < drawables; ++i) {
      PCDX11HairComputeDrawable drawable(device_.get(), &object_, world_, i == 0, owner_);
      drawable.Draw(0, nullptr);
      last_ = drawable.GetResult();
      number_ = drawable.GetObjectNumber();
    }
    std::vector<Pass> passes = PassesOf(Context()->GetLog());
    device_->EndFrame();
    device_->WaitForIdle();
    return passes;
  }
  std::vector<Pass> PassesOf(const std::vector<platform::d3d::ContextCall>& log) const {
    std::vector<Pass> passes;
    uint32_t program = 0;
    for (const platform::d3d::ContextCall& call : log) {
      if (call.op == ContextOp::SetShader && call.args[0] == static_cast<uint32_t>(platform::d3d::ShaderStage::Compute)) {
        program = 0;
        for (uint32_t p = 0; p < 5; ++p) {
          if (call.object == BuiltInD3DShader(kHairSimulationLibraries[p], 0)) program = p + 1;
        }
      }
      if (call.op == ContextOp::Dispatch) passes.push_back({program, call.args[0]});
    }
    return passes;
  }
  HairSimulationBlock UploadedBlock() const {
    HairSimulationBlock block;
    std::memcpy(&block, device_->GetHairData()->GetSimulationBuffer()->GetSubresource(0)->bytes.data(), sizeof(block));
    return block;
  }
  static std::vector<Pass> Normal() { return {{1, 32}, {2, 2}, {2, 2}, {2, 2}, {3, 32}, {4, 2}, {5, 32}}; }

  PCDX11HairObject object_;
  Matrix world_;
  /// Stands for the model instance that draws the hair; only the world's answers see it.
  const RenderModelInstance* owner_ = nullptr;
  HairSimulationResult last_{};
  uint32_t number_ = 0;
};

TEST_F(PCDX11HairComputeDrawableTest, AStillObjectRunsTheFiveProgramsWithItsLocalIterations) {
  ASSERT_EQ(Frame(1.0f / 30.0f), Normal());
  EXPECT_EQ(object_.localIterations, 3u);
  const HairSimulationBlock block = UploadedBlock();
  EXPECT_EQ(block.strandCount, kStrands);
  EXPECT_FLOAT_EQ(block.gravityMagnitude, 33.0f);  // object 0 takes profile 3
  EXPECT_EQ(number_, 0u);
  EXPECT_EQ(Context()->GetCallCount(ContextOp::SetUnorderedAccess) > 0, true);
}

TEST_F(PCDX11HairComputeDrawableTest, ALongFrameRunsEverythingTwice) {
  std::vector<Pass> twice = Normal();
  const std::vector<Pass> once = Normal();
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(Frame(0.05f), twice);
  EXPECT_FLOAT_EQ(UploadedBlock().timeStep, 0.025f);
}

TEST_F(PCDX11HairComputeDrawableTest, AnObjectIsSimulatedOnceAMillisecondAndCountedByTheFirstFlag) {
  // Two drawables of the same object in one frame: the second finds it simulated.
  const std::vector<Pass> passes = Frame(1.0f / 30.0f, 2);
  EXPECT_EQ(passes, Normal());
  EXPECT_EQ(number_, 1u);
  EXPECT_EQ(device_->GetHairData()->GetCounts().simulations, 1u);
  EXPECT_FLOAT_EQ(UploadedBlock().gravityMagnitude, 100.0f);  // object 1 takes profile 1
}

TEST_F(PCDX11HairComputeDrawableTest, FastMotionRepeatsTheLocalProgramWithOneMoreGroup) {
  Frame(1.0f / 30.0f);  // settle the counts
  world_.m[3][0] = 100.0f;  // 3000 units a second
  const std::vector<Pass> passes = Frame(1.0f / 30.0f);
  EXPECT_TRUE(last_.fastMotion);
  EXPECT_EQ(last_.resetWeight, 1.0f);  // the jump counts as a teleport too
  std::vector<Pass> expected = {{1, 32}, {3, 32}, {4, 2}};
  for (int i = 0; i < 3 * object_.localIterations; ++i) expected.push_back({2, 3});
  expected.push_back({5, 32});
  EXPECT_EQ(passes, expected);
  EXPECT_EQ(UploadedBlock().collision, 0);
}

TEST_F(PCDX11HairComputeDrawableTest, AResetRunsFiveStiffPassesMore) {
  ScriptedHairWorld world;
  world.sceneReset = true;
  ScopedService<HairWorldServices> use(HairWorldServicesSlot(), world);
  const std::vector<Pass> passes = Frame(1.0f / 30.0f);
  ASSERT_EQ(passes.size(), 7u + 5u * 7u);
  EXPECT_EQ(std::vector<Pass>(passes.begin(), passes.begin() + 7), Normal());
  EXPECT_EQ(std::vector<Pass>(passes.end() - 7, passes.end()), Normal());
  const HairSimulationBlock block = UploadedBlock();
  EXPECT_EQ(block.localStiffness, 1.0f);
  EXPECT_EQ(block.globalStiffness, 1.0f);
  EXPECT_EQ(block.globalEffectiveRange, 1.0f);
  EXPECT_EQ(block.collisionDampen, 1.0f);
}

TEST_F(PCDX11HairComputeDrawableTest, TheWindAtTheRootReachesTheBlock) {
  ScriptedHairWorld world;
  world.wind = Vector3{0.0f, 0.0f, 0.0f, 0.0f};
  ScopedService<HairWorldServices> use(HairWorldServicesSlot(), world);
  Frame(1.0f / 30.0f);
  EXPECT_EQ(UploadedBlock().wind[0][0], 0.0f);  // wind off
  HairProfile profiles;
  DefaultHairProfiles(profiles.sections);
  for (HairProfileRecord& profile : profiles.sections) profile.windScale = profile.timeStepScale = 1.0f;
  device_->GetHairData()->SetProfiles(profiles);
  device_->GetHairData()->OnFrameTaken();
  world.wind = Vector3{1.0f, 0.0f, 0.0f, 0.0f};
  Frame(1.0f / 30.0f);
  EXPECT_GT(UploadedBlock().wind[0][0], 0.0f);
}

TEST_F(PCDX11HairComputeDrawableTest, TheOwnersCapsulesAreRebuiltEveryFrameOverAZeroedArea) {
  ScriptedHairWorld world;
  world.capsules = {{{1.0f, 2.0f, 3.0f, 4.0f}, {5.0f, 6.0f, 7.0f, 16.0f}}, {{8.0f, 0.0f, 0.0f, 2.0f}, {9.0f, 0.0f, 0.0f, 4.0f}}};
  ScopedService<HairWorldServices> use(HairWorldServicesSlot(), world);
  const int marker = 0;
  owner_ = reinterpret_cast<const RenderModelInstance*>(&marker);
  Frame(1.0f / 30.0f);
  EXPECT_EQ(world.askedFor, owner_);
  HairSimulationBlock block = UploadedBlock();
  ASSERT_EQ(block.capsuleCount, 2u);
  EXPECT_EQ(block.collision, 1);
  EXPECT_EQ(block.capsules[0].a[2], 3.0f);
  EXPECT_EQ(block.capsules[0].b[3], 16.0f);
  EXPECT_EQ(block.capsules[1].b[0], 9.0f);

  // One capsule fewer: the one that went is zero in the object, not left over.
  world.capsules.pop_back();
  Frame(1.0f / 30.0f);
  EXPECT_EQ(object_.capsuleCount, 1u);
  EXPECT_EQ(UploadedBlock().capsuleCount, 1u);
  EXPECT_EQ(object_.capsules[1].a[0], 0.0f);
  EXPECT_EQ(object_.capsules[1].b[3], 0.0f);
  world.capsules.clear();
  Frame(1.0f / 30.0f);
  EXPECT_EQ(UploadedBlock().capsuleCount, 0u);
  EXPECT_EQ(object_.capsules[0].b[3], 0.0f);
}

TEST_F(PCDX11HairComputeDrawableTest, AnyOtherHairQualityDrawsNothingAndReleasesTheSharedObjects) {
  Frame(1.0f / 30.0f);
  ASSERT_TRUE(device_->GetHairData()->HairDataReady());
  manager_->GetSettings()->hairQuality = 2;
  EXPECT_TRUE(Frame(1.0f / 30.0f).empty());
  EXPECT_FALSE(device_->GetHairData()->HairDataReady());
}

}  // namespace
}  // namespace zyn
