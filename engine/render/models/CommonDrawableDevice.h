#pragma once
// What instance drawables ask of the render side, answered the same way by every PC back end:
// model instances of loaded render models (by an object model's render-model id or a resource
// id), the device's frame index, LOD scaling, stencil packing, and skinning records in frame
// memory with their job. The scenes' views do not reach drawables yet, so the view's LOD
// factor is 1, the camera is at the origin and pass lists draw nothing. Each back end adds
// its own kept draw parameters (CreateMatrixState).

#include <cstdint>

#include "engine/instance/drawing/DrawableRender.h"

namespace zyn {

class CommonRenderDevice;

class CommonDrawableDevice : public DrawableRenderDevice {
 public:
  /// The render-model id of a model record that has none.
  static constexpr uint32_t kNoRenderModel = 0;

  explicit CommonDrawableDevice(CommonRenderDevice* device) : device_(device) {}

  RenderModelInstance* CreateRenderModelInstance(const ObjectModel& model) override;
  RenderModelInstance* CreateRenderModelInstanceOfResource(uint32_t resourceId) override;
  uint32_t CurrentFrameIndex() override;
  float ViewLodFactor() override { return 1.0f; }
  Vector3 CameraPosition() override { return {}; }
  float ScaleLodDistance(float distance, float factor) override;
  uint32_t MaterialPassBit(uint32_t which) override { return RenderCoreMaterialPassBit(which); }
  bool IsHighlightModeActive() override { return false; }
  bool HidesPlayerHairGroupsLow() override { return false; }
  StencilState PackStencil(uint32_t comparison, uint32_t passOperation, uint32_t reference) override {
    return PackRenderCoreStencil(comparison, passOperation, reference);
  }
  SkinningRecord* AllocateSkinningRecord() override;
  void QueueSkinningJob(SkinningRecord& record) override;
  void DrawList(const DrawListCall&, const uint32_t*, uint32_t) override {}

 private:
  CommonRenderDevice* device_;
};

}  // namespace zyn
