#pragma once
// The device state that drawables queued between full-screen draws, and the passes' own
// callbacks, change at their point of a pass: the eight global texture slots, the back-buffer
// copy, and the blend, stencil, colour-write, clip-plane, depth-bias and depth state with their
// locks, beside a few switches of the screen effects. The back ends read it when they draw; a
// change counts as an invalidation of the back end's cached state where the caller says so.
//
//   DeviceRenderStates& states = device->GetRenderStates();
//   states.ApplyBlend(word, reference, factor);   // ignored while the blend lock is raised
//   states.blendLocked = true;                    // later blend changes are ignored
//
// Main thread while the frame is built, the device's thread while it draws: never both.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class IRenderSurface;
class RenderTexture;

/// What a render-state drawable changed, for the back end to take into its own state at
/// that point of the pass (CommonRenderDevice::ApplyRenderStates).
struct RenderStateChange {
  static constexpr uint32_t kBlend = 1u << 0;             ///< blend word, reference, factor, lock
  static constexpr uint32_t kBlendSourceAlpha = 1u << 1;  ///< the forced alpha source factor
  static constexpr uint32_t kStencil = 1u << 2;           ///< stencil record and lock
  static constexpr uint32_t kColourWrite = 1u << 3;       ///< mask and forced mask
  static constexpr uint32_t kClipPlanes = 1u << 4;        ///< clip-plane enable
  static constexpr uint32_t kCachedState = 1u << 5;       ///< the back end's cached state is stale
  static constexpr uint32_t kMipBias = 1u << 6;           ///< material texture mip bias
  static constexpr uint32_t kGlobalTextures = 1u << 7;    ///< a global texture slot
  static constexpr uint32_t kSupersampling = 1u << 8;     ///< the supersampling switch
  static constexpr uint32_t kDestinationAlpha = 1u << 9;  ///< the use-destination-alpha-for-bloom switch
  static constexpr uint32_t kOffscreenAlphaAdditive = 1u << 10;  ///< the offscreen-alpha additive switch
  static constexpr uint32_t kDepthBias = 1u << 11;               ///< depth bias and its lock
  static constexpr uint32_t kDepthState = 1u << 12;              ///< held depth comparison and writes
};

/// Depth comparisons in the Direct3D numbering both back ends share.
struct DepthComparison {
  static constexpr uint32_t kLess = 2;
  static constexpr uint32_t kAlways = 8;
};

/// The render core's stencil record: four 32-bit words as the back ends encode them.
struct StencilRecord {
  uint32_t words[4];
};

/// A stencil record's fields: words 0 and 1 the front and back faces (bit 0 on; 1-3
/// function; 4-7 pass, 8-11 fail and 12-15 depth-fail operations; 16-23 reference; 24-31
/// read mask), word 2's low byte the write mask. Word 1 on makes the stencil two-sided; off,
/// the back faces take the front's. Codes read through the tables in the Direct3D numbering
/// both back ends share.
struct StencilRecordFields {
  static constexpr uint32_t kEnable = 1u << 0;
  static constexpr uint32_t kFunctionShift = 1;
  static constexpr uint32_t kFunctionMask = 0x7;
  static constexpr uint32_t kPassShift = 4;
  static constexpr uint32_t kFailShift = 8;
  static constexpr uint32_t kDepthFailShift = 12;
  static constexpr uint32_t kOperationMask = 0xF;
  static constexpr uint32_t kReferenceShift = 16;
  static constexpr uint32_t kReadMaskShift = 24;
  static constexpr uint32_t kByteMask = 0xFF;
  static constexpr uint32_t kFront = 0;
  static constexpr uint32_t kBack = 1;
  static constexpr uint32_t kWriteMaskWord = 2;
  static constexpr uint32_t kFunctions[kFunctionMask + 1] = {1, 2, 3, 4, 5, 6, 7, 8};
  static constexpr uint32_t kOperations[kOperationMask + 1] = {1, 2, 3, 7, 4, 8, 5, 6, 1, 1, 1, 1, 1, 1, 1, 1};

  static uint32_t Function(uint32_t word) { return kFunctions[word >> kFunctionShift & kFunctionMask]; }
  static uint32_t Operation(uint32_t word, uint32_t shift) { return kOperations[word >> shift & kOperationMask]; }
  static uint32_t Byte(uint32_t word, uint32_t shift) { return word >> shift & kByteMask; }
};

/// A blend word's fields (bit 0 on; 1-3 colour operation; 4-7 and 8-11 colour factors; 12
/// separate alpha; 13-15, 16-19 and 20-23 alpha operation and factors; 24-26 alpha test).
struct BlendWordFields {
  static constexpr uint32_t kBlendOn = 1u << 0;
  static constexpr uint32_t kSeparateAlpha = 1u << 12;
  static constexpr uint32_t kColourSourceShift = 4;
  static constexpr uint32_t kColourDestinationShift = 8;
  static constexpr uint32_t kAlphaSourceShift = 16;
  static constexpr uint32_t kAlphaDestinationShift = 20;
  static constexpr uint32_t kFactorMask = 0xF;
  static constexpr uint32_t kFactorOne = 1;
  /// Bits 0-23: the blend itself; the alpha test above them.
  static constexpr uint32_t kBlendBits = 0x00FFFFFFu;

  /// What a draw into a target that accumulates (the offscreen alpha target while the
  /// additive switch is on) takes: a word that does not blend adds its colour (one + one)
  /// instead of replacing what is there, its alpha test kept; a blending word stays.
  static uint32_t AdditiveUnlessBlending(uint32_t word) {
    if ((word & kBlendOn) != 0) return word;
    return (word & ~kBlendBits) | kBlendOn | kFactorOne << kColourSourceShift | kFactorOne << kColourDestinationShift;
  }
};

