#pragma once
// A texture view over a device texture it does not own, with an address-bits word: what render
// targets and depth buffers give shaders to read them through.
//
//   zyn::PCWrapperTexture view(kWrapperClass);
//   view.SetDeviceTexture(bufferTexture);     // none: a 0 x 0 texture
//   view.GetWidth();

#include <cstdint>

#include "engine/render/dx9/PCDeviceBaseTexture.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

class PCWrapperTexture final : public RenderTexture {
 public:
  /// The address bits of the flags word.
  static constexpr uint32_t kAddressBits = 0x7;

  explicit PCWrapperTexture(uint32_t textureClass) : textureClass_(textureClass) {}
  int32_t GetWidth() const override { return texture_ != nullptr ? static_cast<int32_t>(texture_->GetWidth()) : 0; }
  int32_t GetHeight() const override {
    return texture_ != nullptr ? static_cast<int32_t>(texture_->GetHeight()) : 0;
  }
  void SetAddressBits(uint32_t bits) { flags_ = (flags_ & ~kAddressBits) | (bits & kAddressBits); }
  uint32_t GetFlags() const { return flags_; }
  uint32_t GetTextureClass() const { return textureClass_; }
  PCDeviceBaseTexture* GetDeviceTexture() const { return texture_; }
  void SetDeviceTexture(PCDeviceBaseTexture* texture) { texture_ = texture; }

 private:
  PCDeviceBaseTexture* texture_ = nullptr;
  uint32_t flags_ = 0;
  uint32_t textureClass_;
};

}  // namespace zyn
