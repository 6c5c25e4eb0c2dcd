// The Direct3D 9 pass callbacks on the recording device, drawing for a test scene: which
// passes draw, the targets they push and clear, the locks they hold and the scene textures
// they register.
#include "engine/render/dx9/passes/PCPassCallbacks.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/passes/PCPassScene.h"
#include "engine/render/passes/RenderPassTable.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/States9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kCallbacksWindow = 1;

// Stands in for the scene that the callbacks draw for. It answers queries from public fields that
// a test sets beforehand, and it counts or records the calls it receives, so a test can check both
// what a callback asked for and how often. Targets are stored as bare pointers and must outlive
// their use.
class TestPassScene final : public PCPassScene {
 public:
  uint32_t GetViewKind() const override { return viewKind; }
  bool HasBloom() const override { return bloom; }
  bool IsHighDynamicRange() const override { return hdr; }
  void SetAlphaReserved(bool reserved) override { alphaReserved = reserved; }
  const PCBoundTarget* GetDepthColourTarget() const override { return depthColour; }
  void SetDepthTargetActive(bool active) override { depthActive = active; }
  bool IsDepthTargetActive() const override { return depthActive; }
  void ResolveDepthColour() override { ++resolves; }
  void BindTargets() override { ++binds; }
  const PCBoundDepthBuffer* GetDepthBuffer() const override { return depth; }
  void ApplyViewport(bool) override { ++viewports; }
  void UpdateClipPlanes() override {}
  void CaptureColour() override { ++captures; }
  void PrepareDepthTarget() override { ++depthPreparations; }
  // Hands out the same target whatever format and flags are asked for; the request is only
  // recorded. A test of a pass that needs a temporary target has to set `temporary` first, as it
  // starts out null.
  const PCBoundTarget* AcquireTemporaryTarget(uint32_t format, uint32_t flags) override {
    acquired.push_back({format, flags});
    return temporary;
  }
  void SetSceneTexture(uint32_t slot, const PCBoundTarget* target) override { textures.push_back({slot, target}); }
  void SetSceneDepthTexture(uint32_t slot) override { depthTextures.push_back(slot); }

  uint32_t viewKind = 0;
  bool bloom = false;
  bool hdr = false;
  bool alphaReserved = false;
  bool depthActive = false;
  const PCBoundTarget* depthColour = nullptr;
  const PCBoundTarget* temporary = nullptr;
  const PCBoundDepthBuffer* depth = nullptr;
  uint32_t resolves = 0, binds = 0, viewports = 0, captures = 0, depthPreparations = 0;
  std::vector<std::pair<uint32_t, uint32_t>> acquired;
  std::vector<std::pair<uint32_t, const PCBoundTarget*>> textures;
  std::vector<uint32_t> depthTextures;
};

class PCPassCallbacksTest : public ::testing::Test {
 protected:
  // The order matters: the device has to exist before its manager, state manager and Direct3D
  // device can be fetched. The scene is attached before any callback runs, and a main target and
  // depth buffer are bound so that a pass has something to push over and return to.
  void SetUp() override {
    d3d::ResetD3DSystem();
    ASSERT_NE(CreateD3D9CommonRenderDevice(kCallbacksWindow, 320, 200), nullptr);
    device_ = GetPCRenderDevice();
    device_->SetPassScene(&scene_);
    states_ = GetPCDeviceManager()->GetStateManager();
    d3d_ = GetPCDeviceManager()->GetDevice();
    // Both bound targets wrap the same surface. Tests tell them apart by the address of the
    // PCBoundTarget, not by the surface.
    main_.surface = d3d_->GetRenderTarget(0);
    other_.surface = d3d_->GetRenderTarget(0);
    states_->SetRenderTargets(&main_, nullptr, nullptr, nullptr, 1);
    ASSERT_TRUE(states_->SetDepthBuffer(&depth_));
    scene_.depth = &depth_;
  }
  // The depth buffer and the scene are members of the fixture, so they are detached while the
  // device still exists, and the device is destroyed before the recorded system is reset.
  void TearDown() override {
    states_->SetDepthBuffer(nullptr);
    device_->SetPassScene(nullptr);
    DestroyD3D9CommonRenderDevice();
    d3d::ResetD3DSystem();
  }
  IRenderPassCallback* Callbacks(uint32_t pass) const { return device_->GetPassTable()->GetPass(pass).callbacks; }
  uint32_t State(uint32_t state) const { return d3d_->GetRenderState(state); }
  // Copies the clears out of the recorded calls in call order. It scans the whole record again at
  // each call, so it also sees clears made since the last look; ClearCalls starts the record
  // afresh. In a clear, `a` holds the flags and `b` the colour.
  std::vector<d3d::CallRecord9> Clears() const {
    std::vector<d3d::CallRecord9> clears;
    for (const d3d::CallRecord9& call : d3d_->GetCalls()) {
      if (call.call == d3d::Call9::Clear) clears.push_back(call);
    }
    return clears;
  }

