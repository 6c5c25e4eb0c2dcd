#pragma once
// What instance drawables ask of the render side, answered by the Direct3D 9 device: model
// instances of loaded render models (by an object model's render-model id or a resource id),
// draw parameters kept from frame to frame (copied into frame memory at each draw), the
// device's frame index, LOD scaling, stencil packing and skinning records in frame memory.
// The view's LOD factor is 1 and the camera at the origin until views reach drawables.
//
//   zyn::PCDrawableDeviceInstall install(device);   // in force while the device lives

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/DrawableRender.h"

namespace zyn {

class PCRenderDevice;

class PCDrawableDevice final : public DrawableRenderDevice {
 public:
  /// The render-model id of a model record that has none.
  static constexpr uint32_t kNoRenderModel = 0;

  explicit PCDrawableDevice(PCRenderDevice* device) : device_(device) {}

  RenderModelInstance* CreateRenderModelInstance(const ObjectModel& model) override;
  RenderModelInstance* CreateRenderModelInstanceOfResource(uint32_t resourceId) override;
  /// Kept draw parameters (DrawMatrices) the device's instances draw with.
  IMatrixState* CreateMatrixState() override;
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
  PCRenderDevice* device_;
};

/// The device's answers to drawables, in force for as long as the device lives; what was in
/// force before comes back after.
class PCDrawableDeviceInstall {
 public:
  explicit PCDrawableDeviceInstall(PCRenderDevice* device) : drawables_(device), use_(DrawableRenderDeviceSlot(), drawables_) {}

 private:
  PCDrawableDevice drawables_;
  ScopedService<DrawableRenderDevice> use_;
};

}  // namespace zyn
