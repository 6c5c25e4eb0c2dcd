#pragma once
// A dynamic texture whose contents a generator object (a water surface, say) writes: before
// the texture is read in a frame, the generator regenerates it once for that frame; the
// levels it marks dirty are uploaded at the next take-over.
//
//   class Ripples : public zyn::ITextureGenerator {
//     void Regenerate(zyn::PCDX11ProceduralTexture* texture) override {
//       ...write texture->GetLevel(0)...; texture->MarkDirty();
//     }
//   };
//   zyn::PCDX11ProceduralTexture texture(128, 128, 1, 87, 0, &ripples, device);

#include <cstdint>

#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/textures/PCDX11BitmapTexture.h"
#include "engine/render/resources/IWritableTexture.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

class PCDX11ProceduralTexture;

class ITextureGenerator {
 public:
  /// Writes the texture's levels for the current frame.
  virtual void Regenerate(PCDX11ProceduralTexture* texture) = 0;

 protected:
  ~ITextureGenerator() = default;
};

class PCDX11ProceduralTexture final : public RenderResource,
                                      public RenderTexture,
                                      public PCDX11BitmapTexture,
                                      public PCDX11RenderExternalResource,
                                      public IWritableTexture {
 public:
  /// A dynamic texture made at once; `generator` may be null until SetGenerator.
  PCDX11ProceduralTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format, uint32_t usageClass,
                          ITextureGenerator* generator, PCDX11RenderDevice* device);

  void Release() override { QueueRelease(); }
  int32_t GetWidth() const override { return static_cast<int32_t>(GetTextureWidth()); }
  int32_t GetHeight() const override { return static_cast<int32_t>(GetTextureHeight()); }
  void SetGenerator(ITextureGenerator* generator) { generator_ = generator; }
  bool NeedsUpdate() override { return generator_ != nullptr; }
  /// Regenerates once per device frame while the device texture exists.
  void UpdateBeforeUse() override;
  /// A level's CPU data (null outside the levels).
  uint8_t* GetLevel(uint32_t level) const { return GetLevelData(level); }
  /// Marks every level for upload.
  void MarkDirty();
  /// Level 0's CPU data with its row pitch; uploaded again once unlocked.
  bool LockForWriting(uint8_t** bits, uint32_t* rowPitch) override;
  void UnlockWritten() override { MarkDirty(); }

 private:
  static constexpr uint32_t kNotRegenerated = 0xFFFFFFFFu;

  ITextureGenerator* generator_;
  uint32_t regeneratedFrame_ = kNotRegenerated;
};

}  // namespace zyn
