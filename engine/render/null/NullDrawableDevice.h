#pragma once
// What instance drawables ask of the render side, answered with the least back end: model
// instances of the loaded render models and the device's frame index. Everything else (draw
// parameters, LOD scaling, stencils, skinning records, list draws) stays with the answers in
// force before it was put in place.
//
//   static zyn::NullDrawableDevice drawing(device, zyn::DrawableRenderDeviceSlot().Get());
//   zyn::DrawableRenderDeviceSlot().Install(drawing);

#include <cstdint>

#include "engine/instance/drawing/DrawableRender.h"

namespace zyn {

class NullRenderDevice;

class NullDrawableDevice final : public DrawableRenderDevice {
 public:
  NullDrawableDevice(NullRenderDevice* device, DrawableRenderDevice& rest) : device_(device), rest_(rest) {}

  /// The instance of the model record's render model; null without one loaded.
  RenderModelInstance* CreateRenderModelInstance(const ObjectModel& model) override;
  RenderModelInstance* CreateRenderModelInstanceOfResource(uint32_t resourceId) override;
  uint32_t CurrentFrameIndex() override;

  IMatrixState* CreateMatrixState() override { return rest_.CreateMatrixState(); }
  float ViewLodFactor() override { return rest_.ViewLodFactor(); }
  Vector3 CameraPosition() override { return rest_.CameraPosition(); }
  float ScaleLodDistance(float distance, float factor) override { return rest_.ScaleLodDistance(distance, factor); }
  uint32_t MaterialPassBit(uint32_t which) override { return rest_.MaterialPassBit(which); }
  bool IsHighlightModeActive() override { return rest_.IsHighlightModeActive(); }
  bool HidesPlayerHairGroupsLow() override { return rest_.HidesPlayerHairGroupsLow(); }
  StencilState PackStencil(uint32_t comparison, uint32_t passOperation, uint32_t reference) override {
    return rest_.PackStencil(comparison, passOperation, reference);
  }
  SkinningRecord* AllocateSkinningRecord() override { return rest_.AllocateSkinningRecord(); }
  void QueueSkinningJob(SkinningRecord& record) override { rest_.QueueSkinningJob(record); }
  void DrawList(const DrawListCall& call, const uint32_t* entries, uint32_t count) override {
    rest_.DrawList(call, entries, count);
  }

 private:
  NullRenderDevice* device_;
  DrawableRenderDevice& rest_;
};

}  // namespace zyn
