#pragma once
// What immediate draws need of the render device and the game render object: the screen and
// current-camera matrices, the device's immediate-mesh and prepared-mesh draws and the render
// resource section's textures. The render layer installs the real one; until it does, the
// least device draws nothing and knows no textures.
//
//   zyn::GetImmediateDrawDevice().DrawImmediateMesh(matrix, texture, vertices, count, flags, 0.0f);
//   zyn::ScopedService<zyn::ImmediateDrawDevice> use(zyn::ImmediateDrawDeviceSlot(), fake);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class RenderTexture;

class ImmediateDrawDevice {
 public:
  virtual ~ImmediateDrawDevice() = default;
  /// Creates the game render object when it does not exist yet.
  virtual void EnsureGameRender() = 0;
  /// The global screen-space matrix.
  virtual Matrix ScreenMatrix() const = 0;
  /// The game render object's current camera matrix.
  virtual Matrix CameraMatrix() const = 0;
  /// The device's immediate mesh draw of `count` primitives with `extra` (a sprite's size).
  virtual void DrawImmediateMesh(const Matrix& matrix, RenderTexture* texture, const void* data, uint32_t count,
                                 uint32_t flags, float extra) = 0;
  /// The device's draw of `count` prepared meshes.
  virtual void DrawPreparedMesh(const Matrix& matrix, const void* meshes, uint32_t count, uint32_t flags) = 0;
  /// The render resource section's texture of `id`, or null.
  virtual RenderTexture* GetTexture(uint32_t id) = 0;
};

/// The device in force.
ServiceSlot<ImmediateDrawDevice>& ImmediateDrawDeviceSlot();
/// ImmediateDrawDeviceSlot().Get().
ImmediateDrawDevice& GetImmediateDrawDevice();

}  // namespace zyn
