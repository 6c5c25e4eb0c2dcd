#pragma once
// One placement of a Direct3D 11 render model: the common instance's overrides, and the
// pipeline flag that chooses whether its groups are drawn through the material pipeline of
// the model drawable type or simply, with the device's defaults. A bare instance draws
// simply; the device's CreateRenderModelInstance sets the flag.
//
//   auto* instance = static_cast<zyn::PCDX11RenderModelInstance*>(device->CreateRenderModelInstance(model));
//   instance->DrawWithMatrices(world, 1.0f);   // drawables into the passes for this frame
//   instance->Release();

#include <cstdint>

#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/models/PCDX11MatrixState.h"
#include "engine/render/dx11/models/PCDX11RenderModel.h"
#include "engine/render/models/CommonRenderModelInstance.h"

namespace zyn {

class PCDX11RenderDevice;

class PCDX11RenderModelInstance final : public CommonRenderModelInstance, public PCDX11RenderExternalResource {
 public:
  /// The answer of the back end's extra operation.
  static constexpr uint32_t kBackEndWord = 64;

  PCDX11RenderModelInstance(PCDX11RenderModel* model, PCDX11RenderDevice* device);

  PCDX11RenderModel* GetRenderModel() const { return model_; }
  PCDX11RenderDevice* GetRenderDevice() const { return device_; }
  void SetPipelineFlag(bool set) { pipeline_ = set; }
  bool GetPipelineFlag() const { return pipeline_; }
  uint32_t GetBackEndWord() const { return kBackEndWord; }

  /// Fills a matrix state of the model's matrix count (at least 1) with `world` and draws
  /// with it; nothing when frame memory is full.
  void DrawWithMatrices(const Matrix& world, float weight) override;
  /// Builds the drawables of the state (which must live until the frame is drawn) in the
  /// view of the device's current scene, every pass allowed, levels chosen by distance while
  /// the settings' tessellation is on; the drawables made.
  uint32_t DrawWithMatrixState(PCDX11MatrixState* matrices, float alpha);

  // The render core's operations, answered from the model.
  uint32_t MatrixCount() const override { return model_->GetMatrixCount(); }
  uint32_t MeshFlags() const override;
  /// Builds the drawables with this device's draw parameters (PCDX11DrawMatrices), copied
  /// into frame memory; other parameters draw nothing.
  void Draw(IMatrixState& params, float weight) override;
  /// Destroyed two frames later, once no frame in flight draws it.
  void Release() override { QueueRelease(); }

 private:
  ~PCDX11RenderModelInstance() override = default;

  PCDX11RenderModel* model_;
  PCDX11RenderDevice* device_;
  bool pipeline_ = false;
};

}  // namespace zyn
