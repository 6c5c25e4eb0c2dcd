#pragma once
// A swap chain of the recording device: a back buffer that keeps what was cleared or copied
// into it and reads back, presents counted, resize and full-screen switches with their
// failures.

#include <cstdint>
#include <vector>

#include "platform/d3d/RecordedResources.h"
#include "platform/d3d/ResultCodes.h"

namespace platform::d3d {

struct SwapChainDescription {
  uint32_t window;  // the window layer's id
  uint32_t width;
  uint32_t height;
  uint32_t format;
  uint32_t bufferCount;
  bool windowed;
};

class SwapChain : public DeviceChild {
 public:
  SwapChain(Device* device, const SwapChainDescription& description);
  ~SwapChain() override;

  /// The back buffer (one more reference).
  Result GetBackBuffer(Resource** buffer);
  /// Counts a present; the device's removal reason or an injected failure answers instead.
  Result Present(uint32_t syncInterval, uint32_t flags);
  /// New buffer sizes (0: keep); refused while anyone else holds the back buffer.
  Result ResizeBuffers(uint32_t width, uint32_t height, uint32_t format);
  Result SetFullscreenState(bool fullscreen);
  bool IsFullscreen() const { return fullscreen_; }
  const SwapChainDescription& Description() const { return description_; }
  uint32_t GetPresentCount() const { return presents_; }
  /// A copy of the back buffer's bytes (rows of the format's pitch).
  std::vector<uint8_t> ReadBackBuffer() const;

 private:
  void MakeBackBuffer();

  SwapChainDescription description_;
  Resource* backBuffer_ = nullptr;
  bool fullscreen_;
  uint32_t presents_ = 0;
};

}  // namespace platform::d3d
