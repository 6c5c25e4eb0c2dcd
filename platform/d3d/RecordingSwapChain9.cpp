/*
 * Logs presents for a single back buffer and keeps the default-pool tally in step with its
 * lifetime. The log has its own lock, and GetPresents returns a copy made under it.
 */
#include "platform/d3d/RecordingSwapChain9.h"

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/Formats9.h"

namespace platform::d3d {

SwapChain9::SwapChain9(const PresentParameters9& parameters, const DefaultPoolTally9& tally)
    : parameters_(parameters),
      tally_(tally),
      backBuffer_(new Surface9({parameters.backBufferWidth, parameters.backBufferHeight,
                                parameters.backBufferFormat, kUsage9RenderTarget, kPool9Default})) {
  // The chain and its back buffer are counted separately, so creating a chain adds two.
  tally_.Add();
  backBuffer_->CountIn(tally_);
}

Result SwapChain9::GetBackBuffer(uint32_t index, Surface9** surface) {
  *surface = nullptr;
  if (index != 0) return kError9InvalidCall;
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return kOk;
}

Result SwapChain9::Present(const Rect9* source, const Rect9* destination, uint64_t window) {
  {
    const std::lock_guard<std::mutex> hold(presentsLock_);
    // Recorded before the failure checks, so a present that fails or finds the device lost is in
    // the log too. The flags tell a null rectangle from an empty one.
    presents_.push_back({source != nullptr, destination != nullptr, source != nullptr ? *source : Rect9{},
                         destination != nullptr ? *destination : Rect9{}, window});
  }
  if (const Result injected = TakeInjectedFailure(CallKind::Present); injected != kOk) return injected;
  return GetD3DSystem().deviceLost ? kError9DeviceLost : kOk;
}

std::vector<PresentRecord9> SwapChain9::GetPresents() const {
  const std::lock_guard<std::mutex> hold(presentsLock_);
  return presents_;
}

void SwapChain9::OnLastRelease() {
  SafeRelease(backBuffer_);
  // Removes only the chain's own count; the back buffer's goes with its last reference, which a
  // caller may still hold.
  tally_.Remove();
}

}  // namespace platform::d3d
