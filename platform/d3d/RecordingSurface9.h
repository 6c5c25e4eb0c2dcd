#pragma once
// A Direct3D 9 surface of the recording device: a render target, a depth-stencil surface or
// an off-screen plain surface, with its size, format and bytes. Render-target and
// depth-stencil surfaces live in the default pool and hold a device reset back; a texture's level
// surfaces are its own and count with it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/d3d/DefaultPoolTally9.h"
#include "platform/d3d/RecordedObject.h"
#include "platform/d3d/ResultCodes.h"

namespace platform::d3d {

struct SurfaceDescription9 {
  uint32_t width;
  uint32_t height;
  uint32_t format;
  uint32_t usage;  // kUsage9RenderTarget, kUsage9DepthStencil or 0
  uint32_t pool;
  uint32_t samples = 0;  // multisample type of render targets and depth-stencil surfaces
};

class Surface9 final : public RecordedObject {
 public:
  explicit Surface9(const SurfaceDescription9& description);
  const SurfaceDescription9& GetDescription() const { return description_; }
  std::vector<uint8_t>& GetBytes() { return bytes_; }
  /// Bytes of one row of blocks.
  uint32_t GetPitch() const;
  /// The whole surface (the rectangle is not read); kError9InvalidCall while locked.
  Result LockRect(int32_t* pitch, void** bits, const void* rect, uint32_t flags);
  Result UnlockRect();
  bool IsLocked() const { return locked_; }
  /// A default-pool surface counts in its device's tally until the last release.
  void CountIn(const DefaultPoolTally9& tally);

 protected:
  void OnLastRelease() override;

 private:
  SurfaceDescription9 description_;
  std::vector<uint8_t> bytes_;
  bool locked_ = false;
  std::optional<DefaultPoolTally9> tally_;
};

}  // namespace platform::d3d