class DeviceRenderStates {
 public:
  static constexpr uint32_t kGlobalTextureSlots = 8;
  static constexpr uint32_t kAllChannels = 15;
  /// Source-alpha blending with the alpha test greater-equal against 0x80.
  static constexpr uint32_t kDefaultBlendWord = 0x06540541u;
  static constexpr uint8_t kDefaultAlphaReference = 0x80;
  static constexpr StencilRecord kDefaultStencil = {{0xFF00000Eu, 0xFF00000Eu, 0x0000FFFFu, 0u}};

  /// Materials read the global slots through their scene-texture references: entries 16-23
  /// of the scene's texture table are slots 0-7, entries no pass of a scene publishes.
  static constexpr uint32_t kFirstGlobalSceneEntry = 16;
  /// The global slot a scene-table entry reads; false for an entry that reads none.
  static bool GlobalSlotOfSceneEntry(uint32_t entry, uint32_t* slot);

  /// The texture bound to a slot; null for none and for slots of 8 or more.
  RenderTexture* GetGlobalTexture(uint32_t slot) const;
  /// A slot of 8 or more is ignored.
  void SetGlobalTexture(uint32_t slot, RenderTexture* texture);

  /// Keeps the bound colour target as the back-buffer copy (the back end makes the copy's
  /// contents).
  void CaptureBackBuffer();
  void InvalidateCachedState() { ++cachedStateInvalidations; }

  /// The blend state, unless the blend lock is raised; with the source-alpha lock the word's
  /// alpha source factor is the forced one (and a word without separate alpha gets it, its
  /// alpha destination factor copied from the colour destination factor).
  void ApplyBlend(uint32_t word, uint8_t alphaReference, uint32_t factorColour);
  /// The stencil record, unless the stencil lock is raised.
  void ApplyStencil(const StencilRecord& record);
  /// The mask combined with the forced mask.
  void ApplyColourWriteMask(uint32_t mask) { colourWriteMask = mask & forcedColourWriteMask; }
  /// The clip planes as they are enabled now (the back end applies them).
  void ApplyClipPlanes() { ++clipPlaneApplications; }

  RenderTexture* globalTextures[kGlobalTextureSlots] = {};
  IRenderSurface* backBufferCopy = nullptr;
  uint32_t backBufferCaptures = 0;
  uint32_t cachedStateInvalidations = 0;

  uint32_t blendWord = kDefaultBlendWord;
  uint8_t alphaReference = kDefaultAlphaReference;
  uint32_t blendFactorColour = 0;
  bool blendLocked = false;
  bool lockBlendSourceAlpha = false;
  uint32_t forcedAlphaSourceFactor = 0;

  StencilRecord stencil = kDefaultStencil;
  bool stencilLocked = false;

  uint32_t colourWriteMask = kAllChannels;
  uint32_t forcedColourWriteMask = kAllChannels;

  uint8_t clipPlaneEnable = 0;
  uint32_t clipPlaneApplications = 0;

  /// The constant depth bias in steps of a 24-bit depth buffer (-1024: drawn 1024 steps nearer),
  /// unless the depth-bias lock is raised; the drawables' own biases are ignored while it is.
  void ApplyDepthBias(int32_t steps) {
    if (!depthBiasLocked) depthBias = steps;
  }
  int32_t depthBias = 0;
  bool depthBiasLocked = false;
  /// While the depth lock is raised the drawables draw with this comparison and write switch,
  /// not their own; lowered, each draws with its own again.
  void HoldDepthState(uint32_t comparison, bool write) {
    depthComparison = comparison;
    depthWrite = write;
    depthLocked = true;
  }
  uint32_t depthComparison = DepthComparison::kLess;
  bool depthWrite = true;
  bool depthLocked = false;

  /// The targets a pass has bound at this point of its drawing, and the textures of the
  /// drawing scene's own colour and depth (the back end keeps them as it draws).
  IRenderSurface* boundColourTarget = nullptr;
  IRenderSurface* boundDepthTarget = nullptr;
  RenderTexture* sceneColourTexture = nullptr;
  RenderTexture* sceneDepthTexture = nullptr;
  /// The reduced depth and scene textures of frame `reducedFrame`: kept for the rest of the
  /// frame once recorded.
  void RecordReducedTexture(bool depth, RenderTexture* texture, uint32_t frameIndex);
  RenderTexture* reducedDepthTexture = nullptr;
  RenderTexture* reducedSceneTexture = nullptr;
  uint32_t reducedDepthFrame = 0;
  uint32_t reducedSceneFrame = 0;
  /// The drawing scene's depth conversions the screen effects read: device depth to view w
  /// and to view position (the back end keeps them as it draws).
  Vector4 sceneDepthToW = {};
  Vector4 sceneDepthToView = {};

  /// Direct3D 11: the drawing scene draws into the device's super-sampled targets.
  bool supersampling = false;
  /// The drawing scene's alpha channel holds the bloom mask: later draws keep it (colour
  /// only); the back end says whether its targets can hold it.
  bool useDestinationAlphaForBloom = false;
  uint8_t destinationAlphaCapable = 0;
  /// Draws that do not blend add their colour (BlendWordFields::AdditiveUnlessBlending).
  bool offscreenAlphaAdditive = false;
  float materialTextureMipBias = 0.0f;
};

}  // namespace zyn
