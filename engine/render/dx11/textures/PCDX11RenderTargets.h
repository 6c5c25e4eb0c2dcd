#pragma once
// Colour render targets of the Direct3D 11 device: a target over a render texture (heap
// memory, or the swap chain's texture it wraps), the heap kind that loaded code creates and
// releases through the device's release chain, and a rectangle of a parent target made for
// one sub-frame.
//
//   zyn::PCDX11HeapRenderTarget* target =
//       new zyn::PCDX11HeapRenderTarget(1280, 720, 0, 0, device, nullptr);
//   context->SetRenderTargets(1, &view = target->GetTargetView(), depth);
//   ...
//   target->Release();          // destroyed two frames later

#include <cstdint>

#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"
#include "engine/render/resources/IRenderSurface.h"

namespace zyn {

class PCDX11BaseTexture;

/// Render-target flags: the format given is used, or a two-channel half-float target.
constexpr uint32_t kRenderTargetGivenFormat = 0x40;
constexpr uint32_t kRenderTargetHalfFloatPair = 0x80;

class PCDX11DefaultRenderTarget : public IRenderSurface {
 public:
  /// The format: the given one with kRenderTargetGivenFormat, R16G16_FLOAT with
  /// kRenderTargetHalfFloatPair, else R8G8B8A8_UNORM. With `existing`, the target wraps it.
  PCDX11DefaultRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                            PCDX11RenderDevice* device, platform::d3d::Resource* existing);
  ~PCDX11DefaultRenderTarget() override = default;

  RenderTexture* GetRenderTexture() override { return &texture_; }
  int32_t GetWidth() const override { return texture_.GetWidth(); }
  int32_t GetHeight() const override { return texture_.GetHeight(); }
  void Discard() override { texture_.Discard(); }
  void MarkUsed() override { texture_.Realize(); }
  void Release() override {}

  platform::d3d::Resource* GetResource() { return texture_.GetResource(); }
  platform::d3d::View* GetTargetView() { return texture_.GetTargetView(); }
  /// Draws the texture over the whole target; nothing when it has no shader view.
  void CopyFrom(PCDX11BaseTexture* source);
  bool IsMultisampled() const { return texture_.GetSamples() > 1; }
  void SetFlags(uint32_t flags) { flags_ = flags; }
  uint32_t GetFlags() const { return flags_; }
  uint32_t GetFormat() const { return texture_.GetFormat(); }
  PCDX11RenderTexture& GetTexture() { return texture_; }

 protected:
  PCDX11RenderDevice* GetDevice() const { return device_; }

 private:
  PCDX11RenderDevice* device_;
  uint32_t flags_;
  PCDX11RenderTexture texture_;
};

/// A target loaded code owns: released through the device's release chain; the device's
/// release gives its memory back.
class PCDX11HeapRenderTarget final : public PCDX11DefaultRenderTarget,
                                     public PCDX11RenderExternalResource,
                                     public PCDX11InternalResource {
 public:
  PCDX11HeapRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                         PCDX11RenderDevice* device, platform::d3d::Resource* existing);
  void Release() override { QueueRelease(); }
  void OnDestroyDevice() override { Discard(); }
};

/// A rectangle of a parent target for one sub-frame (made in frame memory, never released).
class PCDX11SubFrameRenderTarget final : public IRenderSurface {
 public:
  /// Without a rectangle (width or height 0) the parent's own size.
  PCDX11SubFrameRenderTarget(IRenderSurface* parent, int32_t x, int32_t y, int32_t width, int32_t height);
  RenderTexture* GetRenderTexture() override { return parent_->GetRenderTexture(); }
  int32_t GetWidth() const override { return width_; }
  int32_t GetHeight() const override { return height_; }
  void Discard() override { parent_->Discard(); }
  void MarkUsed() override { parent_->MarkUsed(); }
  void Release() override {}
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  IRenderSurface* GetParent() const { return parent_; }

 private:
  IRenderSurface* parent_;
  int32_t x_;
  int32_t y_;
  int32_t width_;
  int32_t height_;
};

}  // namespace zyn
