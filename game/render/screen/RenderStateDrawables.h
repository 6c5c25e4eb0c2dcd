#pragma once
// The drawables that change device state at their point of a pass, between the screen
// effects' full-screen draws: release a target's memory, bind global textures (saving and
// restoring a slot), switch supersampling, take the back-buffer copy, set blend, stencil and
// colour-write state with or without their locks, enable clip planes, copy a target, set the
// mip bias. Each queue function takes the pass mask and the sort key last and places its
// record in frame memory; the record applies its change when its pass draws it.
//
//   zyn::QueueSetBlendMode(word, 0x80, 0, mask, key);     // locked across the material draws
//   ... material draws ...
//   zyn::QueueRestoreBlendMode(mask, key + 1.0f);         // unlocked, default state
//
// The set-and-lock protocol: a locked setter applies its state and raises the lock without
// invalidating the back end's cached state; the restore drops the lock, applies the default
// and invalidates the cache. Blend and stencil changes are ignored while locked; colour-write
// masks are combined with the forced mask, so a lock lets later draws only drop channels.

#include <cstdint>

#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class IRenderSurface;
class RenderTexture;

/// The global textures saved by QueueSaveAndBindGlobalTexture, one per slot, for the process.
RenderTexture* GetSavedGlobalTexture(uint32_t slot);

/// Null target: nothing queued, null returned.
IRenderDrawable* QueueEvictRenderTarget(IRenderSurface* target, uint32_t passMask, float sortKey);
IRenderDrawable* QueueBindGlobalTexture(uint32_t slot, RenderTexture* texture, uint32_t passMask, float sortKey);
/// Saves the slot's texture as it draws, then binds the new one.
IRenderDrawable* QueueSaveAndBindGlobalTexture(uint32_t slot, RenderTexture* texture, uint32_t passMask,
                                               float sortKey);
/// Binds what the slot's saved entry holds (null before any save).
IRenderDrawable* QueueRestoreGlobalTexture(uint32_t slot, uint32_t passMask, float sortKey);
/// Direct3D 11 only.
IRenderDrawable* QueueToggleSSAA(bool on, uint32_t passMask, float sortKey);
/// Captures the current target into the back-buffer copy and invalidates the cached state.
IRenderDrawable* QueueBindBackBuffer(uint32_t passMask, float sortKey);
/// Marks the end of a back-buffer use.
IRenderDrawable* QueueUnbindBackBuffer(uint32_t passMask, float sortKey);
/// Captures the back-buffer copy when none exists yet.
IRenderDrawable* QueueNeedPredatorTexture(uint32_t passMask, float sortKey);
IRenderDrawable* QueueSetUseDestAlphaForBloom(bool use, uint32_t passMask, float sortKey);
IRenderDrawable* QueueSetOARAdditiveHack(bool on, uint32_t passMask, float sortKey);
/// Applies the blend state and raises the blend lock.
IRenderDrawable* QueueSetBlendMode(uint32_t blendWord, uint8_t alphaReference, uint32_t blendFactorColour,
                                   uint32_t passMask, float sortKey);
/// Drops the lock and applies the default blend state (0x06540541, reference 0x80).
IRenderDrawable* QueueRestoreBlendMode(uint32_t passMask, float sortKey);
IRenderDrawable* QueueLockBlendSrcAlpha(bool lock, uint32_t factorIndex, uint32_t passMask, float sortKey);
/// Applies the stencil record and raises the stencil lock.
IRenderDrawable* QueueSetStencil(const StencilRecord& record, uint32_t passMask, float sortKey);
/// Drops the lock and applies the default stencil record.
IRenderDrawable* QueueRestoreStencil(uint32_t passMask, float sortKey);
IRenderDrawable* QueueSetStencilUnlocked(const StencilRecord& record, uint32_t passMask, float sortKey);
/// Applies the mask (15 = all four channels) and forces it on later masks.
IRenderDrawable* QueueSetColorWriteMode(uint32_t mask, uint32_t passMask, float sortKey);
/// Back to all channels, unforced.
IRenderDrawable* QueueRestoreColorWriteMode(uint32_t passMask, float sortKey);
IRenderDrawable* QueueSetColorWriteModeUnlocked(uint32_t mask, uint32_t passMask, float sortKey);
/// Re-applies the clip planes when the enable byte changes; invalidates the cached state.
IRenderDrawable* QueueSetClipPlaneEnable(uint8_t enable, uint32_t passMask, float sortKey);
/// Makes sure the screen-effect shader library exists; copies when both targets are set.
IRenderDrawable* QueueCopyRenderTarget(IRenderSurface* destination, IRenderSurface* source, uint32_t passMask,
                                       float sortKey);
/// Direct3D 9 only.
IRenderDrawable* QueueSetMaterialTextureMipBias(float bias, uint32_t passMask, float sortKey);

}  // namespace zyn
