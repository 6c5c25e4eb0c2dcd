#pragma once
// The light renderer's draws on the render device: the lighting box as 12 indexed triangles
// over its eight light-local corners, and the full-screen quad as a two-triangle strip with
// the identity matrix, each through a transient draw parameter block that carries the
// light's material, 24 constants, textures, stencil record, depth bounds and render-state
// word; the stencil marks as instances of the light shader set's volume models (made once per
// model and device, with their volume material). A draw without a material, model or device
// is skipped: there is nothing it could shade. The light being drawn becomes the device's
// only current light (Direct3D 11 keeps light sets; the other back ends keep none).
//
//   zyn::LightDrawDeviceSlot().Get().DrawQuad(params, vertices);   // the game's device in force

#include <cstdint>

#include "game/render/lights/LightDrawServices.h"

namespace zyn {

class CommonRenderDevice;
class DrawParams;
class RenderModelInstance;
class VertexDecl;

class RenderLightDrawDevice final : public LightDrawDevice {
 public:
  /// The 12 triangles of the lighting box over the eight corners (36 indices).
  static constexpr uint32_t kBoxIndexCount = 36;
  static const uint16_t kBoxIndices[kBoxIndexCount];

  RenderLightDrawDevice() = default;
  ~RenderLightDrawDevice() override;
  RenderLightDrawDevice(const RenderLightDrawDevice&) = delete;
  RenderLightDrawDevice& operator=(const RenderLightDrawDevice&) = delete;

  void SetOnlyLight(IRenderLight* light) override;
  void DrawVolumeModel(int32_t model, const Matrix& matrix, const StencilRecord& stencil, uint32_t passMask,
                       const Vector4& constant0, float weight) override;
  void DrawLightingBox(const LightDrawParams& params, const Matrix& world, const Vector4* corners) override;
  void DrawQuad(const LightDrawParams& params, const LightQuadVertex* vertices) override;

  /// The instance volume model `model` (0 point, 1 spot, 2 box) draws with on the current
  /// device; null without the model or a device.
  RenderModelInstance* VolumeInstance(int32_t model);

 private:
  /// A transient block with everything of `params` but the matrix; null when nothing draws.
  DrawParams* BeginDraw(CommonRenderDevice* device, const LightDrawParams& params);
  const VertexDecl* CornerFormat();
  const VertexDecl* QuadFormat();

  /// One volume model's instance and what it was made for.
  struct VolumeSlot {
    uint32_t deviceSerial = 0;
    const void* model = nullptr;
    RenderModelInstance* instance = nullptr;
  };
  static constexpr uint32_t kVolumeModels = 3;
  static constexpr int32_t kSpotVolumeModel = 1;

  VolumeSlot volumes_[kVolumeModels] = {};
  VertexDecl* cornerFormat_ = nullptr;
  VertexDecl* quadFormat_ = nullptr;
};

}  // namespace zyn
