#pragma once
// The overlay's colour table as a device texture: made on the current render device when
// first asked for (and again on a new device), its texels written through lock and unlock.
// The texture belongs to the device that made it: one gone first took it along.
//
//   zyn::VisionColourTexture texture;
//   texture.Upload(texels);                    // after building the table
//   params.textures[0] = texture.Get(texels);  // made and filled on a new device

#include <cstdint>

#include "game/render/vision/VisionColourTable.h"

namespace zyn {

class RenderResource;
class RenderTexture;
class IWritableTexture;

class VisionColourTexture {
 public:
  VisionColourTexture() = default;
  ~VisionColourTexture();
  VisionColourTexture(const VisionColourTexture&) = delete;
  VisionColourTexture& operator=(const VisionColourTexture&) = delete;

  /// Writes the texels into the texture (made first on the current device when needed);
  /// false without a device, a writable texture or a lock.
  bool Upload(const uint32_t (&texels)[kVisionColourTableTexels]);
  /// The texture on the current device, made and filled with `texels` when it is not
  /// filled yet; null without a device.
  RenderTexture* Get(const uint32_t (&texels)[kVisionColourTableTexels]);

 private:
  /// True when a texture of the current device is held (made now if needed).
  bool EnsureOnCurrentDevice();

  RenderResource* resource_ = nullptr;
  IWritableTexture* writable_ = nullptr;
  uint32_t deviceSerial_ = 0;
  bool filled_ = false;  ///< the held texture has the texels
};

}  // namespace zyn
