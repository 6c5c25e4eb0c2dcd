#pragma once
// One view rendered into one pair of targets within a frame (the main view, a shadow map, a
// reflection, a cube face), as both back ends share it. The back end constructs it in frame
// memory when a scene begins and derives its own scene from it; the common part turns the
// view description into the view, projection, view-projection and screen-to-clip matrices,
// picks the targets, links the scene into the frame's hierarchy, keeps the scene's pass
// lists, accumulates the fog of the volumes the camera is in and, when the scene ends,
// queues itself (and what trails it) for drawing.
//
//   auto* scene = new (frameMemory) DerivedScene(word, flags, device, parent, view, ...);
//   scene->SetPassLists(table.CreateLists(0, view.passMask, arena));
//   scene->AddDrawable(drawable, mask, false);
//   scene->AddFogVolume(&volume, 0.5f);
//   scene->FinishFog(&frameDrawables, fogRow, false);     // at EndScene
//
// Scenes are never deleted, only forgotten with their frame.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/device/DeviceViewport.h"
#include "engine/render/device/RenderStateBlock.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/scene/FogVolume.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/scene/SceneViewDesc.h"

namespace zyn {

class CommonRenderDevice;
struct PassBucket;
struct PassDrawableLists;
struct ProjectionWindow;

class CommonScene : public IRenderScene, public IRenderDrawable {
 public:
  /// Scene flags: drawn by its parent (either bit), a child scene, a shadow view (which in
  /// Direct3D 11 mode clips against the view's plane).
  static constexpr uint32_t kDrawnByParentFlags = 0x6;
  static constexpr uint32_t kChildSceneFlag = 0x8;
  static constexpr uint32_t kShadowViewFlag = 0x80;
  static constexpr uint32_t kMaxTrailingDrawables = 16;
  static constexpr uint32_t kCallerWordCount = 3;
  static constexpr uint32_t kCallerFloatCount = 4;
  static constexpr uint32_t kFrustumCornerCount = 8;
  static constexpr uint32_t kFrustumPlaneCount = 6;

  /// Builds the scene's matrices from `view`. Without targets the device's current
  /// sub-frame gives them; `window` (or null) narrows the projection to a display tile.
  CommonScene(uintptr_t word, uint32_t flags, CommonRenderDevice* device, CommonScene* parent,
              const SceneViewDesc& view, IRenderSurface* colorTarget, IRenderSurface* depthTarget,
              const uintptr_t callerWords[kCallerWordCount], const RenderStateBlock& state, uintptr_t lastWord,
              const float callerFloats[kCallerFloatCount], const ProjectionWindow* window);

  // IRenderScene.
  const Matrix* GetViewMatrix() const override { return &view_; }
  const Matrix* GetCameraMatrix() const override { return &viewDesc_.camera; }
  const Matrix* GetProjectionMatrix() const override { return &projection_; }
  const Matrix* GetViewProjectionMatrix() const override { return &viewProjection_; }
  void GetCameraPosition(Vector4* out) const override;
  void GetCameraZAxis(Vector4* out) const override;
  const SceneViewDesc* GetViewDesc() const override { return &viewDesc_; }
  IRenderSurface* GetColorTarget() const override { return colorTarget_; }
  IRenderSurface* GetDepthTarget() const override { return depthTarget_; }
  bool IsPassEmpty(uint32_t passId) const override;
  void SetUserWord(uintptr_t word) override { userWord_ = word; }
  uintptr_t GetUserWord() const override { return userWord_; }
  /// Adds an enabled volume's colour, distances and tables, scaled by `weight`.
  void AddFogVolume(const FogVolume* volume, float weight) override;
  void SetPassCallbacks(uint32_t passId, IRenderPassCallback* callbacks) override;
  RenderStateBlock* GetStateBlock() override { return &state_; }
  IRenderScene* GetParentScene() const override { return parent_; }
  void LinkChildScene(IRenderScene* child) override;
  IRenderScene* TakeFirstChildScene() override;
  /// Into this scene's lists, or with `toFirstChild` into its first child's with the whole
  /// mask (and none into this one's).
  void AddDrawable(IRenderDrawable* drawable, uint32_t passMask, bool toFirstChild) override;

  // IRenderDrawable: drawing the scene executes its passes.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

  /// The pass lists the back end made for the scene, and the mask of its kind-1 passes.
  void SetPassLists(PassDrawableLists* lists, uint32_t chainPassMask);
  PassDrawableLists* GetPassLists() const { return lists_; }
  uint32_t GetChainPassMask() const { return chainPassMask_; }

