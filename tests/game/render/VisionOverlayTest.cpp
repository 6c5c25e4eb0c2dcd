// The vision mode's passes and overlay draw on a recording device: three passes just before
// the render core's pass 5, the overlay's back-buffer bind and unbind queued into the first
// while the overlay shows, its colour table as texture 0, the instinct pass's held depth bias,
// and the see-through pass's stencil, depth state and the scene depth it keeps aside.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/passes/RenderPassCallback.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/vision/VisionModeImpl.h"
#include "game/render/vision/VisionPasses.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScreenPassFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::VisionMode;
using zyn::VisionPass;

// Twenty frames a second; each Tick with this step gives the overlay one chance to queue its
// drawing.
constexpr float kOverlayFrame = 0.05f;

class VisionOverlayTest : public ::test::ScreenPassFixture {
 protected:
  // Registers the passes, then ends the fixture's scene and begins another, because the first
  // scene has no lists for passes made after it.
  VisionOverlayTest() {
    // The scene's lists hold the passes that existed when it began.
    EXPECT_TRUE(zyn::EnsureVisionPasses());
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    // All bits set, so the view takes in the vision passes whatever ids the device gave them.
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
    player = &world.Add(1);
  }
  size_t OverlayDrawables() const { return PassDrawables(zyn::VisionPassId(VisionPass::kOverlay)).size(); }

  ::test::InstanceWorld world;
  zyn::Instance* player = nullptr;
  zyn::VisionModeImpl vision;
};

TEST_F(VisionOverlayTest, ThePassesComeJustBeforePassFiveInOverlayInstinctSeeThroughOrder) {
  // The expected places are counted back from pass 5. If it stood at 8, the overlay would be at 5,
  // the instinct pass at 6 and the see-through pass at 7.
  const uint32_t anchor = device.GetPassOrder(5);
  const VisionPass passes[] = {VisionPass::kOverlay, VisionPass::kInstinct, VisionPass::kSeeThrough};
  for (uint32_t i = 0; i < 3; ++i) {
    const int32_t id = zyn::VisionPassId(passes[i]);
    // Has to stop the test: a negative id means no pass, and shifting by it below would be
    // undefined.
    ASSERT_GE(id, 0);
    EXPECT_EQ(device.GetPassOrder(id), anchor - 3 + i);
    EXPECT_EQ(zyn::VisionPassMask(passes[i]), 1u << id);
  }
  // Calling it again reports success without adding passes; a second set would push the first
  // further from pass 5.
  EXPECT_TRUE(zyn::EnsureVisionPasses());
  EXPECT_EQ(device.GetPassOrder(zyn::VisionPassId(VisionPass::kOverlay)), anchor - 3) << "registered once";
}

TEST_F(VisionOverlayTest, TheOverlayIsQueuedWhileItShowsAndStopsOnceFadedOut) {
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(OverlayDrawables(), 0u) << "off";
  vision.Enter(player, VisionMode::kWithTargets);
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(OverlayDrawables(), 2u) << "the back buffer bound and unbound around the quad";
  vision.ExitImmediately();
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(vision.overlayActive, 0);
  // The count is taken after the Tick that follows the exit, whatever that one queued, so the
  // check is about growth alone.
  const size_t queued = OverlayDrawables();
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(OverlayDrawables(), queued) << "nothing more once the overlay reached 0";
}

TEST_F(VisionOverlayTest, DarknessHidesTheOverlay) {
  // The mode is entered all the same; darkness holds back just the drawing.
  vision.SetDarkness(true);
  vision.Enter(player, VisionMode::kWithTargets);
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(OverlayDrawables(), 0u);
}

// Every screen-effect material one stand-in.
class OneMaterial final : public zyn::ScreenEffectMaterials {
 public:
  zyn::Material* At(uint32_t) override {
    // Made on the first call and returned for each index, so every effect finds a material and
    // none has to be loaded.
    static zyn::Material* const standIn = zyn::NewStandInMaterial();
    return standIn;
  }
};

