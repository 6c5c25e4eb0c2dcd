#pragma once
// A texture streamed from the game's texture data ("PCD9"): the resource loader hands its
// bytes over in chunks, top levels are dropped by the texture quality setting and the
// device's size limit, and once every kept byte is in, the device texture is made from the
// per-face blocks. A header that cannot be made is refused: no device texture, and its users
// draw nothing. The same object serves as a dynamic texture that the CPU writes (video
// frames, Flash images). Released, it waits two frames on the device's release chain.
//
//   zyn::PCDX11Texture* texture = new zyn::PCDX11Texture(device);
//   texture->Fill(chunk, length, offset);      // each chunk, in order
//   ...
//   texture->Release();

#include <cstdint>
#include <memory>

#include "engine/render/dx11/PCD9TextureStream.h"
#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/textures/PCDX11BitmapTexture.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

/// Format kinds of CreateDynamic.
constexpr uint32_t kDynamicFormatKindBgra = 0;
constexpr uint32_t kDynamicFormatKindBc1 = 1;
/// Usage classes of dynamic textures.
constexpr uint32_t kDynamicUsageClassFrequent = 0;
constexpr uint32_t kDynamicUsageClassOccasional = 3;

class PCDX11Texture final : public RenderResource,
                            public RenderTexture,
                            public PCDX11BitmapTexture,
                            public PCDX11RenderExternalResource {
 public:
  explicit PCDX11Texture(PCDX11RenderDevice* device);
  ~PCDX11Texture() override;

  /// To the device's deferred-release chain.
  void Release() override { QueueRelease(); }
  void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) override { ReceiveData(bytes, count, offset); }
  /// Takes the chunk of `length` bytes at `offset` from the first header byte. A chunk that
  /// starts inside the header of a texture already made starts the texture again.
  void ReceiveData(const uint8_t* source, uint32_t length, uint32_t offset);
  /// The header received (null before it is whole or after the texture was made).
  const PCD9TextureHeader* GetHeader() const;
  /// True when the header could not be made into a texture.
  bool IsRefused() const { return refused_; }
  uint64_t GetDroppedBytes() const { return droppedBytes_; }
  int32_t GetWidth() const override { return static_cast<int32_t>(GetTextureWidth()); }
  int32_t GetHeight() const override { return static_cast<int32_t>(GetTextureHeight()); }
  void SetLodBias(uint16_t value) { lodBias_ = value; }
  uint16_t GetLodBias() const { return lodBias_; }

  /// Makes a dynamic texture: format kinds 1 and 3 BC1, 0 and 2 B8G8R8A8, above 3 the
  /// current format; `frequent` picks the usage class.
  void CreateDynamic(uint32_t width, uint32_t height, uint32_t levels, uint32_t formatKind, bool frequent);
  /// Makes a texture of one texel and one level from `texels` (a block per face, read until
  /// the texture is made) and waits for it; `kind` is taken as a data header's kind byte.
  void CreateFromTexels(uint8_t kind, uint32_t format, uint32_t faces, const uint8_t* const* texels);
  /// Copies `length` bytes (0: the whole block) at the write cursor, clipped to the block,
  /// and advances the cursor; the texture is uploaded before its next use.
  void WriteData(const void* source, uint32_t length);
  bool NeedsUpdate() override { return needsUpdate_; }
  void UpdateBeforeUse() override { UploadData(); }
  /// Copies the written block into the levels and marks them for upload.
  void UploadData();

 private:
  void OnCreatedFromData() override;
  void StartAgain();

  std::unique_ptr<PCD9TextureStream> stream_;
  bool refused_ = false;
  uint64_t droppedBytes_ = 0;
  uint16_t lodBias_ = 0;
  uint8_t* writeBlock_ = nullptr;  // a dynamic texture's
  uint64_t writeBlockBytes_ = 0;
  uint64_t writeCursor_ = 0;
  bool needsUpdate_ = false;
};

}  // namespace zyn