  PCRenderDevice* device_ = nullptr;
  PCStateManager* states_ = nullptr;
  d3d::Device9* d3d_ = nullptr;
  TestPassScene scene_;
  PCBoundTarget main_{};
  PCBoundTarget other_{};
  PCBoundDepthBuffer depth_{};
};

// The two lists together cover the pass ids 0 to 15, and pass 2 is among those without callbacks.
// Where passes share an object, it can tell them apart only by the pass id handed to PreRender and
// PostRender, which is why the tests repeat the id in the call.
TEST_F(PCPassCallbacksTest, EveryPassButSixSevenAndElevenHasItsCallbacks) {
  for (uint32_t pass : {0u, 1u, 3u, 4u, 5u, 8u, 9u, 10u, 12u, 13u, 14u, 15u}) {
    EXPECT_NE(Callbacks(pass), nullptr) << pass;
  }
  for (uint32_t pass : {2u, 6u, 7u, 11u}) EXPECT_EQ(Callbacks(pass), nullptr) << pass;
  EXPECT_EQ(Callbacks(0), Callbacks(15)) << "one shared object";
  EXPECT_EQ(Callbacks(3), Callbacks(10));
}

// The last two arguments of PreRender are the number of things to draw and a mask of the passes
// that have already run. Here the count is 0, yet the pass goes ahead, because the white clear
// itself is the result that is wanted. PostRender must follow to pop the pushed target and resolve
// the depth colour.
TEST_F(PCPassCallbacksTest, AViewOfKind26ClearsItsDepthColourTargetWhiteWithNothingToDraw) {
  scene_.viewKind = kViewKindDepthToColourWhite;
  scene_.depthColour = &other_;
  EXPECT_TRUE(Callbacks(0)->PreRender(device_, 0, 0, 0));
  EXPECT_TRUE(scene_.depthActive);
  EXPECT_EQ(states_->GetRenderTargetStackDepth(), 1u);
  ASSERT_EQ(Clears().size(), 1u);
  EXPECT_EQ(Clears()[0].b, 0xFFFFFFFFu);
  EXPECT_EQ(State(d3d::kRenderState9ZFunction), d3d::kCompare9LessEqual);
  EXPECT_EQ(State(d3d::kRenderState9ZWriteEnable), 1u);
  Callbacks(0)->PostRender(device_, 0);
  EXPECT_EQ(states_->GetRenderTargetStackDepth(), 0u);
  EXPECT_EQ(scene_.resolves, 1u);
  // Another view kind with an empty list and no colour surface only turns colour writes off.
  scene_.viewKind = 0;
  scene_.depthColour = nullptr;
  // Forgets the white clear of the first half, so that the empty list below speaks for pass 15
  // alone.
  d3d_->ClearCalls();
  EXPECT_TRUE(Callbacks(15)->PreRender(device_, 15, 0, 0));
  EXPECT_FALSE(scene_.depthActive);
  EXPECT_TRUE(Clears().empty());
  EXPECT_EQ(State(d3d::kRenderState9ColourWriteEnable), 0u);
}