// The overlay's quad on a device that keeps the quads and the textures it made.
class VisionColourTextureTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  // A row of 256 texels at 4 bytes is 1024 bytes, so 76 bytes of padding follow it. Copying the
  // table in one piece would put the second row's start into that padding.
  static constexpr uint32_t kPaddedPitch = 1100;  // not a multiple of the row: rows must follow the pitch

  VisionColourTextureTest() {
    // Set before the passes and textures are made, so that the colour texture gets the padded
    // rows.
    device.texturePitch = kPaddedPitch;
    EXPECT_TRUE(zyn::EnsureVisionPasses());
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
    player = &world.Add(1);
    // Gives each texel its own value, so a shifted or swapped row shows. The second row starts at
    // index 256 with 0xA0000100.
    for (uint32_t i = 0; i < zyn::kVisionColourTableTexels; ++i) vision.colourTable[i] = 0xA0000000u + i;
  }
  // Finds the first quad drawn with exactly the overlay's mask, or null if the overlay drew none.
  const ::test::QuadCall* OverlayQuad() const {
    for (const ::test::QuadCall& quad : device.quads)
      if (quad.passMask == zyn::VisionPassMask(VisionPass::kOverlay)) return &quad;
    return nullptr;
  }
  void ExpectTexelsOf(const ::test::WritableTestTexture& texture) const {
    for (uint32_t row = 0; row < 2; ++row)
      for (uint32_t x : {0u, 1u, 128u, 255u})
        EXPECT_EQ(texture.Texel(x, row), vision.colourTable[row * zyn::kVisionColourTableWidth + x]) << row << "," << x;
  }

  OneMaterial materials;
  // Declared after materials, so it is released before the object it points to is destroyed.
  zyn::ScopedService<zyn::ScreenEffectMaterials> useMaterials{zyn::ScreenEffectMaterialsSlot(), materials};
  ::test::InstanceWorld world;
  zyn::Instance* player = nullptr;
  zyn::VisionModeImpl vision;
};

TEST_F(VisionColourTextureTest, TheOverlayQuadReadsTheTableAsTextureZeroWrittenRowByRowAtTheTexturePitch) {
  // The device already holds textures of other effects, so the test counts from here rather than
  // from zero.
  const size_t made = device.textures.size();  // the screen effects' own
  EXPECT_TRUE(vision.colourTexture.Upload(vision.colourTable));
  ASSERT_EQ(device.textures.size(), made + 1);
  const ::test::WritableTestTexture& texture = *device.textures.back();
  EXPECT_EQ(texture.GetWidth(), 256);
  EXPECT_EQ(texture.GetHeight(), 2);
  ExpectTexelsOf(texture);
  // Each lock has been paired with an unlock before the texture is drawn with.
  EXPECT_EQ(texture.locks, texture.unlocks);

  vision.Enter(player, VisionMode::kWithTargets);
  vision.Tick(kOverlayFrame);
  const ::test::QuadCall* quad = OverlayQuad();
  ASSERT_NE(quad, nullptr);
  // The quad stores a base pointer, so the test's own texture is converted to that base before the
  // comparison.
  EXPECT_EQ(quad->texture0, static_cast<const zyn::RenderTexture*>(&texture));
  EXPECT_EQ(device.textures.size(), made + 1) << "made once";
  // Drawing asks for the texture with the same table, and an unchanged table must not cost another
  // lock.
  EXPECT_EQ(texture.locks, 1u) << "written once while it holds the table";
}

TEST_F(VisionColourTextureTest, ARefusedLockIsTriedAgainWhenTheOverlayDraws) {
  EXPECT_TRUE(vision.colourTexture.Upload(vision.colourTable));
  ::test::WritableTestTexture& texture = *device.textures.back();
  texture.failLock = true;
  // The change is what makes the next upload need a lock; with the table as it was, the texture
  // would already hold it.
  vision.colourTable[0] = 0x12345678u;
  EXPECT_FALSE(vision.colourTexture.Upload(vision.colourTable));
  // A refused lock isn't counted, so the number is still that of the first upload.
  EXPECT_EQ(texture.locks, 1u);
  texture.failLock = false;
  vision.Enter(player, VisionMode::kWithTargets);
  // No explicit upload here: the failed one must have left the table marked as unwritten, so the
  // draw locks a second time and the new first texel arrives.
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(texture.locks, 2u);
  ExpectTexelsOf(texture);
}

TEST_F(VisionColourTextureTest, WithoutADeviceThereIsNoTexture) {
  zyn::CommonRenderDevice* const installed = zyn::g_renderDevice;
  // The device is a global that the fixture still needs, so it is put back by hand below. The
  // checks in between are EXPECT, since an ASSERT would leave the test early with the pointer
  // still null.
  zyn::g_renderDevice = nullptr;
  EXPECT_FALSE(vision.colourTexture.Upload(vision.colourTable));
  EXPECT_EQ(vision.colourTexture.Get(vision.colourTable), nullptr);
  zyn::g_renderDevice = installed;
  EXPECT_NE(vision.colourTexture.Get(vision.colourTable), nullptr) << "made once a device is there";
}

