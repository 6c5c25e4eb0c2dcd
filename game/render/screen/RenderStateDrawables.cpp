/*
 * Turns small device-state changes into records that sit in a pass's sort order among the draws
 * they affect. A queue function only stores its arguments through QueueFrameDrawable; the matching
 * class does the work later in Draw, where the state-changing ones edit the device's
 * DeviceRenderStates and then report change bits through ApplyChanges. Order therefore comes from
 * pass mask and sort key, and a value read in Draw is the one current at that point of the pass.
 * Blend, stencil and colour-write each use one class for locked, unlocked and restoring forms,
 * chosen by two flags.
 */
#include "game/render/screen/RenderStateDrawables.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/resources/IRenderSurface.h"
#include "game/render/screen/QueueFrameDrawable.h"
#include "game/render/screen/ScreenEffectShaderLib.h"
#include "game/render/screen/ScreenEffectTotals.h"

namespace zyn {
namespace {

// The state the drawables change lies with the device that draws them.
DeviceRenderStates* States() { return g_renderDevice != nullptr ? &g_renderDevice->GetRenderStates() : nullptr; }

// The back end takes the changed states into its own at this point of the pass.
void ApplyChanges(uint32_t changes) {
  // The bits name what the caller has just edited, so the edit must come first. Without a device
  // the call does nothing.
  if (g_renderDevice != nullptr) g_renderDevice->ApplyRenderStates(changes);
}

// Holds one entry per slot and is not a stack: a second save to a slot before its restore
// overwrites the first texture. Entries are written while a pass draws, not while it is queued.
RenderTexture* g_savedGlobalTextures[DeviceRenderStates::kGlobalTextureSlots] = {};

// Holds raw pointers and owns neither surface, so both must still exist when the pass draws.
// QueueFrameDrawable builds records in frame memory and never destroys them, so no record here may
// own something that needs a destructor.
class EvictRenderTargetDrawable final : public IRenderDrawable {
 public:
  EvictRenderTargetDrawable(IRenderSurface* target, IRenderSurface* second) : target_(target), second_(second) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    // There is no null test on the first target because QueueEvictRenderTarget turns null away
    // before a record is made; the second is optional.
    target_->Discard();
    if (second_ != nullptr) second_->Discard();
  }

 private:
  IRenderSurface* target_;
  IRenderSurface* second_;
};

// One record serves plain bind, save and bind, and restore. The flags are handled in the order
// save, restore, bind, and the slot is checked here, so an out-of-range slot is queued but does
// nothing when drawn.
class BindGlobalTextureDrawable final : public IRenderDrawable {
 public:
  BindGlobalTextureDrawable(uint32_t slot, RenderTexture* texture, bool save, bool restore)
      : slot_(slot), texture_(texture), save_(save), restore_(restore) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    DeviceRenderStates* states = States();
    if (states == nullptr || slot_ >= DeviceRenderStates::kGlobalTextureSlots) return;
    // The old texture must be read before SetGlobalTexture replaces it, or the save would hold the
    // new one.
    if (save_) g_savedGlobalTextures[slot_] = states->GetGlobalTexture(slot_);
    // A restore can't know its texture when it is queued, because the save draws later; it is
    // fetched here and replaces the null payload.
    if (restore_) texture_ = g_savedGlobalTextures[slot_];
    states->SetGlobalTexture(slot_, texture_);
    ApplyChanges(RenderStateChange::kGlobalTextures);
  }

 private:
  uint32_t slot_;
  RenderTexture* texture_;
  bool save_;
  bool restore_;
};

// The setting stays as left until another record changes it, so a caller that switches it off for
// some draws must queue the opposite toggle after them.
class ToggleSSAADrawable final : public IRenderDrawable {
 public:
  explicit ToggleSSAADrawable(bool on) : on_(on) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    if (RenderMode != kRenderModeD3D11 || States() == nullptr) return;
    States()->supersampling = on_;
    ApplyChanges(RenderStateChange::kSupersampling);
  }

 private:
  bool on_;
};

// Takes the current target as the back-buffer copy and drops the back end's cached state.
class BindBackBufferDrawable final : public IRenderDrawable {
 public:
  void Draw(uint32_t, IRenderDrawable*) override {
    DeviceRenderStates* states = States();
    if (states == nullptr) return;
    // The copy is taken from whatever target is current when this record draws, so its sort key
    // must place it after the draws the copy should contain.
    states->CaptureBackBuffer();
    states->InvalidateCachedState();
    ApplyChanges(RenderStateChange::kCachedState);
  }
};