TEST_F(PCPassCallbacksTest, Pass14IsSkippedWithoutPass12AndClearsItsLightTargetAfterIt) {
  PCBoundTarget light{};
  light.surface = d3d_->GetRenderTarget(0);
  scene_.temporary = &light;
  // The mask has only bit 1, so pass 12 counts as not run. The refusal comes before a target is
  // acquired, and five waiting items do not change it.
  EXPECT_FALSE(Callbacks(14)->PreRender(device_, 14, 5, 1u << 1)) << "pass 12 has not run";
  EXPECT_TRUE(scene_.acquired.empty());
  scene_.hdr = true;
  EXPECT_TRUE(Callbacks(14)->PreRender(device_, 14, 5, 1u << 12));
  ASSERT_EQ(scene_.acquired.size(), 1u);
  EXPECT_EQ(scene_.acquired[0].first, 113u);
  ASSERT_EQ(Clears().size(), 1u);
  // The depth bit is not among the flags, so the clear touches the light target and the stencil
  // but leaves the depth values as they were.
  EXPECT_EQ(Clears()[0].a, d3d::kClear9Target | d3d::kClear9Stencil);
  // The light target is registered in slot 7 already by PreRender, unlike the normals of pass 12,
  // which are checked after PostRender.
  ASSERT_EQ(scene_.textures.size(), 1u);
  EXPECT_EQ(scene_.textures[0], (std::pair<uint32_t, const PCBoundTarget*>{7, &light}));
  // Besides popping its target, the pass leaves no depth buffer bound and the depth test off;
  // whatever draws next with depth has to bind a buffer again.
  Callbacks(14)->PostRender(device_, 14);
  EXPECT_EQ(states_->GetRenderTargetStackDepth(), 0u);
  EXPECT_EQ(states_->GetDepthBuffer(), nullptr);
  EXPECT_EQ(State(d3d::kRenderState9ZEnable), 0u);
}

// The same two state calls are made during the pass and after it. During it they stand for a
// material setting its own state, and the device keeps both writes off; afterwards they take
// effect, which shows that PostRender lifted the locks. Without that, later passes would write
// neither depth nor colour.
TEST_F(PCPassCallbacksTest, DuringPass8AMaterialGetsNeitherDepthNorColourWrites) {
  EXPECT_FALSE(Callbacks(8)->PreRender(device_, 8, 0, 0)) << "an empty list";
  EXPECT_TRUE(Callbacks(8)->PreRender(device_, 8, 3, 0));
  EXPECT_EQ(State(d3d::kRenderState9ZFunction), d3d::kCompare9Less);
  states_->SetDepthState(d3d::kCompare9LessEqual, 1);
  states_->SetColourWriteMask(15);
  EXPECT_EQ(State(d3d::kRenderState9ZWriteEnable), 0u);
  EXPECT_EQ(State(d3d::kRenderState9ColourWriteEnable), 0u);
  Callbacks(8)->PostRender(device_, 8);
  states_->SetDepthState(d3d::kCompare9LessEqual, 1);
  states_->SetColourWriteMask(15);
  EXPECT_EQ(State(d3d::kRenderState9ZWriteEnable), 1u);
  EXPECT_EQ(State(d3d::kRenderState9ColourWriteEnable), 15u);
}

TEST_F(PCPassCallbacksTest, Pass5RefreshesTheColourCopyEvenWithNothingToDraw) {
  // A false return means that the pass is not drawn, not that nothing happened: the colour copy
  // has been captured by then.
  EXPECT_FALSE(Callbacks(5)->PreRender(device_, 5, 0, 0));
  EXPECT_EQ(scene_.captures, 1u);
  // Shared with a second predator pass id, which captures only with something to draw.
  EXPECT_FALSE(Callbacks(5)->PreRender(device_, 6, 0, 0));
  EXPECT_EQ(scene_.captures, 1u);
  scene_.bloom = true;
  // The count of 2 makes pass id 6 capture as well, taking the captures from 1 to 2. With bloom
  // on, alpha is reserved from PreRender to PostRender, so the two must be paired or the
  // reservation would stay.
  EXPECT_TRUE(Callbacks(5)->PreRender(device_, 6, 2, 0));
  EXPECT_EQ(scene_.captures, 2u);
  EXPECT_TRUE(scene_.alphaReserved);
  Callbacks(5)->PostRender(device_, 6);
  EXPECT_FALSE(scene_.alphaReserved);
}

