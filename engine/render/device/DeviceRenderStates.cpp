/*
 * Changes the kept device state in plain fields, without calling any graphics API. Blend and
 * stencil changes pass through their locks first, and a raised lock drops the change instead of
 * deferring it. Texture slots are range-checked, so an index out of range reads null or changes
 * nothing.
 */
#include "engine/render/device/DeviceRenderStates.h"

namespace zyn {

bool DeviceRenderStates::GlobalSlotOfSceneEntry(uint32_t entry, uint32_t* slot) {
  if (entry < kFirstGlobalSceneEntry || entry >= kFirstGlobalSceneEntry + kGlobalTextureSlots) return false;
  *slot = entry - kFirstGlobalSceneEntry;
  return true;
}

RenderTexture* DeviceRenderStates::GetGlobalTexture(uint32_t slot) const {
  return slot < kGlobalTextureSlots ? globalTextures[slot] : nullptr;
}

void DeviceRenderStates::SetGlobalTexture(uint32_t slot, RenderTexture* texture) {
  if (slot < kGlobalTextureSlots) globalTextures[slot] = texture;
}

void DeviceRenderStates::CaptureBackBuffer() {
  backBufferCopy = boundColourTarget;
  ++backBufferCaptures;
}

void DeviceRenderStates::ApplyBlend(uint32_t word, uint8_t reference, uint32_t factorColour) {
  if (blendLocked) return;
  if (lockBlendSourceAlpha) {
    using Fields = BlendWordFields;
    // With a forced factor of 0, the default word 0x06540541 has its colour destination 5 copied
    // to alpha and bit 12 set, giving 0x06541541; clearing the alpha source then gives 0x06501541.
    if ((word & Fields::kSeparateAlpha) == 0) {
      const uint32_t destination = word >> Fields::kColourDestinationShift & Fields::kFactorMask;
      word = (word & ~(Fields::kFactorMask << Fields::kAlphaDestinationShift)) |
             destination << Fields::kAlphaDestinationShift | Fields::kSeparateAlpha;
    }
    word = (word & ~(Fields::kFactorMask << Fields::kAlphaSourceShift)) |
           (forcedAlphaSourceFactor & Fields::kFactorMask) << Fields::kAlphaSourceShift;
  }
  blendWord = word;
  alphaReference = reference;
  blendFactorColour = factorColour;
}

void DeviceRenderStates::RecordReducedTexture(bool depth, RenderTexture* texture, uint32_t frameIndex) {
  RenderTexture*& kept = depth ? reducedDepthTexture : reducedSceneTexture;
  uint32_t& frame = depth ? reducedDepthFrame : reducedSceneFrame;
  // The first texture recorded in a frame wins. The null test matters in frame 0, which equals the
  // counters' starting value.
  if (kept != nullptr && frame == frameIndex) return;
  kept = texture;
  frame = frameIndex;
}

void DeviceRenderStates::ApplyStencil(const StencilRecord& record) {
  if (!stencilLocked) stencil = record;
}

}  // namespace zyn
