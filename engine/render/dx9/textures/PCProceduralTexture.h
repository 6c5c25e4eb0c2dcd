#pragma once
// A texture whose texels the program writes every frame (ripple maps, generated patterns): a
// dynamic texture of two device textures, locked level by level; each unlock of level 0
// shows what was written and moves on to the other texture. A device-dependent resource that
// loaded code owns and releases through the device's release chain.
//
//   auto* ripples = static_cast<zyn::PCProceduralTexture*>(device->CreateProceduralTexture(128, 128, 1, 0, 0));
//   if (ripples->Lock()) {
//     int32_t pitch = 0;
//     uint8_t* bits = ripples->GetLevel(0, &pitch);   // write rows of `pitch` bytes
//     ripples->Unlock();
//   }

#include <array>
#include <cstdint>
#include <memory>

#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/dx9/textures/PCDynamicTexture.h"
#include "engine/render/resources/IWritableTexture.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

/// Level records a procedural texture keeps.
constexpr uint32_t kProceduralLevels = 14;
/// Device textures it alternates between.
constexpr uint16_t kProceduralBuffers = 2;

class PCProceduralTexture final : public RenderResource,
                                  public RenderTexture,
                                  public PCInternalResource,
                                  public RenderExternalResource,
                                  public IWritableTexture {
 public:
  PCProceduralTexture(PCDeviceManager* manager, uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                      uint32_t filterLevel);
  ~PCProceduralTexture() override;

  /// To the render device's deferred-release chain (destroyed at once without a device).
  void Release() override;
  int32_t GetWidth() const override { return static_cast<int32_t>(width_); }
  int32_t GetHeight() const override { return static_cast<int32_t>(height_); }
  void SetAddressBits(uint32_t bits);
  uint32_t GetFlags() const { return flags_; }
  uint32_t GetFormat() const { return format_; }
  /// The bits and pitch of a locked level; none (pitch 0) otherwise.
  uint8_t* GetLevel(uint32_t index, int32_t* pitch) const;
  /// Locks every level of the texture written next; false (nothing left locked) when one fails.
  bool Lock();
  /// Unlocks the locked levels; what was written is shown from then on.
  void Unlock();
  /// Lock with level 0's bits and pitch; UnlockWritten is Unlock.
  bool LockForWriting(uint8_t** bits, uint32_t* rowPitch) override;
  void UnlockWritten() override { Unlock(); }
  PCDynamicTexture* GetDynamicTexture() const { return texture_.get(); }

  bool OnCreateDevice() override;
  void OnReleaseDevice() override;

 private:
  struct Level {
    int32_t pitch;
    uint8_t* bits;
  };

  std::unique_ptr<PCDynamicTexture> texture_;
  uint32_t flags_ = 0;
  uint32_t width_;
  uint32_t height_;
  uint32_t levelCount_;
  uint32_t format_;
  uint32_t filterLevel_;
  std::array<Level, kProceduralLevels> levels_ = {};
};

}  // namespace zyn
