#pragma once
// The least back end's render scene: it keeps the view, the state block and the targets it
// was opened with, links into the scene hierarchy and counts the drawables added to it. It
// draws nothing. Made in frame memory by zyn::NullRenderDevice::BeginScene.

#include <cstdint>

#include "engine/render/IRenderScene.h"
#include "engine/render/RenderStateBlock.h"
#include "engine/render/SceneViewDesc.h"

namespace zyn {

class NullRenderScene final : public IRenderScene {
 public:
  NullRenderScene(const SceneViewDesc* view, const RenderStateBlock& state, IRenderSurface* colorTarget,
                  IRenderSurface* depthTarget, IRenderScene* parent, uint32_t flags);

  const Matrix* GetViewMatrix() const override { return &view_; }
  const Matrix* GetCameraMatrix() const override { return &desc_.camera; }
  const Matrix* GetProjectionMatrix() const override { return &projection_; }
  const Matrix* GetViewProjectionMatrix() const override { return &viewProjection_; }
  void GetCameraPosition(Vector4* out) const override;
  void GetCameraZAxis(Vector4* out) const override;
  const SceneViewDesc* GetViewDesc() const override { return &desc_; }
  IRenderSurface* GetColorTarget() const override { return colorTarget_; }
  IRenderSurface* GetDepthTarget() const override { return depthTarget_; }
  bool IsPassEmpty(uint32_t passId) const override;
  void SetUserWord(uintptr_t word) override { userWord_ = word; }
  uintptr_t GetUserWord() const override { return userWord_; }
  void AddFogVolume(const FogVolume*, float) override { ++fogVolumes_; }
  void SetPassCallbacks(uint32_t, IRenderPassCallback*) override {}
  RenderStateBlock* GetStateBlock() override { return &state_; }
  IRenderScene* GetParentScene() const override { return parent_; }
  void LinkChildScene(IRenderScene* child) override;
  IRenderScene* TakeFirstChildScene() override;
  void AddDrawable(IRenderDrawable* drawable, uint32_t passMask, bool toFirstChild) override;

  uint32_t GetFlags() const { return flags_; }
  /// Drawables added to this scene's own lists.
  uint32_t GetDrawableCount() const { return drawableCount_; }
  /// The passes drawables were added to.
  uint32_t GetUsedPassMask() const { return usedPassMask_; }
  uint32_t GetFogVolumeCount() const { return fogVolumes_; }

 private:
  SceneViewDesc desc_;
  RenderStateBlock state_;
  Matrix view_;
  Matrix projection_;
  Matrix viewProjection_;
  IRenderSurface* colorTarget_;
  IRenderSurface* depthTarget_;
  IRenderScene* parent_;
  NullRenderScene* firstChild_ = nullptr;
  NullRenderScene* nextSibling_ = nullptr;
  uint32_t flags_;
  uintptr_t userWord_ = 0;
  uint32_t drawableCount_ = 0;
  uint32_t usedPassMask_ = 0;
  uint32_t fogVolumes_ = 0;
};

}  // namespace zyn
