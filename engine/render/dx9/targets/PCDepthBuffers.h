#pragma once
// Depth buffers of the Direct3D 9 device: like colour targets they take their surface (and a
// readable depth texture when they are sampled and the adapter has one) from the device's
// buffer-texture cache only while needed. A sampled depth buffer without a depth texture, or
// a multisampled one, renders depth into a plain surface and gets a companion A8R8G8B8 target
// that the shaders read packed depth from.
//
//   zyn::PCHeapDepthBuffer* depth = new zyn::PCHeapDepthBuffer(1280, 720, zyn::kTargetHasTexture, 0, device);
//   device->SetDepthStencilSurface(depth->GetSurface());
//   depth->GetCompanion();   // the packed-depth target, when there is one
//   depth->Release();

#include <cstdint>

#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/targets/PCTargetFlags.h"
#include "engine/render/dx9/targets/PCWrapperTexture.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/resources/RenderResource.h"

namespace platform::d3d {
class Surface9;
}

namespace zyn {

class PCBufferTexture;
class PCDefaultRenderTarget;
class PCRenderDevice;
struct PCBufferSurface;

class PCDepthBuffer : public IRenderSurface {
 public:
  PCDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format, PCRenderDevice* device);
  ~PCDepthBuffer() override;

  RenderTexture* GetRenderTexture() override;
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  void Discard() override;
  void MarkUsed() override { Acquire(); }
  void Release() override {}

  void Acquire();
  void Unacquire();
  /// Acquires, then the depth surface (none when the device is not ready).
  platform::d3d::Surface9* GetSurface();
  platform::d3d::Surface9* CurrentSurface() const;
  /// The packed-depth colour target (none unless sampled without a depth texture).
  PCDefaultRenderTarget* GetCompanion() const { return companion_; }
  PCBufferTexture* GetDepthTexture() const { return texture_; }
  PCBufferSurface* GetSurfaceRecord() const { return surfaceRecord_; }
  bool IsAcquired() const { return acquired_; }
  uint32_t GetFlags() const { return flags_; }
  /// The depth format the buffer renders into (0 before its first acquisition).
  uint32_t GetDepthFormat() const { return depthFormat_; }

 private:
  void MakeCompanion(uint32_t width, uint32_t height, uint32_t flags);

  bool acquired_ = false;
  uint32_t width_;
  uint32_t height_;
  uint32_t flags_;
  uint32_t explicitFormat_;
  uint32_t depthFormat_ = 0;
  PCBufferTexture* texture_ = nullptr;
  PCBufferSurface* surfaceRecord_ = nullptr;
  PCDefaultRenderTarget* companion_ = nullptr;
  PCWrapperTexture wrapper_{0};
  PCRenderDevice* device_;
};

/// A depth buffer loaded code owns: a device-dependent resource (persistent ones acquire
/// again at each device creation), destroyed through the device's release chain.
class PCHeapDepthBuffer final : public PCDepthBuffer,
                                public RenderExternalResource,
                                public PCInternalResource,
                                private PCSizeFollower {
 public:
  /// Persistent buffers of a percent size follow the current (else main) context's size.
  PCHeapDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format, PCRenderDevice* device);
  ~PCHeapDepthBuffer() override;
  void Release() override;
  bool OnCreateDevice() override;
  void OnReleaseDevice() override { Unacquire(); }

 private:
  void ReleaseForResize() override { Unacquire(); }
  void AcquireAfterResize() override { Acquire(); }
  void ForgetContext() override { followed_ = nullptr; }

  PCRenderContext* followed_ = nullptr;
};

}  // namespace zyn