// The callbacks a vision pass has on the device.
zyn::IRenderPassCallback* CallbacksOf(zyn::CommonRenderDevice& device, VisionPass pass) {
  const int32_t id = zyn::VisionPassId(pass);
  if (id < 0) return nullptr;
  // Setting callbacks returns those set before, so taking them out and putting them back reads
  // them. The pass has none between the two calls, so nothing may be drawn there.
  zyn::IRenderPassCallback* callbacks = device.SetPassCallbacks(id, nullptr);
  device.SetPassCallbacks(id, callbacks);
  return callbacks;
}

TEST_F(VisionOverlayTest, TheInstinctPassHoldsItsDepthBiasWhileItDrawsAndSetsItBackAfter) {
  zyn::IRenderPassCallback* callbacks = CallbacksOf(device, VisionPass::kInstinct);
  ASSERT_NE(callbacks, nullptr);
  const auto pass = static_cast<uint32_t>(zyn::VisionPassId(VisionPass::kInstinct));
  zyn::DeviceRenderStates& states = device.GetRenderStates();
  // Cleared so that the flags tested below can come from this pass alone.
  device.appliedRenderStateChanges = 0;

  // The third argument is the number of things queued. With 0 the pass is refused before any state
  // is touched, and PostRender isn't called for it.
  EXPECT_FALSE(callbacks->PreRender(&device, pass, 0, 0)) << "nothing queued: skipped";
  EXPECT_EQ(states.depthBias, 0);
  EXPECT_EQ(device.appliedRenderStateChanges, 0u);

  ASSERT_TRUE(callbacks->PreRender(&device, pass, 2, 0));
  EXPECT_EQ(states.depthBias, -1024);
  EXPECT_TRUE(states.depthBiasLocked);
  EXPECT_NE(device.appliedRenderStateChanges & zyn::RenderStateChange::kDepthBias, 0u) << "the back end takes it";
  // While the lock is on, the bias of an object drawn in the pass is ignored and -1024 stays.
  states.ApplyDepthBias(0);
  EXPECT_EQ(states.depthBias, -1024) << "an object's own bias does not take";
  device.appliedRenderStateChanges = 0;
  // The lock comes off and the bias returns to 0. As the line above shows, a bias applied under
  // the lock wouldn't take, so the order matters.
  callbacks->PostRender(&device, pass);
  EXPECT_FALSE(states.depthBiasLocked);
  EXPECT_EQ(states.depthBias, 0);
  // The back end must be told of the way back too, or it would go on drawing with the old bias.
  EXPECT_NE(device.appliedRenderStateChanges & zyn::RenderStateChange::kDepthBias, 0u);
}

TEST_F(VisionOverlayTest, TheSeeThroughPassKeepsTheSceneDepthAsideDrawsAgainstAClearedDepthAndPutsItBack) {
  zyn::IRenderPassCallback* callbacks = CallbacksOf(device, VisionPass::kSeeThrough);
  ASSERT_NE(callbacks, nullptr);
  const auto pass = static_cast<uint32_t>(zyn::VisionPassId(VisionPass::kSeeThrough));
  zyn::DeviceRenderStates& states = device.GetRenderStates();
  zyn::IRenderSurface* scene = device.CreateDepthBuffer(1280, 720, 0, 0);
  // Bound by hand: the pass takes the depth target to keep aside from the render states.
  states.boundDepthTarget = scene;

  ASSERT_TRUE(callbacks->PreRender(&device, pass, 1, 0));
  // The copy has to come before the clear. The other way round the kept buffer would hold the
  // cleared depth, and the scene's would be lost.
  ASSERT_EQ(device.GetDepthCopies().size(), 1u);
  zyn::IRenderSurface* kept = device.GetDepthCopies()[0].destination;
  EXPECT_EQ(device.GetDepthCopies()[0].source, scene);
  EXPECT_NE(kept, scene);
  EXPECT_EQ(kept->GetWidth(), 100) << "the whole target, in percent";
  EXPECT_EQ(device.GetDepthClears(), std::vector<float>{1.0f}) << "cleared once it is safe aside";
  EXPECT_TRUE(states.depthLocked);
  // Tested against a depth cleared to 1.0, so the pass's objects hide one another while the scene
  // doesn't hide them.
  EXPECT_EQ(states.depthComparison, zyn::DepthComparison::kLess);
  EXPECT_TRUE(states.depthWrite);
  EXPECT_NE(device.appliedRenderStateChanges & zyn::RenderStateChange::kDepthState, 0u);

  callbacks->PostRender(&device, pass);
  EXPECT_FALSE(states.depthLocked);
  ASSERT_EQ(device.GetDepthCopies().size(), 2u);
  // The same two surfaces with their roles swapped.
  EXPECT_EQ(device.GetDepthCopies()[1].destination, scene) << "the scene's depth back";
  EXPECT_EQ(device.GetDepthCopies()[1].source, kept);

  ASSERT_TRUE(callbacks->PreRender(&device, pass, 1, 0));
  // The copies keep counting: 0 and 1 are the first frame's way out and back, 2 is this frame's.
  // The same destination shows that no second buffer was made.
  EXPECT_EQ(device.GetDepthCopies()[2].destination, kept) << "the same buffer each frame";
  callbacks->PostRender(&device, pass);
  states.boundDepthTarget = nullptr;
}