// The back-buffer copy, taken only when none exists yet.
class NeedPredatorTextureDrawable final : public IRenderDrawable {
 public:
  void Draw(uint32_t, IRenderDrawable*) override {
    DeviceRenderStates* states = States();
    // The test runs at draw time, so a copy captured by an earlier record is kept and this one
    // costs nothing. An existing copy is not refreshed.
    if (states != nullptr && states->backBufferCopy == nullptr)
      states->CaptureBackBuffer();
  }
};

// Changes no state when drawn; the record only takes a place in the sort order.
class UnbindBackBufferDrawable final : public IRenderDrawable {
 public:
  void Draw(uint32_t, IRenderDrawable*) override {}
};

// The request is combined with the device's capability: asking for true where
// destinationAlphaCapable is 0 stores false, and asking for false stores false on every device.
class SetUseDestAlphaForBloomDrawable final : public IRenderDrawable {
 public:
  explicit SetUseDestAlphaForBloomDrawable(bool use) : use_(use) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    if (DeviceRenderStates* states = States()) {
      states->useDestinationAlphaForBloom = use_ && states->destinationAlphaCapable != 0;
      ApplyChanges(RenderStateChange::kDestinationAlpha);
    }
  }

 private:
  bool use_;
};

// Sets a plain flag with no lock or saved value, so the additive state lasts until a record with
// false is drawn.
class SetOARAdditiveHackDrawable final : public IRenderDrawable {
 public:
  explicit SetOARAdditiveHackDrawable(bool on) : on_(on) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    if (DeviceRenderStates* states = States()) {
      states->offscreenAlphaAdditive = on_;
      ApplyChanges(RenderStateChange::kOffscreenAlphaAdditive);
    }
  }

 private:
  bool on_;
};

// With lock set the state is applied and then held; with unlock set the hold is dropped first;
// with neither the lock is left as it stands. Lock wins if both are set, since that branch returns
// early.
class SetBlendModeDrawable final : public IRenderDrawable {
 public:
  SetBlendModeDrawable(uint32_t word, uint8_t reference, uint32_t factor, bool lock, bool unlock)
      : word_(word), factor_(factor), reference_(reference), lock_(lock), unlock_(unlock) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    DeviceRenderStates* states = States();
    if (states == nullptr) return;
    if (lock_) {
      // Applied before the lock is raised, since a blend change made under the lock is ignored.
      // For the same reason a second locked set needs a restore in between to take effect.
      states->ApplyBlend(word_, reference_, factor_);
      states->blendLocked = true;
      ApplyChanges(RenderStateChange::kBlend);
      return;
    }
    // The lock has to fall before ApplyBlend, or the default state would be ignored and the locked
    // one would stay in force.
    if (unlock_) states->blendLocked = false;
    states->ApplyBlend(word_, reference_, factor_);
    states->InvalidateCachedState();
    ApplyChanges(RenderStateChange::kBlend | RenderStateChange::kCachedState);
  }

 private:
  uint32_t word_;
  uint32_t factor_;
  uint8_t reference_;
  bool lock_;
  bool unlock_;
};

// Writes both fields whichever way the lock goes, so an unlocking record also replaces the stored
// factor.
class LockBlendSrcAlphaDrawable final : public IRenderDrawable {
 public:
  LockBlendSrcAlphaDrawable(bool lock, uint32_t factor) : lock_(lock), factor_(factor) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    DeviceRenderStates* states = States();
    if (states == nullptr) return;
    states->lockBlendSourceAlpha = lock_;
    states->forcedAlphaSourceFactor = factor_;
    ApplyChanges(RenderStateChange::kBlendSourceAlpha);
  }

 private:
  bool lock_;
  uint32_t factor_;
};

// Follows the same three cases as the blend record, but keeps its own copy of the stencil words,
// so the caller's record may go out of scope after queueing.
class SetStencilDrawable final : public IRenderDrawable {
 public:
  SetStencilDrawable(const StencilRecord& record, bool lock, bool unlock)
      : record_(record), lock_(lock), unlock_(unlock) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    DeviceRenderStates* states = States();
    if (states == nullptr) return;
    if (lock_) {
      states->ApplyStencil(record_);
      states->stencilLocked = true;
      ApplyChanges(RenderStateChange::kStencil);
      return;
    }
    // Cleared ahead of ApplyStencil so that the restored record is not turned away by the lock.
    if (unlock_) states->stencilLocked = false;
    states->ApplyStencil(record_);
    states->InvalidateCachedState();
    ApplyChanges(RenderStateChange::kStencil | RenderStateChange::kCachedState);
  }

 private:
  StencilRecord record_;
  bool lock_;
  bool unlock_;
};

