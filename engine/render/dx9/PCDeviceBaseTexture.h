#pragma once
// Base of the device-side textures, which own the Direct3D 9 texture objects: they are made
// when the device is ready, dropped when it is lost or released, and take the whole texel
// stream (every level, face and slice in resource order) through Write. The first live one
// picks the device's format substitutes, the last one released drops them.

#include <cstdint>

#include "engine/render/dx9/PCInternalResource.h"

namespace platform::d3d {
class Surface9;
class Texture9;
}

namespace zyn {

/// The filter level textures from resources are made with.
constexpr uint32_t kResourceTextureFilterLevel = 18;
/// Device texture kinds.
constexpr uint32_t kDeviceTextureManaged = 0;
constexpr uint32_t kDeviceTextureRenderTarget = 1;
constexpr uint32_t kDeviceTextureDepthStencil = 2;
constexpr uint32_t kDeviceTextureDynamic = 3;

/// The size of the next level: half, never below 1.
inline uint32_t HalfTextureSize(uint32_t size) { return size > 1 ? size >> 1 : 1; }

class PCDeviceBaseTexture : public PCInternalResource {
 public:
  PCDeviceBaseTexture(PCDeviceManager* manager, uint32_t filterLevel, bool srgb)
      : PCInternalResource(manager), filterLevel_(filterLevel), srgb_(srgb) {}
  ~PCDeviceBaseTexture() override { DropFormats(); }

  virtual platform::d3d::Texture9* GetD3DTexture() = 0;
  bool IsSRGB() const { return srgb_; }
  /// Writes the whole texel stream.
  void FillAll(const uint8_t* data) { Write(data, 0, GetChainSize()); }
  /// Writes `size` bytes at `offset` of the texel stream; bytes past its end are ignored.
  virtual void Write(const uint8_t* data, uint32_t offset, uint32_t size) = 0;
  virtual float GetLodBias() const { return 0.0f; }
  /// Stores the level; true when the texture is not filtered at all (and 0 was stored).
  virtual bool SetFilterLevel(uint32_t level) {
    filterLevel_ = level;
    return false;
  }
  uint32_t GetFilterLevel() const { return filterLevel_; }
  virtual uint32_t GetWidth() const = 0;
  virtual uint32_t GetHeight() const = 0;
  /// Bytes of the whole texel stream.
  virtual uint32_t GetChainSize() const = 0;

 protected:
  /// Counted once per texture between a make and a release.
  void PickFormats();
  void DropFormats();

  uint32_t filterLevel_;
  bool srgb_;

 private:
  bool formatsPicked_ = false;
};

}  // namespace zyn
