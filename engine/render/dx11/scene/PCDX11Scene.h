#pragma once
// The Direct3D 11 render scene: the common scene with the targets it draws into, the copies
// its passes take (the scene colour for passes that draw over it, quarter- and half-size
// targets for the game's effects, a second depth buffer for translucent depth) and the
// switch to the device's alternate targets. The device makes it at BeginScene in frame
// memory; drawing it binds its targets, clears them as asked, runs its passes between the
// pass callbacks (PCDX11PassCallbacks.h) and draws the letterbox bands.
//
//   auto* scene = new (frame) zyn::PCDX11Scene(device, number, flags, parent, view, colour, depth,
//                                              words, state);
//   scene->Draw(0, nullptr);            // on the drawing side
//   scene->ResolveColor();              // refresh the colour copy (pass 5)
//
// Scenes are never deleted, only forgotten with their frame.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/render/scene/CommonScene.h"

namespace zyn {

class PCDX11BaseTexture;
class PCDX11DepthBuffer;
class PCDX11RenderDevice;

/// Scene flags of the Direct3D 11 device.
inline constexpr uint32_t kSceneKeepShadowLists = 1u << 3;
inline constexpr uint32_t kSceneAlternateInDepthPass = 1u << 4;
inline constexpr uint32_t kSceneDrawsIntoSubFrame = 0x40;
/// Pass ids the scene and its callbacks treat apart.
inline constexpr uint32_t kPassDepth = 0;
inline constexpr uint32_t kPassPredatorRefresh = 5;
inline constexpr uint32_t kPassPredator = 6;
inline constexpr uint32_t kPassNormal = 12;
inline constexpr uint32_t kPassDepthSecond = 15;
/// Stencil clear values that make the depth pass clear its depth to 1.
inline constexpr uint32_t kStencilClearDepthA = 24;
inline constexpr uint32_t kStencilClearDepthB = 26;
/// Scene-parameter clear flags: colour, then the Direct3D depth and stencil bits above it.
inline constexpr uint32_t kSceneClearColour = 1u << 0;
inline constexpr uint32_t kSceneClearDepth = 1u << 1;
inline constexpr uint32_t kSceneClearStencil = 1u << 2;
/// The composite pass clears the colour itself under this flag.
inline constexpr uint32_t kSceneClearInComposite = 1u << 1;
inline constexpr uint32_t kSceneOptionLetterbox = 1u << 4;

/// What the game sets for a scene beyond its view: clears, the alpha protection and options.
struct PCDX11SceneParameters {
  uint32_t clearFlags = 0;
  Vector4 clearColour{0.0f, 0.0f, 0.0f, 0.0f};
  uint32_t stencilClear = 0;
  uint8_t protectAlphaOption = 0;
  uint32_t optionWord = 0;
  /// The composite pass draws into the far depth slice (constant vector 21 follows it).
  uint8_t farDepthSlice = 0;
  /// Copied into the scene's colour target and depth buffer before its clears (null: none).
  IRenderSurface* resolveSource = nullptr;
  IRenderSurface* depthSource = nullptr;
};

/// The per-view constants at vertex slot 9, in registers: view, projection, view-projection
/// and camera matrices, then the camera position, its view axis, the depth range (near,
/// far, far - near, 0) and the projection's scales (x, y, z, w term).
struct PCDX11ViewConstants {
  static constexpr int32_t kRegisters = 64;
  static constexpr int32_t kView = 0;
  static constexpr int32_t kProjection = 4;
  static constexpr int32_t kViewProjection = 8;
  static constexpr int32_t kCamera = 12;
  static constexpr int32_t kCameraPosition = 16;
  static constexpr int32_t kCameraAxis = 17;
  static constexpr int32_t kDepthRange = 18;
  static constexpr int32_t kProjectionScales = 19;
  static constexpr int32_t kUsed = 20;
  static constexpr uint32_t kVertexSlot = 9;
};

/// One band of the letterbox in clip space.
struct LetterboxQuad {
  float x0, y0, x1, y1;
};
inline constexpr uint32_t kMaxLetterboxQuads = 4;
/// The bands outside the view rectangle {x0, x1, ya, yb} of a W x H target; their count.
uint32_t LetterboxQuads(const float rect[4], float width, float height, LetterboxQuad out[kMaxLetterboxQuads]);

class PCDX11Scene final : public CommonScene {
 public:
  static constexpr uint32_t kHalfSizeSlots = 9;
  static constexpr uint32_t kHalfSizeAltOffset = 3;
  static constexpr uint32_t kResolveTextureWord = 4;
  /// Entries of the target table materials read.
  static constexpr uint32_t kTargetTableSize = 32;
  /// The scene's parameter block (its state block's sixteen vectors) in uber buffer 2.
  static constexpr int32_t kParameterBlockRegister = 27;

