/*
 * Computes a render pass mask from a material's flags and a blend word. Fixed-pass and decal
 * materials return a complete mask at once; the others start from a base mask and gain passes by
 * blending, colour copy and shadow flags. A last stage adjusts the normal and second depth passes.
 * TranslucentBlendWord supplies the word for running the same computation on translucent geometry.
 */
#include "engine/render/models/MaterialPassMask.h"

#include "engine/render/models/CommonMaterial.h"

namespace zyn {

namespace {

constexpr uint32_t kBlendOn = 0x1;
constexpr int kOperationShift = 1;
constexpr uint32_t kOperationMask = 0x7;
constexpr uint32_t kOperationNotOpaque = 5;
constexpr int kModeShift = 24;
constexpr uint32_t kModeMask = 0x7;
constexpr uint32_t kModeNoAlphaTest = 7;
constexpr int32_t kRenderModeDirect3D11 = 1;

// Flags A.
constexpr uint32_t kAAlphaBloom = 0x2;
constexpr uint32_t kADepthWhenBlended = 0x400;
constexpr uint32_t kASecondTranslucent = 0x4000;
// Flags B.
constexpr uint32_t kBColourCopyPass = 0x2;
constexpr uint32_t kBNoSecondDepth = 0x20;
constexpr uint32_t kBNoNormalPass = 0x40;
constexpr uint32_t kBFixedPasses = 0x80;
constexpr uint32_t kBDecalApply = 0x4000;
constexpr uint32_t kBDecalNormal = 0x8000;
constexpr uint32_t kBShadowCaster = 0x40000000;

// Masks and pass bits.
constexpr uint32_t kFixedMask = 0x8801;
constexpr uint32_t kDecalApplyOnly = 0x200;
constexpr uint32_t kDecalApplyAndNormal = 0x2200;
constexpr uint32_t kBaseWithAlphaBloom = 0xFFFF4154;
constexpr uint32_t kBase = 0xFFFF4144;
constexpr uint32_t kShadowPass = 0x80;
constexpr uint32_t kDepthPasses = 0x8001;
constexpr uint32_t kColourCopyPass = 0x20;
constexpr uint32_t kSecondTranslucentPass = 0x400;
constexpr uint32_t kTranslucentPass = 0x8;
constexpr uint32_t kDepthAndComposite = 0x3;
constexpr uint32_t kNormalPass = 0x1000;
constexpr uint32_t kSecondDepthPass = 0x8000;

// Translucent blend words.
constexpr uint32_t kAlphaBlend = 0x06540541;
constexpr uint32_t kAdditive = 0x06010010;
constexpr uint32_t kAdditiveTested = 0x0E010010;
constexpr uint32_t kAdditiveModeTwo = 0x16010010;
constexpr uint32_t kOpaqueTinted = 0x0701A01A;
constexpr uint32_t kTinted = 0x0601A01A;

uint32_t Operation(uint32_t word) { return (word >> kOperationShift) & kOperationMask; }

}  // namespace

uint32_t ComputeMaterialPassMask(const MaterialPassInputs& inputs, uint32_t blendWord) {
  const uint32_t a = inputs.flagsA;
  const uint32_t b = inputs.flagsB;
  const bool blended = (blendWord & kBlendOn) != 0;
  if ((b & kBFixedPasses) != 0) return kFixedMask;
  if ((b & kBDecalApply) != 0) return (b & kBDecalNormal) != 0 ? kDecalApplyAndNormal : kDecalApplyOnly;
  uint32_t mask = blended && (a & kAAlphaBloom) != 0 ? kBaseWithAlphaBloom : kBase;
  // Colour copy materials take the second branch even when unblended; there the shadow pass needs
  // blending as well as the depth flag.
  if (!blended && (b & kBColourCopyPass) == 0) {
    if ((b & kBShadowCaster) != 0) mask |= kShadowPass;
  } else if ((a & kADepthWhenBlended) != 0) {
    mask |= kDepthPasses;
    if (blended && (b & kBShadowCaster) != 0) mask |= kShadowPass;
  }
  if ((b & kBColourCopyPass) != 0) {
    mask |= kColourCopyPass;
  } else if (blended) {
    mask |= (a & kASecondTranslucent) != 0 ? kSecondTranslucentPass : kTranslucentPass;
  } else {
    // With no flags set in Direct3D 11 mode, an unblended material ends as 0xFFFF4144 | 0x3 |
    // 0x8000 = 0xFFFFC147, or as 0xFFFF5147 when it has pass record 7.
    mask |= kDepthAndComposite;
    mask |= inputs.hasPassRecord7 ? kNormalPass : kSecondDepthPass;
  }
  if (inputs.renderMode != kRenderModeDirect3D11) {
    if (!blended && Operation(blendWord) == kOperationNotOpaque) {
      // Without the normal pass no later step would change the mask.
      if ((mask & kNormalPass) == 0) return mask;
      mask |= kSecondDepthPass;
    }
    // kBNoSecondDepth holds back only this addition, not the one made for operation 5 above.
    if ((mask & kNormalPass) != 0 && !IsOpaqueBlendState(blendWord) && (b & kBNoSecondDepth) == 0) {
      mask |= kSecondDepthPass;
    }
  }
  // Must follow the block above, which still tests the normal pass bit. The swap turns 0xFFFF5147
  // into 0xFFFFC147, whatever kBNoSecondDepth says.
  if ((mask & kNormalPass) != 0 && (b & kBNoNormalPass) != 0) mask = (mask & ~kNormalPass) | kSecondDepthPass;
  return mask;
}

uint32_t TranslucentBlendWord(uint32_t kind, uint32_t own) {
  switch (kind) {
    case 0:
      return own;
    case 1:
      return kAlphaBlend;
    case 2:
      return kAdditive;
    case 3:
      return kAdditiveTested;
    case 4:
      return kAdditiveModeTwo;
    case 5: {
      // An own word of 0x07000000 (unblended, mode 7, operation 0) gives kOpaqueTinted; 0x06000000
      // fails the mode test and gives kTinted. A blended own word is kept.
      const bool opaqueUntested = (own & kBlendOn) == 0 && ((own >> kModeShift) & kModeMask) == kModeNoAlphaTest &&
                                  Operation(own) != kOperationNotOpaque;
      if (opaqueUntested) return kOpaqueTinted;
      return (own & kBlendOn) != 0 ? own : kTinted;
    }
    default:
      return kAlphaBlend;
  }
}

}  // namespace zyn
