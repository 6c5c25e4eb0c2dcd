// The per-pass material state on the recording device: the opacity constant is uploaded only
// when it changes, the depth bias follows the opacity and instance flags unless depth is
// locked, and a mirrored instance of a back-face-culled material culls clockwise.
#include "engine/render/dx9/materials/PCMaterialPassSetup.h"

#include <gtest/gtest.h>

#include <bit>

#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/States9.h"

namespace zyn {
namespace {

using namespace platform::d3d;

// Each test runs against a freshly reset D3D system and its own device manager, so render states
// and constants left by one test can't satisfy the checks of another.
class PCMaterialPassSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetD3DSystem();
    manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager_, nullptr);
    // The state manager and device are fetched only after the settings apply. A failed ASSERT here
    // skips the test body, but TearDown still runs and releases the manager.
    ASSERT_TRUE(manager_->ApplySettings(1, settings_));
    states_ = manager_->GetStateManager();
    device_ = manager_->GetDevice();
    // Drops the calls recorded during setup, so that a test's call log holds only its own work.
    device_->ClearCalls();
  }
  void TearDown() override {
    ReleasePCDeviceManager();
    ResetD3DSystem();
  }
  // Direct3D 9 passes the depth bias as a DWORD holding the bits of a float, so the bits are
  // reinterpreted; a numeric conversion would give a wrong value.
  float DepthBias() const { return std::bit_cast<float>(device_->GetRenderState(kRenderState9DepthBias)); }

  RenderDeviceSettings settings_{};
  PCDeviceManager* manager_ = nullptr;
  PCStateManager* states_ = nullptr;
  Device9* device_ = nullptr;
  MaterialStateCache cache_;
};

TEST_F(PCMaterialPassSetupTest, ANewPassKindEmptiesTheCache) {
  cache_.opacity = 0.5f;
  cache_.key = 3;
  EXPECT_TRUE(BeginMaterialPassKind(cache_, 1));
  EXPECT_EQ(cache_.kind, 1u);
  EXPECT_EQ(cache_.opacity, kMaterialNoOpacity);
  EXPECT_EQ(cache_.key, kMaterialNoKey);
  // The reset has just cleared the key, so it is set again to show that a repeated kind returns
  // false and leaves the cache alone.
  cache_.key = 3;
  EXPECT_FALSE(BeginMaterialPassKind(cache_, 1));
  EXPECT_EQ(cache_.key, 3u);
}

TEST_F(PCMaterialPassSetupTest, OpacityConstantIsUploadedOnceAndDepthBiasFollows) {
  ApplyMaterialOpacity(*states_, cache_, {0.5f, 0, 0.0f, 1.0f});
  const float* constant = device_->GetPixelShaderConstantF(kMaterialOpacityRegister);
  EXPECT_FLOAT_EQ(constant[0], 0.5f);
  EXPECT_FLOAT_EQ(constant[1], 1.0f);
  EXPECT_FLOAT_EQ(constant[2], -0.5f);
  EXPECT_FLOAT_EQ(constant[3], 0.0f);
  EXPECT_EQ(DepthBias(), 0.0f);
  // The count is taken after the first upload, so the check is that the repeat adds none, however
  // many calls came before.
  const uint32_t uploads = device_->CountCalls(Call9::SetPixelShaderConstantF);
  ApplyMaterialOpacity(*states_, cache_, {0.5f, 0, 0.0f, 1.0f});  // the next drawable at the same opacity
  EXPECT_EQ(device_->CountCalls(Call9::SetPixelShaderConstantF), uploads);

  // The magnitude equals the cached one but the sign differs, so this must upload again: x stays
  // 0.5 while y and z flip.
  ApplyMaterialOpacity(*states_, cache_, {-0.5f, 0, 0.0f, 1.0f});
  constant = device_->GetPixelShaderConstantF(kMaterialOpacityRegister);
  EXPECT_FLOAT_EQ(constant[0], 0.5f);
  EXPECT_FLOAT_EQ(constant[1], -1.0f);
  EXPECT_FLOAT_EQ(constant[2], 0.5f);
  EXPECT_FLOAT_EQ(DepthBias(), kMaterialNegativeOpacityBias);

  ApplyMaterialOpacity(*states_, cache_, {1.0f, kMaterialInstanceDepthBias, 0.0f, 1.0f});
  EXPECT_FLOAT_EQ(DepthBias(), kMaterialInstanceBias);

  // Opacity 1 without flags would give a bias of 0, so finding the instance bias still in place
  // shows that the locked call did not write it.
  states_->lockDepth = true;
  ApplyMaterialOpacity(*states_, cache_, {1.0f, 0, 0.0f, 1.0f});
  EXPECT_FLOAT_EQ(DepthBias(), kMaterialInstanceBias);
  states_->lockDepth = false;
}

// Direct3D 9 names the winding it culls. Back faces wind counter-clockwise by default, and
// mirroring reverses the winding, so the same logical cull needs the opposite mode. Front culling
// on a mirrored instance therefore ends at counter-clockwise again.
TEST_F(PCMaterialPassSetupTest, MirroredBackFaceCullingCullsClockwiseAndStencilFollowsCull) {
  ApplyMaterialCullAndStencil(*states_, 0, 0, MaterialCullPass::Opaque, kInitialStencilKey, false);
  EXPECT_EQ(device_->GetRenderState(kRenderState9CullMode), kCull9CounterClockwise);
  ApplyMaterialCullAndStencil(*states_, 0, 0, MaterialCullPass::Opaque, kInitialStencilKey, true);
  EXPECT_EQ(device_->GetRenderState(kRenderState9CullMode), kCull9Clockwise);
  ApplyMaterialCullAndStencil(*states_, kMaterialFlagCullFront, 0, MaterialCullPass::Opaque, kInitialStencilKey, true);
  EXPECT_EQ(device_->GetRenderState(kRenderState9CullMode), kCull9CounterClockwise);

  // Two-sided stencil turns culling off in the stencil-aware passes; the cull is set first.
  StencilKey twoSided = kInitialStencilKey;
  // The low bit of the key's second element switches two-sided stencil on, which the device then
  // reports as render state value 1. The change is made on a copy of the initial key.
  twoSided[1] |= 1;
  device_->ClearCalls();
  ApplyMaterialCullAndStencil(*states_, 0, 0, MaterialCullPass::WithStencil, twoSided, false);
  EXPECT_EQ(device_->GetRenderState(kRenderState9CullMode), kCull9None);
  EXPECT_EQ(device_->GetRenderState(kRenderState9TwoSidedStencilMode), 1u);
  const auto& calls = device_->GetCalls();
  // Stops the test before front() is called on an empty log, which would be undefined.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().call, Call9::SetRenderState);
  EXPECT_EQ(calls.front().a, kRenderState9CullMode);
}

}  // namespace
}  // namespace zyn
