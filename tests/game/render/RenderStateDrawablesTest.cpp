/*
 * Queues render-state changes as drawables in the depth pass and checks what they do to the
 * device's state table once drawn. Queueing alone changes no state: a test runs the whole pass
 * with DrawPass, or calls Draw on one drawable, and then reads States(). The device also gathers
 * bits in appliedRenderStateChanges, which show what its back end was told. Drawables stay in the
 * pass's list after they have run, so a restore is drawn by itself or from a start index, or the
 * earlier setters would run again first.
 */
#include "game/render/screen/RenderStateDrawables.h"

#include <gtest/gtest.h>

#include "engine/render/null/NullRenderSurface.h"
#include "tests/game/render/ScreenPassFixture.h"

namespace render_state_drawables_test {

using zyn::DeviceRenderStates;

// The two textures are told apart by address alone; nothing is rendered with them.
class RenderStateDrawablesTest : public ::test::ScreenPassFixture {
 protected:
  DeviceRenderStates& States() { return device.GetRenderStates(); }
  zyn::NullRenderSurface target{64, 32, zyn::NullRenderDevice::kTemporaryTarget, 0, false};
  zyn::NullRenderTexture textureA{1, 1};
  zyn::NullRenderTexture textureB{2, 2};
};

TEST_F(RenderStateDrawablesTest, AnEvictionOfNoTargetQueuesNothingAndOfATargetGivesItsMemoryBack) {
  // With no target there is no drawable to return, so callers must expect null here and the pass
  // list stays empty.
  EXPECT_EQ(zyn::QueueEvictRenderTarget(nullptr, DepthMask(), 0.0f), nullptr);
  EXPECT_TRUE(PassDrawables(DepthPass()).empty());
  ASSERT_NE(zyn::QueueEvictRenderTarget(&target, DepthMask(), 0.0f), nullptr);
  EXPECT_EQ(target.discards, 0u) << "only when the pass draws it";
  DrawPass(DepthPass());
  EXPECT_EQ(target.discards, 1u);
}

TEST_F(RenderStateDrawablesTest, GlobalSlotsAreSavedBoundAndRestoredAndSlotsPastSevenIgnored) {
  // Slot 5 starts with textureA, so that the saved texture differs from textureB, which is bound
  // over it.
  States().SetGlobalTexture(5, &textureA);
  zyn::QueueSaveAndBindGlobalTexture(5, &textureB, DepthMask(), 0.0f);
  // Slot 8 is the first past slots 0 to 7. Drawing it must leave slot 5's binding and saved
  // texture alone.
  zyn::QueueBindGlobalTexture(8, &textureB, DepthMask(), 0.0f);
  DrawPass(DepthPass());
  EXPECT_EQ(States().GetGlobalTexture(5), &textureB);
  EXPECT_EQ(zyn::GetSavedGlobalTexture(5), &textureA);
  zyn::QueueRestoreGlobalTexture(5, DepthMask(), 1.0f);
  // Only the newest drawable runs. Drawing the whole list again would save slot 5 while it holds
  // textureB, and the restore would then bring back textureB.
  PassDrawables(DepthPass()).back()->Draw(0, nullptr);
  EXPECT_EQ(States().GetGlobalTexture(5), &textureA);
  // A slot never saved restores what the table holds for it: nothing at the start.
  States().SetGlobalTexture(6, &textureA);
  zyn::QueueRestoreGlobalTexture(6, DepthMask(), 2.0f);
  PassDrawables(DepthPass()).back()->Draw(0, nullptr);
  // The expected value is read from the saved table instead of being written as null, so the check
  // holds whatever that table contains for slot 6.
  EXPECT_EQ(States().GetGlobalTexture(6), zyn::GetSavedGlobalTexture(6));
  EXPECT_EQ(device.appliedRenderStateChanges, zyn::RenderStateChange::kGlobalTextures)
      << "the back end's materials read the slots afresh";
}

TEST_F(RenderStateDrawablesTest, TheBloomAlphaSwitchNeedsTheDevicesCapabilityAndBothSwitchesReachTheBackEnd) {
  for (const uint8_t capable : {0, 1}) {
    States().destinationAlphaCapable = capable;
    // The request is true both times. With capable at 0 the switch must stay off, with 1 it goes
    // on.
    zyn::QueueSetUseDestAlphaForBloom(true, DepthMask(), 0.0f)->Draw(0, nullptr);
    EXPECT_EQ(States().useDestinationAlphaForBloom, capable != 0);
  }
  zyn::QueueSetOARAdditiveHack(true, DepthMask(), 0.0f)->Draw(0, nullptr);
  EXPECT_TRUE(States().offscreenAlphaAdditive);
  // The bits add up over the draws, so one from the loop and one from the additive switch are
  // expected together.
  EXPECT_EQ(device.appliedRenderStateChanges,
            zyn::RenderStateChange::kDestinationAlpha | zyn::RenderStateChange::kOffscreenAlphaAdditive);
  States().useDestinationAlphaForBloom = false;
  States().offscreenAlphaAdditive = false;
}

TEST_F(RenderStateDrawablesTest, ALockedBlendHoldsUntilItsRestoreWhichInvalidatesTheCache) {
  // The counter is compared with this reading, so the test does not depend on where it starts.
  const uint32_t before = States().cachedStateInvalidations;
  zyn::QueueSetBlendMode(0x11u, 7, 3, DepthMask(), 0.0f);
  zyn::QueueSetBlendMode(0x22u, 9, 4, DepthMask(), 0.0f);  // ignored: the lock is up
  DrawPass(DepthPass());
  EXPECT_EQ(States().blendWord, 0x11u);
  EXPECT_TRUE(States().blendLocked);
  EXPECT_EQ(States().cachedStateInvalidations, before) << "a locked setter keeps the cache";
  EXPECT_EQ(device.appliedRenderStateChanges, zyn::RenderStateChange::kBlend) << "the back end is told";
  // This goes straight to the state table without a drawable, so the lock must hold there as well
  // as in the queued setters.
  States().ApplyBlend(0x33u, 0, 0);
  EXPECT_EQ(States().blendWord, 0x11u) << "the device ignores changes while locked";
  // The number of drawables already run becomes the start index below. From index 0 the first
  // setter would run again before the restores.
  const size_t drawn = PassDrawables(DepthPass()).size();
  zyn::QueueRestoreBlendMode(DepthMask(), 0.0f);
  zyn::QueueRestoreStencil(DepthMask(), 0.0f);
  DrawPass(DepthPass(), drawn);
  EXPECT_FALSE(States().blendLocked);
  EXPECT_EQ(States().blendWord, DeviceRenderStates::kDefaultBlendWord);
  EXPECT_EQ(States().alphaReference, 0x80);
  EXPECT_EQ(States().stencil.words[2], 0x0000FFFFu);
  // The blend restore and the stencil restore each invalidate once, which makes two.
  EXPECT_EQ(States().cachedStateInvalidations, before + 2);
  using Change = zyn::RenderStateChange;
  EXPECT_EQ(device.appliedRenderStateChanges, Change::kBlend | Change::kStencil | Change::kCachedState);
}

TEST_F(RenderStateDrawablesTest, AColourWriteLockLetsLaterDrawsOnlyDropChannels) {
  zyn::QueueSetColorWriteMode(0x7, DepthMask(), 0.0f);
  zyn::QueueSetColorWriteModeUnlocked(0xC, DepthMask(), 1.0f);
  DrawPass(DepthPass());
  EXPECT_EQ(States().forcedColourWriteMask, 0x7u);
  // 0xC asks for bits 2 and 3 while the lock allows bits 0 to 2, so 0xC & 0x7 leaves 0x4. A later
  // draw cannot bring back bit 3.
  EXPECT_EQ(States().colourWriteMask, 0x4u);
  zyn::QueueRestoreColorWriteMode(DepthMask(), 2.0f);
  PassDrawables(DepthPass()).back()->Draw(0, nullptr);
  EXPECT_EQ(States().colourWriteMask, DeviceRenderStates::kAllChannels);
  // The lock is undone as well as the current mask; a forced mask left at 0x7 would go on cutting
  // later writes.
  EXPECT_EQ(States().forcedColourWriteMask, DeviceRenderStates::kAllChannels);
}

TEST_F(RenderStateDrawablesTest, TheSourceAlphaLockForcesTheAlphaSourceFactor) {
  zyn::QueueLockBlendSrcAlpha(true, 1, DepthMask(), 0.0f);
  DrawPass(DepthPass());
  // Source alpha (4) over inverse source alpha (5), no separate alpha: gets it, with the
  // colour destination factor as the alpha destination and the forced alpha source.
  States().ApplyBlend(0x00000541u, 0, 0);
  // The low digits 541 stay as passed in. The added digits 511 hold the destination factor 5
  // repeated for alpha and the source factor 1 given to the lock.
  EXPECT_EQ(States().blendWord, 0x00511541u);
}

TEST_F(RenderStateDrawablesTest, ClipPlanesAreReappliedOnlyWhenTheEnableChanges) {
  zyn::QueueSetClipPlaneEnable(0, DepthMask(), 0.0f);
  zyn::QueueSetClipPlaneEnable(1, DepthMask(), 1.0f);
  const uint32_t invalidations = States().cachedStateInvalidations;
  // The first drawable sets 0 over 0 and applies nothing; the second goes from 0 to 1 and applies
  // the planes once.
  DrawPass(DepthPass());
  EXPECT_EQ(States().clipPlaneApplications, 1u);
  EXPECT_EQ(States().clipPlaneEnable, 1);
  EXPECT_EQ(States().cachedStateInvalidations, invalidations + 2) << "the unchanged one invalidates too";
  EXPECT_EQ(device.appliedRenderStateChanges, zyn::RenderStateChange::kClipPlanes | zyn::RenderStateChange::kCachedState);
}

TEST_F(RenderStateDrawablesTest, BackEndSwitchesApplyOnlyOnTheirBackEnd) {
  struct Case {
    uint32_t mode;
    bool supersampling;
    float mipBias;
  } cases[] = {{zyn::kRenderModeD3D11, true, 0.0f}, {zyn::kRenderModeD3D9, false, 1.5f}};
  for (const Case& c : cases) {
    zyn::test::ScopedRenderMode mode(c.mode);
    // Both values and the change bits are cleared for each case, because the Direct3D 11 case
    // leaves supersampling on and the Direct3D 9 case expects it off.
    States().supersampling = false;
    States().materialTextureMipBias = 0.0f;
    device.appliedRenderStateChanges = 0;
    zyn::QueueToggleSSAA(true, DepthMask(), 0.0f)->Draw(0, nullptr);
    zyn::QueueSetMaterialTextureMipBias(1.5f, DepthMask(), 0.0f)->Draw(0, nullptr);
    EXPECT_EQ(States().supersampling, c.supersampling) << c.mode;
    EXPECT_EQ((device.appliedRenderStateChanges & zyn::RenderStateChange::kSupersampling) != 0, c.supersampling)
        << "only the back end that has it is told";
    EXPECT_FLOAT_EQ(States().materialTextureMipBias, c.mipBias) << c.mode;
  }
}

TEST_F(RenderStateDrawablesTest, TheBackBufferCopyAndTargetCopiesGoToTheDevice) {
  // The capture takes the colour target bound at the time of the draw, so one has to be bound
  // first.
  States().boundColourTarget = &target;
  zyn::QueueNeedPredatorTexture(DepthMask(), 0.0f)->Draw(0, nullptr);
  EXPECT_EQ(States().backBufferCaptures, 1u);
  EXPECT_EQ(States().backBufferCopy, &target);
  zyn::QueueNeedPredatorTexture(DepthMask(), 0.0f)->Draw(0, nullptr);
  EXPECT_EQ(States().backBufferCaptures, 1u) << "a copy that exists is kept";
  const uint32_t invalidations = States().cachedStateInvalidations;
  // Unlike the request above, this captures again although a copy exists, and it also invalidates
  // the cache.
  zyn::QueueBindBackBuffer(DepthMask(), 0.0f)->Draw(0, nullptr);
  EXPECT_EQ(States().backBufferCaptures, 2u);
  EXPECT_EQ(States().cachedStateInvalidations, invalidations + 1);
  // A missing side still yields a drawable, unlike the eviction of a null target; the drawable
  // simply makes no device call.
  zyn::QueueCopyRenderTarget(&target, nullptr, DepthMask(), 0.0f)->Draw(0, nullptr);
  EXPECT_EQ(device.CountCalls("CopyRenderTarget"), 0u);
  zyn::QueueCopyRenderTarget(&target, &target, DepthMask(), 0.0f)->Draw(0, nullptr);
  EXPECT_EQ(device.CountCalls("CopyRenderTarget"), 1u);
}

}  // namespace render_state_drawables_test
