/*
 * Owns one back buffer texture, which is replaced as a whole on a resize. Calls that can fail do
 * their checks before changing any state, so a failed present, resize or full-screen switch leaves
 * the chain as it was.
 */
#include "platform/d3d/RecordingSwapChain.h"

#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingDevice.h"

namespace platform::d3d {

SwapChain::SwapChain(Device* device, const SwapChainDescription& description)
    : DeviceChild(device), description_(description), fullscreen_(!description.windowed) {
  MakeBackBuffer();
}

SwapChain::~SwapChain() { SafeRelease(backBuffer_); }

void SwapChain::MakeBackBuffer() {
  SafeRelease(backBuffer_);
  const TextureDescription texture{description_.width, description_.height, 1, 1, description_.format,
                                   1, kUsageDefault, kBindRenderTarget | kBindShaderResource, 0, 0};
  backBuffer_ = new Resource(GetDevice(), texture);
}

Result SwapChain::GetBackBuffer(Resource** buffer) {
  if (buffer == nullptr) return kErrorInvalidCall;
  backBuffer_->AddRef();
  *buffer = backBuffer_;
  return kOk;
}

Result SwapChain::Present(uint32_t /*syncInterval*/, uint32_t /*flags*/) {
  // A removed device takes precedence over an injected failure, and neither adds to the present
  // count.
  if (const Result removed = GetDevice()->GetDeviceRemovedReason(); removed != kOk) return removed;
  if (const Result injected = TakeInjectedFailure(CallKind::Present); injected != kOk) return injected;
  ++presents_;
  return kOk;
}

Result SwapChain::ResizeBuffers(uint32_t width, uint32_t height, uint32_t format) {
  // A count of 1 is the chain's own reference. Callers must release what GetBackBuffer gave them
  // before resizing.
  if (backBuffer_->GetReferenceCount() > 1) return kErrorInvalidCall;  // a view or caller still holds it
  if (const Result injected = TakeInjectedFailure(CallKind::ResizeBuffers); injected != kOk) return injected;
  if (width != 0) description_.width = width;
  if (height != 0) description_.height = height;
  if (format != 0) description_.format = format;
  // The new buffer is built from the updated description, so this must follow the assignments. It
  // happens even when all three arguments are 0, and the old contents are not carried over.
  MakeBackBuffer();
  return kOk;
}

Result SwapChain::SetFullscreenState(bool fullscreen) {
  if (const Result injected = TakeInjectedFailure(CallKind::SetFullscreenState); injected != kOk) return injected;
  fullscreen_ = fullscreen;
  return kOk;
}

std::vector<uint8_t> SwapChain::ReadBackBuffer() const { return backBuffer_->GetSubresource(0)->bytes; }

}  // namespace platform::d3d
