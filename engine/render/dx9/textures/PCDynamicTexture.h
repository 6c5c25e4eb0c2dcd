#pragma once
// A texture the program writes every frame: one dynamic device texture where the adapter has
// dynamic textures, else a ring of them (three unless asked otherwise), so that the texture
// being written is never the one the frames in flight draw with. Its device textures are made
// when the device is and dropped with it.
//
//   zyn::PCDynamicTexture texture(manager, 256, 256, format, zyn::kFilterBilinear, 2);
//   uint8_t* bits = texture.GetCurrent()->LockLevel(0, &pitch);   // write...
//   texture.GetCurrent()->UnlockLevel(0);
//   texture.Advance();                     // what was written is drawn; the next one is written
//   device->SetTexture(0, texture.GetD3DTexture());

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/dx9/PCDeviceTexture.h"

namespace zyn {

/// Device textures of the ring when the adapter has no dynamic textures.
constexpr uint16_t kDynamicTextureRing = 3;

class PCDynamicTexture final : public PCDeviceBaseTexture {
 public:
  /// `requestedCount` 0 chooses by the adapter.
  PCDynamicTexture(PCDeviceManager* manager, uint32_t width, uint32_t height, uint32_t format, uint32_t filterLevel,
                   uint16_t requestedCount);
  ~PCDynamicTexture() override;

  /// The texture drawn with.
  platform::d3d::Texture9* GetD3DTexture() override;
  /// Dynamic textures are written through their levels' locks.
  void Write(const uint8_t*, uint32_t, uint32_t) override {}
  uint32_t GetWidth() const override { return width_; }
  uint32_t GetHeight() const override { return height_; }
  uint32_t GetChainSize() const override;
  bool OnCreateDevice() override;
  void OnReleaseDevice() override;

  /// The texture written next, and the one drawn with (none without a device).
  PCDeviceTexture* GetCurrent() const { return current_; }
  PCDeviceTexture* GetShown() const { return shown_; }
  /// What was written is shown; the next texture of the ring is written.
  void Advance();
  uint16_t GetCount() const { return count_; }
  uint32_t GetFormat() const { return format_; }

 private:
  uint32_t width_;
  uint32_t height_;
  uint32_t format_;
  uint16_t count_ = 0;
  uint16_t requestedCount_;
  PCDeviceTexture* current_ = nullptr;
  PCDeviceTexture* shown_ = nullptr;
  std::vector<std::unique_ptr<PCDeviceTexture>> textures_;
};

}  // namespace zyn