  /// The common scene; then the pass mask as this device draws it, the scene's pass lists
  /// from the frame arena, and the mask of its passes the device runs.
  PCDX11Scene(PCDX11RenderDevice* device, uintptr_t number, uint32_t flags, CommonScene* parent,
              const SceneViewDesc& view, IRenderSurface* colorTarget, IRenderSurface* depthTarget,
              const uintptr_t words[kCallerWordCount], const RenderStateBlock& state);

  /// The targets the scene draws into now: its own, or the device's alternate pair.
  IRenderSurface* GetColorTarget() const override { return colour_; }
  IRenderSurface* GetDepthTarget() const override { return depth_; }
  /// Draws the scene: targets bound, cleared, passes run, letterbox, targets given back.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;
  /// True while the scene keeps its target's alpha (drawables then write colour only).
  bool ProtectsAlpha() const { return protectAlpha_; }
  /// The texture a pass of this scene published at `index` of its target table; null for
  /// none or an index past the table.
  PCDX11BaseTexture* GetTarget(uint32_t index) const {
    return index < kTargetTableSize ? targets_[index] : nullptr;
  }
  /// Publishes `texture` at `index` of the target table for the scene's later draws.
  void PublishTarget(uint32_t index, PCDX11BaseTexture* texture) {
    if (index < kTargetTableSize) targets_[index] = texture;
  }
  void SetProtectAlpha(bool on) { protectAlpha_ = on; }
  /// Protect-alpha as the scene parameters ask for it.
  void TakeProtectAlpha() { protectAlpha_ = parameters_.protectAlphaOption != 0; }

  /// Copies the colour target into the colour copy, made on first use and published as
  /// scene texture 4; false when there is nothing to copy.
  bool ResolveColor();
  IRenderSurface* GetColorCopy() const { return colorCopy_; }
  IRenderSurface* GetHalfSizeTarget(uint32_t index);
  IRenderSurface* GetHalfSizeTargetAlt(uint32_t index);
  /// Copies colour and depth into the quarter-size pair, made on first use.
  void CopyToQuarterSize();
  IRenderSurface* GetQuarterColor() const { return quarterColor_; }
  IRenderSurface* GetQuarterDepth() const { return quarterDepth_; }
  /// Switches between the device's main and alternate targets; forced off in a shadow view
  /// (unless "HairQuality" is 1) and when both sets are the same.
  void UseAlternateTargets(bool on);
  bool IsUsingAlternateTargets() const { return alternate_; }
  /// Clears the bound targets: flags bit 0 colour, (flags >> 1) & 3 the depth and stencil.
  void Clear(uint32_t flags, const Vector4& colour, float depth, uint32_t stencil);
  /// The second depth buffer pass 11 copies the depth into, made on first use.
  PCDX11DepthBuffer* GetSecondDepthBuffer();
  PCDX11DepthBuffer* GetDepthBuffer() const;

  PCDX11SceneParameters& Parameters() { return parameters_; }
  uint32_t GetPassMask() const { return passMask_; }
  uint32_t GetExtraSceneMask() const { return extraSceneMask_; }
  bool IsShadowView() const { return (GetFlags() & kShadowViewFlag) != 0; }
  /// The first light-accumulation texture the deferred shading pass made this frame.
  void SetFirstLightTexture(IRenderSurface* target) {
    if (firstLightTexture_ == nullptr) firstLightTexture_ = target;
  }
  IRenderSurface* GetFirstLightTexture() const { return firstLightTexture_; }
  PCDX11RenderDevice* GetPCDevice() const { return device_; }
  /// Letterbox bands drawn by the last Draw.
  uint32_t GetLetterboxQuadsDrawn() const { return letterboxQuads_; }

 private:
  void BindOwnTargets();
  void DrawLetterbox();
  /// The view constants and the parameter block, for the scene's passes.
  void UploadViewConstants();
  /// The resolve and depth sources, copied into the scene's targets.
  void CopySources();

  PCDX11RenderDevice* device_;
  PCDX11SceneParameters parameters_;
  bool alternate_ = false;
  bool protectAlpha_ = false;
  IRenderSurface* colorCopy_ = nullptr;
  IRenderSurface* quarterColor_ = nullptr;
  IRenderSurface* quarterDepth_ = nullptr;
  IRenderSurface* halfSize_[kHalfSizeSlots] = {};
  PCDX11DepthBuffer* secondDepth_ = nullptr;
  IRenderSurface* firstLightTexture_ = nullptr;
  PCDX11BaseTexture* targets_[kTargetTableSize] = {};
  // The targets the scene draws into now (its own, or the device's alternate pair).
  IRenderSurface* colour_;
  IRenderSurface* depth_;
  uint32_t passMask_ = 0;
  uint32_t extraSceneMask_ = 0;
  uint32_t letterboxQuads_ = 0;
};

}  // namespace zyn
