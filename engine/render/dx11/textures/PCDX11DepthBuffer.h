#pragma once
// Depth buffers of the Direct3D 11 device: a depth render texture and, where the device
// cannot read depth in place (below feature level 11_0), a readable copy drawn from it when
// shaders ask for the depth. The heap kind is owned by loaded code and released through the
// device's release chain.
//
//   zyn::PCDX11DepthBuffer depth(1280, 720, 0, 44, device);   // R24G8_TYPELESS
//   context->SetRenderTargets(1, &colour, depth.GetDepthTexture().GetTargetView());
//   RenderTexture* readable = depth.GetRenderTexture();        // the copy below 11_0

#include <cstdint>

#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"
#include "engine/render/resources/IRenderSurface.h"

namespace zyn {

class PCDX11DepthBuffer : public IRenderSurface {
 public:
  /// `format` is a typeless depth format (39, 44 or 53).
  PCDX11DepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format, PCDX11RenderDevice* device);
  ~PCDX11DepthBuffer() override = default;

  /// The depth texture where it can be read in place, else its copy, drawn now.
  RenderTexture* GetRenderTexture() override;
  int32_t GetWidth() const override { return depth_.GetWidth(); }
  int32_t GetHeight() const override { return depth_.GetHeight(); }
  void Discard() override;
  void MarkUsed() override { depth_.Realize(); }
  void Release() override {}

  /// While readable the buffer is bound read-only, so that passes can sample it.
  void SetReadable(bool readable) { readable_ = readable; }
  bool IsReadable() const { return readable_; }
  /// Copies the source's depth (and stencil) into this buffer: a resource copy between
  /// buffers of one size and format, else drawn: one depth draw when the two share their
  /// width or height, otherwise a resolving depth draw and one stencil draw per bit. The
  /// buffer is readable afterwards. The number of draws it made.
  uint32_t CopyFrom(PCDX11DepthBuffer& source);

  PCDX11RenderTexture& GetDepthTexture() { return depth_; }
  PCDX11RenderTexture& GetCopyTexture() { return copy_; }
  uint32_t GetFlags() const { return flags_; }

 private:
  PCDX11RenderDevice* device_;
  uint32_t flags_;
  bool readable_ = false;
  PCDX11RenderTexture depth_;
  PCDX11RenderTexture copy_;
};

class PCDX11HeapDepthBuffer final : public PCDX11DepthBuffer,
                                    public PCDX11RenderExternalResource,
                                    public PCDX11InternalResource {
 public:
  PCDX11HeapDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                        PCDX11RenderDevice* device);
  void Release() override { QueueRelease(); }
  void OnDestroyDevice() override { Discard(); }
};

}  // namespace zyn
