#pragma once
// The Direct3D 9 render scene: the common scene with the passes this device draws for it.
// The device makes it at BeginScene in frame memory; its pass mask loses the passes its
// targets cannot serve (pass 5 without a colour target to copy, pass 6 with a depth target
// of its own, pass 4 without the bloom flag, one of the two depth passes, pass 11 always)
// before its pass lists are made.
//
//   auto* scene = zyn::MakeInArena<zyn::PCScene>(frame, device, number, flags, parent, view,
//                                                colour, depth, words, state);
//   scene->GetPassMask();        // what its lists hold
//
// Drawing a scene (its drawable entry, run by the frame) binds its colour and depth targets,
// hands the state manager its camera, projection and viewport, uploads its view constants
// and user block, clears what its view kind asks and its targets hold, marks the device
// mirrored for a mirrored view, runs its passes (the depth range partitioned for the near
// layer, the scene itself answering the pass callbacks), fills its letterbox bands black,
// then puts the targets back, resolves its colour target and resets the material state
// cache. Each scene opens a light view of its own when made and closes it when it ends.
//
// Scenes are never deleted, only forgotten with their frame.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include <array>

#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/passes/PCPassScene.h"
#include "engine/render/scene/CommonScene.h"

namespace zyn {

class PCRenderDevice;
struct PCLightViewRecord;

/// Scene flags of the Direct3D 9 device: the scene draws a bloom mask (pass 4), and its
/// letterbox bands are drawn.
inline constexpr uint32_t kPCSceneBloom = 1u << 5;
inline constexpr uint32_t kPCSceneLetterbox = 1u << 4;

/// View constants of a scene draw: the view-projection (vertex 16-19), the camera position
/// (vertex 24, pixel 12) and the camera matrix's third column (pixel 49).
inline constexpr uint32_t kSceneViewProjectionRegister = 16;
inline constexpr uint32_t kSceneCameraVertexRegister = 24;
inline constexpr uint32_t kSceneCameraPixelRegister = 12;
inline constexpr uint32_t kSceneCameraColumnRegister = 49;
/// The scene's user block (its state block's sixteen vectors): pixel 29, vertex 65.
inline constexpr uint32_t kSceneUserBlockPixelRegister = 29;
inline constexpr uint32_t kSceneUserBlockVertexRegister = 65;

/// Clear flags of a scene's view kind: the colour target, the depth buffer, the stencil.
inline constexpr uint32_t kSceneClearTarget = 1u << 1;
inline constexpr uint32_t kSceneClearDepth = 1u << 3;
inline constexpr uint32_t kSceneClearStencil = 1u << 4;
/// The letterbox bands' colour.
inline constexpr uint32_t kLetterboxBandColour = 0xFF000000;

/// What the game sets for a scene beyond its view: its clears, and the auxiliary matrix and
/// direction its shaders read.
struct PCSceneParameters {
  uint32_t viewKind = 0;  ///< clear flags above; a scene without depth target loses 0x18
  uint32_t clearColour = 0;
  uint32_t stencilValue = 0;
  Matrix auxiliary = Matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  Vector4 direction{0.0f, 0.0f, 0.0f, 0.0f};
  /// Stretched over the scene's colour target before its clears (null: none).
  IRenderSurface* sourceSurface = nullptr;
  /// Its depth written over the scene's depth target before the clears (null: none).
  const PCBoundTexture* restoreDepth = nullptr;
};

/// What the pass-mask reduction knows of a scene's targets.
struct PCSceneTargetsInfo {
  bool colourUsable = false;        ///< a colour target whose texture can be copied
  bool hasDepthTarget = false;
  bool depthTargetReadable = false;  ///< the depth target gives a texture the passes sample
  bool bloom = false;
};

/// The view's pass mask reduced for the targets: less pass 5 without a usable colour
/// target, 6 with a depth target, 4 without bloom, 15 when pass 12 is not asked for or the
/// depth target is readable (else 0), and 11 always.
uint32_t ReduceScenePassMask(uint32_t viewMask, const PCSceneTargetsInfo& targets);

/// Scene-view kind flag: the view renders in high dynamic range (its temporary targets too).
inline constexpr uint32_t kSceneHighDynamicRange = 0x20;

class PCScene final : public CommonScene, public PCPassScene {
 public:
  PCScene(PCRenderDevice* device, uintptr_t number, uint32_t flags, CommonScene* parent, const SceneViewDesc& view,
          IRenderSurface* colourTarget, IRenderSurface* depthTarget, const uintptr_t words[kCallerWordCount],
          const RenderStateBlock& state);

  /// The reduced mask the scene's lists were made with.
  uint32_t GetPassMask() const { return passMask_; }
  /// Those of its passes whose lists keep the order drawables were added in.
  uint32_t GetPlacementSortedPasses() const { return placementSortedPasses_; }
  PCRenderDevice* GetRenderDevice() const { return device_; }
  /// The light manager's view record the scene opened (null when refused).
  const PCLightViewRecord* GetLightView() const { return lightView_; }
  /// At EndScene: the scene's light-table row (225 + its place among the frame's scene rows)
  /// when its view has lights or shadows, else the cleared row 224; then its light view
  /// closes. Returns the row.
  uint32_t FinishLightView();