// Differs from blend and stencil in having no lock flag: the lock is the forced mask itself, and
// all channels means unlocked.
class SetColorWriteModeDrawable final : public IRenderDrawable {
 public:
  SetColorWriteModeDrawable(uint32_t mask, bool lock, bool unlock) : mask_(mask), lock_(lock), unlock_(unlock) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    DeviceRenderStates* states = States();
    if (states == nullptr) return;
    if (lock_) {
      states->ApplyColourWriteMask(mask_);
      // Takes the mask as it came out of ApplyColourWriteMask, not the one passed in, so nested
      // locks can only narrow. With 7 forced, a request for 12 leaves 4, and 4 becomes the forced
      // mask.
      states->forcedColourWriteMask = states->colourWriteMask;
      ApplyChanges(RenderStateChange::kColourWrite);
      return;
    }
    // Widened before the mask is applied; otherwise a restore to 15 under a forced 7 would still
    // give 7.
    if (unlock_) states->forcedColourWriteMask = DeviceRenderStates::kAllChannels;
    states->ApplyColourWriteMask(mask_);
    states->InvalidateCachedState();
    ApplyChanges(RenderStateChange::kColourWrite | RenderStateChange::kCachedState);
  }

 private:
  uint32_t mask_;
  bool lock_;
  bool unlock_;
};

// Stores an absolute value and remembers no earlier one, so a caller that turns planes off must
// queue its own record to turn them on again.
class SetClipPlaneEnableDrawable final : public IRenderDrawable {
 public:
  explicit SetClipPlaneEnableDrawable(uint8_t enable) : enable_(enable) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    DeviceRenderStates* states = States();
    if (states == nullptr) return;
    uint32_t changes = RenderStateChange::kCachedState;
    // The planes are applied again only on a real change, while the cached state is dropped either
    // way.
    if (enable_ != states->clipPlaneEnable) {
      states->clipPlaneEnable = enable_;
      states->ApplyClipPlanes();
      changes |= RenderStateChange::kClipPlanes;
    }
    states->InvalidateCachedState();
    ApplyChanges(changes);
  }

 private:
  uint8_t enable_;
};

// Null surfaces are accepted at queueing and skipped here, so a returned record does not prove
// that a copy takes place.
class CopyRenderTargetDrawable final : public IRenderDrawable {
 public:
  CopyRenderTargetDrawable(IRenderSurface* destination, IRenderSurface* source)
      : destination_(destination), source_(source) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    if (destination_ != nullptr && source_ != nullptr && g_renderDevice != nullptr)
      g_renderDevice->CopyRenderTarget(destination_, source_);
  }

 private:
  IRenderSurface* destination_;
  IRenderSurface* source_;
};

// The bias stays in the device state after the draws that wanted it, so a caller must queue
// another record to put it back.
class SetMaterialTextureMipBiasDrawable final : public IRenderDrawable {
 public:
  explicit SetMaterialTextureMipBiasDrawable(float bias) : bias_(bias) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    if (RenderMode != kRenderModeD3D9 || States() == nullptr) return;
    States()->materialTextureMipBias = bias_;
    ApplyChanges(RenderStateChange::kMipBias);
  }

 private:
  float bias_;
};

// Blend factor colour used by the restore, beside the default blend word and alpha reference.
constexpr uint32_t kRestoredBlendFactor = 0;

// Takes mask and key last like the public functions, then moves them to the front for
// QueueFrameDrawable, whose remaining arguments must match the record's constructor order.
IRenderDrawable* QueueBlend(uint32_t word, uint8_t reference, uint32_t factor, bool lock, bool unlock,
                            uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetBlendModeDrawable>(passMask, sortKey, word, reference, factor, lock, unlock);
}

}  // namespace

// Null means an out-of-range slot, a slot never saved, or a saved null binding. Asked while
// queueing, it does not yet show saves queued for the same pass.
RenderTexture* GetSavedGlobalTexture(uint32_t slot) {
  return slot < DeviceRenderStates::kGlobalTextureSlots ? g_savedGlobalTextures[slot] : nullptr;
}

IRenderDrawable* QueueEvictRenderTarget(IRenderSurface* target, uint32_t passMask, float sortKey) {
  if (target == nullptr) return nullptr;
  // Counted when the request is made, before the record is known to fit in frame memory.
  CountEffectTargetEvicted();
  return QueueFrameDrawable<EvictRenderTargetDrawable>(passMask, sortKey, target, nullptr);
}

