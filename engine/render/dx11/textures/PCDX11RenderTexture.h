#pragma once
// The texture of a render target or depth buffer: its device memory is borrowed from the
// device's render-buffer heap when a frame first uses it and given back when the frame is
// drawn (unless kept), or it wraps an existing device texture (the swap chain's). Its size
// is in pixels, or a percentage of the output, the scene's target or the display.
//
//   zyn::PCDX11RenderTexture texture(50, 50, zyn::kRenderTextureRelative, zyn::kRenderTextureColor, device);
//   texture.SetFormat(28);
//   texture.SetOwner(target);
//   context->SetRenderTargets(1, &(texture.Realize(), texture.GetTargetView()), nullptr);
//   ...
//   texture.Discard();                        // the device, after drawing the frame

#include <cstdint>

#include "engine/render/dx11/textures/PCDX11BaseTexture.h"
#include "engine/render/dx11/textures/RenderBufferHeap.h"
#include "engine/render/resources/RenderTexture.h"
#include "platform/d3d/ResultCodes.h"

namespace zyn {

class IRenderSurface;
class PCDX11RenderDevice;

/// Render-texture flags.
constexpr uint32_t kRenderTextureKeep = 0x4;
constexpr uint32_t kRenderTextureRelative = 0x8;
constexpr uint32_t kRenderTextureMultisampled = 0x20;
constexpr uint32_t kRenderTextureRelativeToOutput = 0x100;
constexpr uint32_t kRenderTextureUnorderedAccess = 0x800;

class PCDX11RenderTexture final : public RenderTexture, public PCDX11BaseTexture {
 public:
  /// `width` and `height` are pixels, or percentages with kRenderTextureRelative; the format
  /// is 0 until SetFormat.
  PCDX11RenderTexture(uint32_t width, uint32_t height, uint32_t flags, uint8_t kind, PCDX11RenderDevice* device);
  ~PCDX11RenderTexture() override;
  PCDX11RenderTexture(const PCDX11RenderTexture&) = delete;
  PCDX11RenderTexture& operator=(const PCDX11RenderTexture&) = delete;

  void SetFormat(uint32_t format) { format_ = format; }
  /// The surface registered as used this frame when the texture is realized.
  void SetOwner(IRenderSurface* owner) { owner_ = owner; }
  /// Uses an existing device texture (one more reference) instead of the heap; its samples
  /// come from its description.
  void Wrap(platform::d3d::Resource* texture);
  /// With kRenderTextureRelative, the size from its base.
  void UpdateSize();
  /// Makes sure the texture and its views exist for this frame and registers the owner once
  /// per frame (unless kept).
  void Realize();
  /// Gives the heap buffer back (or a wrapped texture's views up) until the next Realize.
  void Discard();

  platform::d3d::Resource* GetResource() override;
  platform::d3d::View* GetShaderResourceView() override;
  /// The depth buffer's stencil, when its format has one.
  platform::d3d::View* GetStencilShaderResourceView() override;
  platform::d3d::View* GetUnorderedAccessView() override;
  /// The render-target view (colour) or depth view (depth).
  platform::d3d::View* GetTargetView();
  /// The read-only depth view; below feature level 11_0 the depth view itself.
  platform::d3d::View* GetReadOnlyDepthView();

  int32_t GetWidth() const override { return width_; }
  int32_t GetHeight() const override { return height_; }
  uint32_t GetFormat() const { return format_; }
  uint32_t GetSamples() const { return samples_; }
  uint32_t GetFlags() const { return flags_; }
  uint8_t GetKind() const { return kind_; }
  /// The heap buffer lent for this frame, or null.
  PCDX11RenderBuffer* GetRenderBuffer() const { return buffer_; }
  bool IsRegistered() const { return registered_; }

 private:
  /// The device texture of the current shape; its result code.
  platform::d3d::Result CreateTexture();
  void CreateViews();
  void ClearViews();
  bool IsLevel11() const;

  PCDX11RenderDevice* device_;
  int32_t width_ = 1;
  int32_t height_ = 1;
  uint32_t requestedWidth_;
  uint32_t requestedHeight_;
  uint32_t flags_;
  uint8_t kind_;
  uint32_t format_ = 0;
  uint32_t samples_ = 1;
  uint32_t quality_ = 0;
  PCDX11RenderBuffer* buffer_ = nullptr;
  platform::d3d::Resource* texture_ = nullptr;
  platform::d3d::View* targetView_ = nullptr;
  platform::d3d::View* shaderView_ = nullptr;
  platform::d3d::View* stencilView_ = nullptr;
  platform::d3d::View* readOnlyView_ = nullptr;
  platform::d3d::View* accessView_ = nullptr;
  bool owned_ = false;  // wraps an existing device texture
  IRenderSurface* owner_ = nullptr;
  bool registered_ = false;
};

}  // namespace zyn