  PCSceneParameters& Parameters() { return parameters_; }
  const PCSceneParameters& GetParameters() const { return parameters_; }
  /// Letterbox bands the last Draw filled.
  uint32_t GetLetterboxBandsDrawn() const { return letterboxBands_; }

  /// Draws the scene: targets, view constants, user block, source copy, depth restore,
  /// clears, passes, letterbox,
  /// targets back and the colour target resolved.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;
  /// The camera and projection to the state manager, the view constants uploaded, the
  /// view's clip plane set.
  void SetViewConstants(PCStateManager& states);
  /// Makes the colour drawn so far scene texture 10: the colour target's own texture once
  /// resolved, else the device's copy target stretched from it.
  void CaptureSceneColour();
  /// The parameters' view kind, less the depth and stencil clears without a depth target.
  uint32_t GetViewKind() const override;

  // What the pass callbacks ask of the scene while it draws (PCScenePasses.cpp).
  bool HasBloom() const override { return (GetFlags() & kPCSceneBloom) != 0; }
  bool IsHighDynamicRange() const override { return (GetViewKind() & kSceneHighDynamicRange) != 0; }
  /// While set, every colour write is kept off the alpha channel (the bloom mask's).
  void SetAlphaReserved(bool reserved) override;
  /// The companion colour target of the depth target, acquired, or null.
  const PCBoundTarget* GetDepthColourTarget() const override;
  void SetDepthTargetActive(bool active) override { depthTargetActive_ = active; }
  bool IsDepthTargetActive() const override { return depthTargetActive_; }
  /// Resolves the depth target's companion and makes its texture the depth texture (5).
  void ResolveDepthColour() override;
  /// The colour target and the depth buffer bound again (not pushed).
  void BindTargets() override;
  const PCBoundDepthBuffer* GetDepthBuffer() const override;
  void ApplyViewport(bool depthOnly) override;
  void UpdateClipPlanes() override;
  void CaptureColour() override { CaptureSceneColour(); }
  /// Acquires the depth target's surface (and its texture) before passes read it.
  void PrepareDepthTarget() override;
  /// A frame-owned target of the colour target's size with its texture; null without a
  /// colour target or past the two a scene can hold.
  const PCBoundTarget* AcquireTemporaryTarget(uint32_t format, uint32_t flags) override;
  /// The target's texture as the scene texture of the slot for the materials (null clears).
  void SetSceneTexture(uint32_t slot, const PCBoundTarget* target) override;
  void SetSceneDepthTexture(uint32_t slot) override;

 private:
  /// Scene-texture slots whose records the scene keeps while it draws.
  static constexpr uint32_t kSceneTextureRecords = 8;
  /// Temporary targets one scene's passes take (normals and light accumulation).
  static constexpr uint32_t kTemporaryTargets = 2;

  PCStateManager& States() const;
  /// Pushes the scene's own targets (true when a colour target was pushed).
  bool PushTargets(PCStateManager& states);
  /// A target's texture as the scene texture of the slot (none clears it).
  void SetSceneSurfaceTexture(uint32_t slot, IRenderSurface* surface);
  /// Clears the scene textures the passes registered.
  void ClearPassTextures();
  /// The source surface stretched over the bound colour target with the adapter's filter.
  void CopySourceSurface() const;
  /// The view's clears the bound targets can honour.
  void Clear() const;
  void DrawLetterbox(PCStateManager& states);
  /// The depth, screen and reconstruction constants of the table beyond the camera.
  void SetScreenConstants(PCStateManager& states) const;
  /// The view's world plane (none when its normal is zero) as user clip plane 0 in clip
  /// space, and the clip-plane enable.
  void SetClipPlane(PCStateManager& states) const;

  PCRenderDevice* device_;
  // What the state manager keeps the addresses of while the scene draws.
  PCBoundTarget colourRecord_;
  PCBoundDepthBuffer depthRecord_;
  uint32_t passMask_ = 0;
  uint32_t placementSortedPasses_ = 0;
  PCSceneParameters parameters_;
  uint32_t letterboxBands_ = 0;
  const PCLightViewRecord* lightView_ = nullptr;
  /// The colour CaptureSceneColour made scene texture 10, while the scene draws.
  PCBoundTexture capturedColour_;
  bool depthTargetActive_ = false;
  /// Filled when a depth pass asks for it.
  mutable PCBoundTarget depthColourRecord_;
  std::array<PCBoundTarget, kTemporaryTargets> temporaryRecords_ = {};
  uint32_t temporaryTargets_ = 0;
  std::array<PCBoundTexture, kSceneTextureRecords> passTextures_ = {};
};

}  // namespace zyn
