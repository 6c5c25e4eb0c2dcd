#pragma once
// A two-dimensional device texture: a managed texture from resources, a render target, a
// depth-stencil texture or a dynamic texture. Managed textures save their texels to system
// memory before a release and upload them again when made; textures whose format the device
// substitutes keep the copy while data arrives.
//
//   auto* texture = new zyn::PCDeviceTexture(manager, 256, 256, format, 9, zyn::kDeviceTextureManaged,
//                                            zyn::kResourceTextureFilterLevel, false);
//   texture->Write(texels, 0, bytes);   // levels from the largest
//   device->SetTexture(0, texture->GetD3DTexture());

#include <cstdint>

#include "engine/render/dx9/PCDeviceBaseTexture.h"
#include "engine/render/dx9/PCTextureCopy.h"

namespace zyn {

/// Runs once before the texture is next bound (render targets fill theirs late).
class PCTextureUpdateCallback {
 public:
  virtual ~PCTextureUpdateCallback() = default;
  virtual void Update() = 0;
};

class PCDeviceTexture : public PCDeviceBaseTexture {
 public:
  /// `levels` counts for managed textures only (every other kind has one).
  PCDeviceTexture(PCDeviceManager* manager, uint32_t width, uint32_t height, uint32_t format, uint32_t levels,
                  uint32_t kind, uint32_t filterLevel, bool srgb);
  ~PCDeviceTexture() override;

  /// Runs a pending update callback first.
  platform::d3d::Texture9* GetD3DTexture() override;
  void Write(const uint8_t* data, uint32_t offset, uint32_t size) override;
  float GetLodBias() const override;
  bool SetFilterLevel(uint32_t level) override;
  uint32_t GetWidth() const override { return width_; }
  uint32_t GetHeight() const override { return height_; }
  uint32_t GetChainSize() const override;

  /// A level's bits (discard-locked where the device has dynamic textures), or none.
  uint8_t* LockLevel(uint32_t level, int32_t* pitch);
  void UnlockLevel(uint32_t level);

  void SetUpdateCallback(PCTextureUpdateCallback* callback) { updateCallback_ = callback; }
  void SetLodBias(float bias) { lodBias_ = bias; }
  /// The process-wide bias added to textures that use it.
  static void SetGlobalLodBias(float bias);
  uint32_t GetFormat() const { return format_; }
  /// The format of the Direct3D texture (0 while none).
  uint32_t GetActualFormat() const { return actualFormat_; }
  uint32_t GetLevels() const { return levels_; }
  uint32_t GetKind() const { return kind_; }
  /// The level-0 surface (none while there is no Direct3D texture).
  platform::d3d::Surface9* GetSurface() const { return surface_; }
  bool HasSystemCopy() const { return copy_.Exists(); }
  const PCTextureCopy& GetSystemCopy() const { return copy_; }

  bool OnCreateDevice() override;
  void OnReleaseDevice() override;

 private:
  /// Writes the part of the stream range falling into each level of the Direct3D texture.
  void Upload(const uint8_t* data, uint32_t offset, uint32_t size);
  /// Reads every level back into the copy.
  void SaveTexels();

  bool useGlobalBias_ = true;
  uint32_t width_;
  uint32_t height_;
  uint32_t format_;
  uint32_t actualFormat_ = 0;
  uint32_t levels_;
  float lodBias_ = 0.0f;
  uint32_t kind_;
  PCTextureUpdateCallback* updateCallback_ = nullptr;
  PCTextureCopy copy_;
  platform::d3d::Surface9* surface_ = nullptr;
  platform::d3d::Texture9* texture_ = nullptr;
};

}  // namespace zyn
