#pragma once
// The light renderer's draws on the render device: the lighting box as 12 indexed triangles
// over its eight light-local corners, and the full-screen quad as a two-triangle strip with
// the identity matrix, each through a transient draw parameter block that carries the
// light's material, 24 constants, textures, stencil record, depth bounds and render-state
// word. A draw without a material or a device is skipped: there is nothing it could shade.
// The volume marks and the light-list switch are not drawn here yet: the render device has
// no current-light-set operation and the general bank carries no volume models.
//
//   zyn::LightDrawDeviceSlot().Get().DrawQuad(params, vertices);   // the game's device in force

#include <cstdint>

#include "game/render/lights/LightDrawServices.h"

namespace zyn {

class CommonRenderDevice;
class DrawParams;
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

  void SetOnlyLight(IRenderLight*) override {}
  void DrawVolumeModel(int32_t, const Matrix&, const StencilRecord&, uint32_t, const Vector4&, float) override {}
  void DrawLightingBox(const LightDrawParams& params, const Matrix& world, const Vector4* corners) override;
  void DrawQuad(const LightDrawParams& params, const LightQuadVertex* vertices) override;

 private:
  /// A transient block with everything of `params` but the matrix; null when nothing draws.
  DrawParams* BeginDraw(CommonRenderDevice* device, const LightDrawParams& params);
  const VertexDecl* CornerFormat();
  const VertexDecl* QuadFormat();

  VertexDecl* cornerFormat_ = nullptr;
  VertexDecl* quadFormat_ = nullptr;
};

}  // namespace zyn
