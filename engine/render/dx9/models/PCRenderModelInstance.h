#pragma once
// One placement of a Direct3D 9 render model: the common instance's overrides (group states,
// records, parameters, pass mask) and, per group, the material instance its drawables draw
// with. Each frame it is submitted it becomes model drawables in the current scene's passes
// and the shadow lights' caster lists (SubmitModelInstance).
//
//   auto* instance = static_cast<zyn::PCRenderModelInstance*>(device->CreateRenderModelInstance(model));
//   instance->SubmitWithMatrices(palette, 1.0f);   // between BeginScene and EndScene
//   instance->Release();                           // destroyed two frames later
//
// Submitted on the main thread, which also draws the frame.

#include <cstdint>
#include <memory>

#include "engine/render/dx9/device/PCRenderExternalResource.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/models/PCRenderModel.h"
#include "engine/render/models/CommonRenderModelInstance.h"

namespace zyn {

class PCMatrixState;
class PCRenderDevice;

class PCRenderModelInstance final : public CommonRenderModelInstance, public PCRenderExternalResource {
 public:
  static constexpr uint32_t kNeverSubmitted = 0xFFFFFFFFu;

  PCRenderModelInstance(PCRenderModel* model, PCRenderDevice* device);

  /// Submits with the device's current scene, no lights of its own and every cascade; the
  /// drawables made.
  uint32_t Submit(PCMatrixState* matrices, float opacity);
  /// Copies the model's matrix count of `matrices` (1 when not skinned) into a matrix state
  /// of the frame's memory and submits with it; nothing when the frame memory is full.
  uint32_t SubmitWithMatrices(const Matrix* matrices, float opacity);

  PCRenderModel* GetRenderModel() const { return model_; }
  PCRenderDevice* GetRenderDevice() const { return device_; }
  /// The group's material instance, refreshed from its record at each submission.
  MaterialInstance* GetMaterialInstance(uint32_t group) const {
    return group < GetGroupCount() ? &materialInstances_[group] : nullptr;
  }
  /// Drawn in the full pass mask (as made), else in the simple passes only.
  bool HasFullPasses() const { return fullPasses_; }
  void SetFullPasses(bool full) { fullPasses_ = full; }
  /// The frame it was last submitted in.
  uint32_t GetFrameStamp() const { return frameStamp_; }
  bool WasSubmitted() const { return frameStamp_ != kNeverSubmitted; }
  void Stamp(uint32_t frame);

  // The render core's operations, answered from the model.
  uint32_t MatrixCount() const override { return model_->GetMatrixCount(); }
  uint32_t MeshFlags() const override;
  /// Submits with the kept draw parameters (DrawMatrices) copied into a matrix state of the
  /// frame's memory; other parameters, or none bound, draw nothing.
  void Draw(IMatrixState& params, float weight) override;
  /// Every one of the model's matrices placed at `world`, then SubmitWithMatrices.
  void DrawWithMatrices(const Matrix& world, float weight) override;
  void Release() override { QueueRelease(); }

 private:
  ~PCRenderModelInstance() override = default;

  PCRenderModel* model_;
  PCRenderDevice* device_;
  std::unique_ptr<MaterialInstance[]> materialInstances_;
  uint32_t frameStamp_ = kNeverSubmitted;
  bool fullPasses_ = true;
};

}  // namespace zyn