  /// Clears the fog accumulation.
  void ResetFog();
  /// At the scene's end: the fog constants from the volumes and the override (the scene's
  /// row `fogRow` of the fog lookup texture), the packed scene colour (grey with `grey`),
  /// then the scene's submission: to its parent's trailing drawables when the parent draws
  /// it, else the scene and its trailing drawables onto `frameDrawables`.
  void FinishFog(PassBucket* frameDrawables, float fogRow, bool grey);
  /// Whether the scene draws fog: a fog volume reached it or its override is on.
  bool HasFog() const { return hasFog_ || fogOverride_.enabled != 0; }
  /// The 256 texels of the scene's row of the fog lookup texture.
  void BuildFogTexels(uint32_t out[FogVolume::kTableSize]) const;
  /// The eight world-space corners of the view (near then far, (-1,-1), (1,-1), (-1,1),
  /// (1,1)) and the six planes through them; computed once per scene.
  const Vector4* GetFrustumCorners(Vector4 out[kFrustumCornerCount]);
  /// Appends this scene and its trailing drawables to `parent`'s trailing drawables.
  void MoveTrailingTo(CommonScene* parent);
  /// Queues a drawable to be drawn after the scene; false when 16 already trail it.
  bool AddTrailingDrawable(IRenderDrawable* drawable);

  uint32_t GetFlags() const { return flags_; }
  uint32_t GetDepth() const { return depth_; }
  CommonScene* GetFirstChild() const { return firstChild_; }
  CommonScene* GetNextSibling() const { return nextSibling_; }
  const Matrix& GetScreenToClip() const { return screenToClip_; }
  const Vector4* GetFogConstants() const { return fogConstants_; }
  uint32_t GetPackedColor() const { return packedColor_; }
  uint32_t GetTrailingCount() const { return trailingCount_; }
  IRenderDrawable* GetTrailing(uint32_t index) const { return trailing_[index]; }
  /// Trailing drawables refused because 16 already trailed the scene.
  uint32_t GetTrailingRefused() const { return trailingRefused_; }
  const float* GetCallerFloats() const { return callerFloats_; }
  CommonRenderDevice* GetDevice() const { return device_; }
  /// The device's viewport when the scene began, for a scene that draws into the frame's
  /// own target; unset (the whole target) for one given its own targets.
  const DeviceViewport& GetKeptViewport() const { return keptViewport_; }

 private:
  void BuildProjection(const ProjectionWindow* window);
  void ApplyObliqueClipPlane();

  SceneViewDesc viewDesc_;
  RenderStateBlock state_;
  Matrix screenToClip_;
  CommonRenderDevice* device_;
  uintptr_t word_;
  uint32_t flags_;
  uint32_t depth_;
  Matrix view_;
  Matrix projection_;
  Matrix viewProjection_;
  IRenderSurface* colorTarget_;
  IRenderSurface* depthTarget_;
  DeviceViewport keptViewport_;
  uintptr_t callerWords_[kCallerWordCount];
  CommonScene* parent_;
  CommonScene* firstChild_ = nullptr;
  CommonScene* nextSibling_ = nullptr;
  Vector4 fogConstants_[2] = {};
  uint32_t packedColor_ = 0;
  // The fog accumulation.
  float fogWeight_ = 0.0f;
  bool hasFog_ = false;
  uint32_t fogColorSum_ = 0;
  float fogStartSum_ = 0.0f;
  float fogEndSum_ = 0.0f;
  uint8_t fogTableA_[FogVolume::kTableSize] = {};
  float fogSecondStartSum_ = 0.0f;
  float fogSecondEndSum_ = 0.0f;
  uint8_t fogTableB_[FogVolume::kTableSize] = {};
  RenderFogOverride fogOverride_;
  float callerFloats_[kCallerFloatCount];
  float nearDistance_;
  uintptr_t lastWord_;
  bool frustumReady_ = false;
  Vector4 frustumCorners_[kFrustumCornerCount];
  Vector4 frustumPlanes_[kFrustumPlaneCount];
  PassDrawableLists* lists_ = nullptr;
  uint32_t chainPassMask_ = 0;
  uint32_t trailingCount_ = 0;
  uint32_t trailingRefused_ = 0;
  IRenderDrawable* trailing_[kMaxTrailingDrawables] = {};
  uintptr_t userWord_ = 0;
};

}  // namespace zyn