TEST_F(VisionOverlayTest, WithoutADepthCopyTheSeeThroughPassDrawsUntestedAndLeavesTheDepthAlone) {
  zyn::IRenderPassCallback* callbacks = CallbacksOf(device, VisionPass::kSeeThrough);
  ASSERT_NE(callbacks, nullptr);
  const auto pass = static_cast<uint32_t>(zyn::VisionPassId(VisionPass::kSeeThrough));
  zyn::DeviceRenderStates& states = device.GetRenderStates();
  zyn::IRenderSurface* scene = device.CreateDepthBuffer(1280, 720, 0, 0);
  // A back end that keeps no depth copies, then a pass without a bound depth.
  for (const bool refused : {true, false}) {
    device.refuseDepthCopies = refused;
    states.boundDepthTarget = refused ? scene : nullptr;
    ASSERT_TRUE(callbacks->PreRender(&device, pass, 1, 0));
    // Clearing without a copy would destroy the scene's depth for whatever draws later, so the
    // pass gives up depth test and depth write instead.
    EXPECT_TRUE(device.GetDepthClears().empty()) << refused;
    EXPECT_TRUE(states.depthLocked);
    EXPECT_EQ(states.depthComparison, zyn::DepthComparison::kAlways) << refused;
    EXPECT_FALSE(states.depthWrite) << refused;
    callbacks->PostRender(&device, pass);
    // The lock is taken on this path as well and has to be given back, or later passes couldn't
    // set their own depth state.
    EXPECT_FALSE(states.depthLocked);
  }
  // Covers both rounds: PostRender must not copy anything back when PreRender kept nothing.
  EXPECT_TRUE(device.GetDepthCopies().empty()) << "nothing to put back";
  device.refuseDepthCopies = false;
  states.boundDepthTarget = nullptr;
}

TEST_F(VisionOverlayTest, TheSeeThroughPassHoldsItsStencilWhileItDrawsAndReleasesItAfter) {
  zyn::IRenderPassCallback* callbacks = CallbacksOf(device, VisionPass::kSeeThrough);
  ASSERT_NE(callbacks, nullptr);
  zyn::DeviceRenderStates& states = device.GetRenderStates();
  const auto pass = static_cast<uint32_t>(zyn::VisionPassId(VisionPass::kSeeThrough));

  EXPECT_FALSE(callbacks->PreRender(&device, pass, 0, 0)) << "nothing queued: skipped";
  // The skipped pass must leave the default record in place, since no PostRender follows to
  // restore it.
  EXPECT_EQ(states.stencil.words[0], zyn::DeviceRenderStates::kDefaultStencil.words[0]);

  ASSERT_TRUE(callbacks->PreRender(&device, pass, 1, 0));
  for (uint32_t w = 0; w < 4; ++w) EXPECT_EQ(states.stencil.words[w], zyn::kSeeThroughStencil.words[w]) << w;
  EXPECT_TRUE(states.stencilLocked);
  // Stands for an object that brings its own stencil record while the pass is drawing. The lock
  // makes the device keep the pass's words, so each object in it draws with the same stencil.
  states.ApplyStencil(zyn::DeviceRenderStates::kDefaultStencil);
  EXPECT_EQ(states.stencil.words[0], zyn::kSeeThroughStencil.words[0]) << "an object's own record does not take";
  callbacks->PostRender(&device, pass);
  EXPECT_FALSE(states.stencilLocked);
}

}  // namespace
