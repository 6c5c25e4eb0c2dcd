#pragma once
// What instance drawables ask of the render side, answered by the Direct3D 11 device: model
// instances of loaded render models (by an object model's render-model id or a resource id),
// draw parameters copied into frame memory at each draw, the device's frame index, LOD
// scaling, stencil packing, skinning records in frame memory and their job. The scenes'
// views are not there yet, so the view's LOD factor is 1, the camera is at the origin and
// pass lists draw nothing.
//
//   zyn::PCDX11DrawableDevice drawing(device);
//   zyn::ScopedService<zyn::DrawableRenderDevice> use(zyn::DrawableRenderDeviceSlot(), drawing);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/render/dx11/draws/PCDX11ImmediateDrawDevice.h"
#include "engine/render/dx11/models/PCDX11RenderModelFactory.h"

namespace zyn {

class PCDX11RenderDevice;

class PCDX11DrawableDevice final : public DrawableRenderDevice {
 public:
  /// The section type whose resources hold the loaded render models.
  static constexpr uint32_t kRenderResourceSectionType = 12;
  /// The render-model id of a model record that has none.
  static constexpr uint32_t kNoRenderModel = 0;

  explicit PCDX11DrawableDevice(PCDX11RenderDevice* device) : device_(device) {}

  RenderModelInstance* CreateRenderModelInstance(const ObjectModel& model) override;
  RenderModelInstance* CreateRenderModelInstanceOfResource(uint32_t resourceId) override;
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
  PCDX11RenderDevice* device_;
};

/// The process device's answers to drawables, placed models and immediate draws, in force
/// for as long as the device lives; what was in force before comes back after.
class PCDX11DrawableDeviceInstall {
 public:
  explicit PCDX11DrawableDeviceInstall(PCDX11RenderDevice* device)
      : drawables_(device),
        models_(device),
        immediate_(device),
        useDrawables_(DrawableRenderDeviceSlot(), drawables_),
        useModels_(RenderModelFactorySlot(), models_),
        useImmediate_(ImmediateDrawDeviceSlot(), immediate_) {}

 private:
  PCDX11DrawableDevice drawables_;
  PCDX11RenderModelFactory models_;
  PCDX11ImmediateDrawDevice immediate_;
  ScopedService<DrawableRenderDevice> useDrawables_;
  ScopedService<RenderModelFactory> useModels_;
  ScopedService<ImmediateDrawDevice> useImmediate_;
};

}  // namespace zyn
