#pragma once
// A texture resource of the Direct3D 9 back end: "PCD9" data streamed in pieces (a 28-byte
// header, then the texels of every level from the largest), with top levels left out by the
// TextureQuality setting and the 4096 size limit, becoming a two-dimensional, cube or volume
// device texture. The header is untrusted: sizes, level counts and formats that name no
// texture are refused (no device texture: users draw nothing); a wrong magic is fatal.
//
//   zyn::PCTexture texture(manager);
//   for (each piece at offset) texture.Fill(piece, bytes, offset);
//   device->SetTexture(0, texture.GetDeviceTexture()->GetD3DTexture());

#include <array>
#include <cstdint>
#include <memory>

#include "engine/render/dx11/PCD9TextureStream.h"
#include "engine/render/dx9/PCDeviceBaseTexture.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCTextureCopy.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

/// Textures are not left out below this size, and always above the limit.
constexpr uint32_t kTextureDropFloor = 32;
constexpr uint32_t kTextureSizeLimit = 4096;
/// The texture class whose address bits stay as the data gives them.
constexpr uint32_t kTextureClassFixedAddress = 3;
/// Texels a kept texture holds at most (every level, face and slice).
constexpr uint64_t kMaxTextureTexels = 1ull << 26;
/// Header byte 22 of headers the program builds.
constexpr uint8_t kBuiltHeaderMarker = 32;

class PCTexture final : public RenderResource, public RenderExternalResource {
 public:
  explicit PCTexture(PCDeviceManager* manager) : manager_(manager) {}
  /// Presents an existing device texture (owned from now on) as a texture resource.
  PCTexture(PCDeviceManager* manager, std::unique_ptr<PCDeviceBaseTexture> texture, uint32_t flags);
  /// Unbinds itself from every sampler that holds it.
  ~PCTexture() override;
  PCTexture(const PCTexture&) = delete;
  PCTexture& operator=(const PCTexture&) = delete;

  /// Takes the resource data's piece of `size` bytes at `offset`; a piece at an offset inside
  /// the header starts the texture over. Bytes past the texture's data are ignored.
  void Fill(const uint8_t* data, uint32_t size, uint32_t offset) override;
  /// To the render device's deferred-release chain (destroyed at once without a device).
  void Release() override;
  /// Format codes 1 and 3 mean DXT1, 0 and 2 A8R8G8B8, others a format; a managed texture.
  void CreateEmpty(uint32_t width, uint32_t height, uint32_t levels, uint32_t formatCode, bool plain);
  /// Collects the whole chain, then writes it at once.
  void SetData(const uint8_t* data, uint32_t size);
  void SetAllData(const uint8_t* data);
  /// Replaces the low three bits of the flags unless the class keeps them.
  void SetAddressBits(uint32_t bits);

  const PCD9TextureHeader& GetHeader() const { return header_; }
  PCDeviceBaseTexture* GetDeviceTexture() const { return texture_.get(); }
  /// A drawable that draws with the texture was built; counted for the texture's users.
  void Touch() { ++touches_; }
  uint32_t GetTouchCount() const { return touches_; }
  /// The record the state manager binds, brought up to date with the device texture.
  const PCBoundTexture* GetBinding();
  uint32_t GetWidth() const { return texture_ != nullptr ? texture_->GetWidth() : 0; }
  uint32_t GetHeight() const { return texture_ != nullptr ? texture_->GetHeight() : 0; }
  uint32_t GetFlags() const { return flags_; }
  uint32_t GetTextureClass() const { return textureClass_; }
  /// Bytes of the levels left out.
  uint32_t GetSkipBytes() const { return skipBytes_; }
  /// The header named no texture that can be made.
  bool IsRefused() const { return refused_; }

 private:
  /// The header is complete: check it, leave levels out, make the device texture.
  void Begin();
  /// The header names a texture: sizes, levels for them, a format with a level size.
  bool IsMakeable() const;
  /// What is kept fits the limits below.
  bool IsKeepable(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t faces) const;

  PCDeviceManager* manager_;
  std::unique_ptr<PCDeviceBaseTexture> texture_;
  uint32_t flags_ = 0;
  uint32_t textureClass_ = 0;
  PCD9TextureHeader header_{};
  uint32_t headerBytes_ = 0;  // header bytes received in order
  bool refused_ = false;
  uint32_t skipBytes_ = 0;
  PCTextureCopy staging_;
  uint32_t staged_ = 0;
  PCBoundTexture binding_;
  uint32_t touches_ = 0;
};

}  // namespace zyn
