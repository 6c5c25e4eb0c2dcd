#pragma once
// A cube device texture: it always keeps the system copy of its texel stream (each level as its
// six faces in order) and uploads the whole copy once the data is complete and whenever it is
// made again.

#include <cstdint>

#include "engine/render/dx9/PCDeviceBaseTexture.h"
#include "engine/render/dx9/PCTextureCopy.h"

namespace zyn {

class PCDeviceCubeTexture final : public PCDeviceBaseTexture {
 public:
  /// Kinds kDeviceTextureManaged, kDeviceTextureRenderTarget or kDeviceTextureDynamic.
  PCDeviceCubeTexture(PCDeviceManager* manager, uint32_t edge, uint32_t format, uint32_t levels, uint32_t kind,
                      uint32_t filterLevel, bool srgb);
  ~PCDeviceCubeTexture() override;

  platform::d3d::Texture9* GetD3DTexture() override { return texture_; }
  void Write(const uint8_t* data, uint32_t offset, uint32_t size) override;
  uint32_t GetWidth() const override { return edge_; }
  uint32_t GetHeight() const override { return edge_; }
  /// Six faces of each level.
  uint32_t GetChainSize() const override;
  const PCTextureCopy& GetSystemCopy() const { return copy_; }

  bool OnCreateDevice() override;
  void OnReleaseDevice() override;

 private:
  void UploadCopy();

  uint32_t edge_;
  uint32_t format_;
  uint32_t levels_;
  uint32_t kind_;
  platform::d3d::Texture9* texture_ = nullptr;
  PCTextureCopy copy_;
};

}  // namespace zyn
