/*
 * Keeps two render textures of one size and format, the depth itself and a copy, and decides which
 * of them a shader reads and how another buffer's contents get in. Memory is taken only when a
 * texture is first used. CopyFrom shares the device's immediate context and state manager with
 * other drawing, so it puts back the targets and the stencil write mask it changes.
 */
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11SurfaceCopies.h"
#include "engine/render/dx11/textures/PCDX11SurfaceViews.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

PCDX11DepthBuffer::PCDX11DepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                                     PCDX11RenderDevice* device)
    : device_(device),
      flags_(flags),
      depth_(width, height, flags, kRenderTextureDepth, device),
      copy_(width, height, flags, kRenderTextureDepth, device) {
  depth_.SetFormat(format);
  // Either texture, once realized, reports this buffer to the device as the surface in use, and
  // Discard then gives up both.
  depth_.SetOwner(this);
  copy_.SetFormat(format);
  copy_.SetOwner(this);
}

RenderTexture* PCDX11DepthBuffer::GetRenderTexture() {
  const platform::d3d::Device* device = device_->GetManager()->GetDevice();
  const bool readsInPlace = device != nullptr && device->GetFeatureLevel() >= platform::d3d::kFeatureLevel11_0;
  if (readsInPlace) return &depth_;
  copy_.Realize();
  // Below 11_0 the copy is drawn again on each call, so a caller pays one copy per request.
  GetPCDX11SurfaceCopies().CopyDepth(device_, &depth_, &copy_);
  return &copy_;
}

namespace {
constexpr uint32_t kStencilBits = 8;
}  // namespace

// A return of 0 means that nothing was drawn: either the resource copy did the work, or the
// context or state manager was missing and nothing was copied.
uint32_t PCDX11DepthBuffer::CopyFrom(PCDX11DepthBuffer& source) {
  PCDX11DeviceManager* manager = device_->GetManager();
  platform::d3d::DeviceContext* context = manager->GetImmediateContext();
  PCDX11StateManager* states = manager->GetStateManager();
  if (context == nullptr || states == nullptr) return 0;
  const bool sameShape = GetWidth() == source.GetWidth() && GetHeight() == source.GetHeight() &&
                         depth_.GetFormat() == source.depth_.GetFormat();
  // GetResource realizes the texture, so this test also gives memory to a buffer that had none.
  if (sameShape && depth_.GetResource() != nullptr && source.depth_.GetResource() != nullptr) {
    context->CopyResource(depth_.GetResource(), source.depth_.GetResource());
    readable_ = true;
    return 0;
  }
  // A readable buffer is bound read-only and could not take the draws, so the flag is cleared
  // before the targets are set.
  readable_ = false;
  states->PushAndSetRenderTargets(PCDX11TargetsOf(nullptr, this));
  uint32_t draws = 0;
  if (GetWidth() == source.GetWidth() || GetHeight() == source.GetHeight()) {
    device_->FullScreenCopy(PCDX11RenderDevice::kCopyDepth, &source.depth_, 0.0f);
    draws = 1;
  } else {
    device_->FullScreenCopy(PCDX11RenderDevice::kCopyDepthResolve, &source.depth_, 0.0f);
    draws = 1;
    // Each pass opens one stencil bit and hands its mask to the copy: bit 3 gives 1 << 3 = 8,
    // passed as 8.0. Eight passes and the depth draw make a result of 9.
    for (uint32_t bit = 0; bit < kStencilBits; ++bit) {
      const auto mask = static_cast<uint8_t>(1u << bit);
      states->SetStencilWriteMask(mask);
      device_->FullScreenCopy(PCDX11RenderDevice::kCopyStencil, &source.depth_, static_cast<float>(mask));
      ++draws;
    }
    // The last pass left only bit 7 writable; later stencil writes need all eight.
    states->SetStencilWriteMask(0xFF);
  }
  readable_ = true;
  states->PopRenderTargets();
  return draws;
}

void PCDX11DepthBuffer::Discard() {
  depth_.Discard();
  copy_.Discard();
}

PCDX11HeapDepthBuffer::PCDX11HeapDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                                             PCDX11RenderDevice* device)
    : PCDX11DepthBuffer(width, height, flags, format, device), PCDX11InternalResource(device->GetManager()) {}

}  // namespace zyn
