/*
 * Settles the format and the memory of colour targets. A default or heap target holds a render
 * texture that borrows memory when first used, or wraps a resource handed in. A sub-frame target
 * has no texture: it keeps a rectangle and passes the other calls to its parent, which must
 * outlive it.
 */
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/textures/PCDX11SurfaceCopies.h"

namespace zyn {
namespace {

constexpr uint32_t kHalfFloatPairFormat = 34;  // R16G16_FLOAT
constexpr uint32_t kDefaultTargetFormat = 28;  // R8G8B8A8_UNORM

// The given format wins when both flags are set: flags 0xC0 with format 24 give 24, 0x80 alone
// gives 34, and 0 gives 28.
uint32_t TargetFormat(uint32_t flags, uint32_t format) {
  if ((flags & kRenderTargetGivenFormat) != 0) return format;
  if ((flags & kRenderTargetHalfFloatPair) != 0) return kHalfFloatPairFormat;
  return kDefaultTargetFormat;
}

}  // namespace

PCDX11DefaultRenderTarget::PCDX11DefaultRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                                                     PCDX11RenderDevice* device, platform::d3d::Resource* existing)
    : device_(device), flags_(flags), texture_(width, height, flags, kRenderTextureColor, device) {
  texture_.SetFormat(TargetFormat(flags, format));
  texture_.SetOwner(this);
  // Wrapping takes the size and sample count from the resource, but the format stays the one set
  // above.
  if (existing != nullptr) texture_.Wrap(existing);
}

void PCDX11DefaultRenderTarget::CopyFrom(PCDX11BaseTexture* source) {
  if (source == nullptr) return;
  // A source that fills itself on demand is brought up to date before its view is sampled.
  if (source->NeedsUpdate()) source->UpdateBeforeUse();
  if (source->GetShaderResourceView() == nullptr) return;
  GetPCDX11SurfaceCopies().CopyColor(device_, &texture_, source);
}

PCDX11HeapRenderTarget::PCDX11HeapRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                                               PCDX11RenderDevice* device, platform::d3d::Resource* existing)
    : PCDX11DefaultRenderTarget(width, height, flags, format, device, existing),
      PCDX11InternalResource(device->GetManager()) {}

PCDX11SubFrameRenderTarget::PCDX11SubFrameRenderTarget(IRenderSurface* parent, int32_t x, int32_t y, int32_t width,
                                                       int32_t height)
    : parent_(parent), x_(x), y_(y), width_(width), height_(height) {
  // One side of 0 or less drops the whole rectangle, offset included: 64 by 0 at (10, 10) becomes
  // the parent's full area at (0, 0). The parent's size is read once, here.
  if (width_ <= 0 || height_ <= 0) {
    x_ = 0;
    y_ = 0;
    width_ = parent->GetWidth();
    height_ = parent->GetHeight();
  }
}

}  // namespace zyn