IRenderDrawable* QueueBindGlobalTexture(uint32_t slot, RenderTexture* texture, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<BindGlobalTextureDrawable>(passMask, sortKey, slot, texture, false, false);
}

IRenderDrawable* QueueSaveAndBindGlobalTexture(uint32_t slot, RenderTexture* texture, uint32_t passMask,
                                               float sortKey) {
  return QueueFrameDrawable<BindGlobalTextureDrawable>(passMask, sortKey, slot, texture, true, false);
}

IRenderDrawable* QueueRestoreGlobalTexture(uint32_t slot, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<BindGlobalTextureDrawable>(passMask, sortKey, slot, nullptr, false, true);
}

IRenderDrawable* QueueToggleSSAA(bool on, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<ToggleSSAADrawable>(passMask, sortKey, on);
}

IRenderDrawable* QueueBindBackBuffer(uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<BindBackBufferDrawable>(passMask, sortKey);
}

IRenderDrawable* QueueUnbindBackBuffer(uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<UnbindBackBufferDrawable>(passMask, sortKey);
}

IRenderDrawable* QueueNeedPredatorTexture(uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<NeedPredatorTextureDrawable>(passMask, sortKey);
}

IRenderDrawable* QueueSetUseDestAlphaForBloom(bool use, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetUseDestAlphaForBloomDrawable>(passMask, sortKey, use);
}

IRenderDrawable* QueueSetOARAdditiveHack(bool on, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetOARAdditiveHackDrawable>(passMask, sortKey, on);
}

IRenderDrawable* QueueSetBlendMode(uint32_t blendWord, uint8_t alphaReference, uint32_t blendFactorColour,
                                   uint32_t passMask, float sortKey) {
  return QueueBlend(blendWord, alphaReference, blendFactorColour, true, false, passMask, sortKey);
}

IRenderDrawable* QueueRestoreBlendMode(uint32_t passMask, float sortKey) {
  return QueueBlend(DeviceRenderStates::kDefaultBlendWord, DeviceRenderStates::kDefaultAlphaReference,
                    kRestoredBlendFactor,
                    false, true, passMask, sortKey);
}

IRenderDrawable* QueueLockBlendSrcAlpha(bool lock, uint32_t factorIndex, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<LockBlendSrcAlphaDrawable>(passMask, sortKey, lock, factorIndex);
}

IRenderDrawable* QueueSetStencil(const StencilRecord& record, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetStencilDrawable>(passMask, sortKey, record, true, false);
}

IRenderDrawable* QueueRestoreStencil(uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetStencilDrawable>(passMask, sortKey, DeviceRenderStates::kDefaultStencil, false, true);
}

// Leaves both flags false, so the stencil lock is neither raised nor dropped, and a lock already
// held still decides the outcome.
IRenderDrawable* QueueSetStencilUnlocked(const StencilRecord& record, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetStencilDrawable>(passMask, sortKey, record, false, false);
}

IRenderDrawable* QueueSetColorWriteMode(uint32_t mask, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetColorWriteModeDrawable>(passMask, sortKey, mask, true, false);
}

IRenderDrawable* QueueRestoreColorWriteMode(uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetColorWriteModeDrawable>(passMask, sortKey, DeviceRenderStates::kAllChannels, false,
                                                       true);
}

// Leaves the forced mask alone, so under a lock the result is the overlap of the two masks.
IRenderDrawable* QueueSetColorWriteModeUnlocked(uint32_t mask, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetColorWriteModeDrawable>(passMask, sortKey, mask, false, false);
}

IRenderDrawable* QueueSetClipPlaneEnable(uint8_t enable, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetClipPlaneEnableDrawable>(passMask, sortKey, enable);
}

IRenderDrawable* QueueCopyRenderTarget(IRenderSurface* destination, IRenderSurface* source, uint32_t passMask,
                                       float sortKey) {
  // Done at queueing time so the library is in place before the pass reaches the copy.
  EnsureScreenEffectShaderLib();
  return QueueFrameDrawable<CopyRenderTargetDrawable>(passMask, sortKey, destination, source);
}

IRenderDrawable* QueueSetMaterialTextureMipBias(float bias, uint32_t passMask, float sortKey) {
  return QueueFrameDrawable<SetMaterialTextureMipBiasDrawable>(passMask, sortKey, bias);
}

}  // namespace zyn
