#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/textures/PCDX11SurfaceCopies.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {

PCDX11DepthBuffer::PCDX11DepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                                     PCDX11RenderDevice* device)
    : device_(device),
      flags_(flags),
      depth_(width, height, flags, kRenderTextureDepth, device),
      copy_(width, height, flags, kRenderTextureDepth, device) {
  depth_.SetFormat(format);
  depth_.SetOwner(this);
  copy_.SetFormat(format);
  copy_.SetOwner(this);
}

RenderTexture* PCDX11DepthBuffer::GetRenderTexture() {
  const platform::d3d::Device* device = device_->GetManager()->GetDevice();
  const bool readsInPlace = device != nullptr && device->GetFeatureLevel() >= platform::d3d::kFeatureLevel11_0;
  if (readsInPlace) return &depth_;
  copy_.Realize();
  GetPCDX11SurfaceCopies().CopyDepth(device_, &depth_, &copy_);
  return &copy_;
}

void PCDX11DepthBuffer::Discard() {
  depth_.Discard();
  copy_.Discard();
}

PCDX11HeapDepthBuffer::PCDX11HeapDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                                             PCDX11RenderDevice* device)
    : PCDX11DepthBuffer(width, height, flags, format, device), PCDX11InternalResource(device->GetManager()) {}

}  // namespace zyn