TEST_F(PCPassCallbacksTest, CompositeBindsTheSceneAndResetsTheMaterialCacheOnlyWithSomethingToDraw) {
  // A reference, not a copy: the callback changes the device's own cache, and the checks below
  // have to see that. The kind 1 is just a value that differs from kMaterialNoPassKind, so a reset
  // shows.
  MaterialStateCache& cache = device_->GetMaterials().GetCache();
  cache.kind = 1;
  EXPECT_FALSE(Callbacks(1)->PreRender(device_, 1, 0, 0));
  // The scene's targets are bound even for an empty list, while the cache keeps its kind, since no
  // material is about to be drawn.
  EXPECT_EQ(scene_.binds, 1u);
  EXPECT_EQ(cache.kind, 1u);
  EXPECT_TRUE(Callbacks(1)->PreRender(device_, 1, 4, 0));
  EXPECT_EQ(cache.kind, kMaterialNoPassKind);
  EXPECT_FALSE(scene_.alphaReserved) << "no bloom";
}

TEST_F(PCPassCallbacksTest, NormalsGoToATemporaryTargetAndDecalNormalsHoldTheirLocks) {
  PCBoundTarget normals{};
  normals.surface = d3d_->GetRenderTarget(0);
  scene_.temporary = &normals;
  EXPECT_TRUE(Callbacks(12)->PreRender(device_, 12, 1, 0));
  ASSERT_EQ(scene_.acquired.size(), 1u);
  EXPECT_EQ(scene_.acquired[0], (std::pair<uint32_t, uint32_t>{17, 0}));
  ASSERT_EQ(Clears().size(), 1u);
  // Read as a Direct3D 9 ARGB colour, this is red 128, green 128 and blue 255 with full alpha. The
  // write mask 7 below is red, green and blue, so drawing leaves the cleared alpha alone.
  EXPECT_EQ(Clears()[0].b, 0xFF8080FFu);
  EXPECT_EQ(State(d3d::kRenderState9ColourWriteEnable), 7u);
  // The normals go to slot 6 and the scene depth to slot 5; the checks come after PostRender, when
  // the pass is finished.
  Callbacks(12)->PostRender(device_, 12);
  ASSERT_EQ(scene_.textures.size(), 1u);
  EXPECT_EQ(scene_.textures[0], (std::pair<uint32_t, const PCBoundTarget*>{6, &normals}));
  EXPECT_EQ(scene_.depthTextures, std::vector<uint32_t>{5});

  // Bit 12 tells pass 13 that the normals were drawn.
  EXPECT_TRUE(Callbacks(13)->PreRender(device_, 13, 1, 1u << 12));
  EXPECT_EQ(State(d3d::kRenderState9AlphaBlendEnable), 1u);
  // Both calls would change the state if they got through. The blend stays on and the depth write
  // stays 0, so a decal's material cannot undo what the pass set up; PostRender then has to clear
  // both lock flags.
  states_->SetBlendState(0x07010010, 128, 0);
  states_->SetDepthState(d3d::kCompare9Always, 1);
  EXPECT_EQ(State(d3d::kRenderState9AlphaBlendEnable), 1u) << "blend locked";
  EXPECT_EQ(State(d3d::kRenderState9ZWriteEnable), 0u) << "depth locked";
  Callbacks(13)->PostRender(device_, 13);
  EXPECT_FALSE(states_->lockBlend);
  EXPECT_FALSE(states_->lockDepth);
  // Popped while the local normals target is still in scope, before TearDown takes the device
  // apart.
  states_->PopRenderTargets();
}

}  // namespace
}  // namespace zyn
