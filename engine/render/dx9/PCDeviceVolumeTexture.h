#pragma once
// A volume device texture: each level's slices one after another. It keeps the system copy of
// its texel stream, so its texels survive a device release like those of the other kinds.

#include <cstdint>

#include "engine/render/dx9/PCDeviceBaseTexture.h"
#include "engine/render/dx9/PCTextureCopy.h"

namespace zyn {

class PCDeviceVolumeTexture final : public PCDeviceBaseTexture {
 public:
  /// Kinds kDeviceTextureManaged or kDeviceTextureDynamic.
  PCDeviceVolumeTexture(PCDeviceManager* manager, uint32_t width, uint32_t height, uint32_t depth, uint32_t format,
                        uint32_t levels, uint32_t kind, uint32_t filterLevel, bool srgb);
  ~PCDeviceVolumeTexture() override;

  platform::d3d::Texture9* GetD3DTexture() override { return texture_; }
  void Write(const uint8_t* data, uint32_t offset, uint32_t size) override;
  /// A volume answers its height and its depth.
  uint32_t GetWidth() const override { return height_; }
  uint32_t GetHeight() const override { return depth_; }
  uint32_t GetChainSize() const override;
  const PCTextureCopy& GetSystemCopy() const { return copy_; }

  bool OnCreateDevice() override;
  void OnReleaseDevice() override;

 private:
  void Upload(const uint8_t* data, uint32_t offset, uint32_t size);

  uint32_t width_;
  uint32_t height_;
  uint32_t depth_;
  uint32_t format_;
  uint32_t levels_;
  uint32_t kind_;
  platform::d3d::Texture9* texture_ = nullptr;
  PCTextureCopy copy_;
};

}  // namespace zyn
