#pragma once
// The Direct3D 11 device's half of what immediate draws need: the immediate-mesh draw (a
// queued screen quad of the caller's vertices) and the render resource sections' textures.
// The game render's half (its object, the screen and camera matrices) stays the least one
// until the game renderer installs its own.
//
//   zyn::PCDX11ImmediateDrawDevice immediate(device);
//   zyn::ScopedService<zyn::ImmediateDrawDevice> use(zyn::ImmediateDrawDeviceSlot(), immediate);

#include "engine/world/drawing/ImmediateDrawDevice.h"

namespace zyn {

class PCDX11RenderDevice;

class PCDX11ImmediateDrawDevice final : public ImmediateDrawDevice {
 public:
  explicit PCDX11ImmediateDrawDevice(PCDX11RenderDevice* device) : device_(device) {}

  void EnsureGameRender() override {}
  Matrix ScreenMatrix() const override;
  Matrix CameraMatrix() const override;
  /// DrawScreenQuad of `count` primitives, sorted by `extra`.
  void DrawImmediateMesh(const Matrix& matrix, RenderTexture* texture, const void* data, uint32_t count,
                         uint32_t flags, float extra) override;
  /// Prepared meshes are drawn by the scene's passes, which draw nothing of them yet.
  void DrawPreparedMesh(const Matrix&, const void*, uint32_t, uint32_t) override {}
  /// The texture of `id` in the render resource sections (types 12, then 5), or null.
  RenderTexture* GetTexture(uint32_t id) override;

 private:
  PCDX11RenderDevice* device_;
};

}  // namespace zyn
