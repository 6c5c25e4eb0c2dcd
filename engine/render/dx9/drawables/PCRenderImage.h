#pragma once
// A 2D image of the Direct3D 9 back end: one texture made with it and a quad drawn through
// the device's draw-immediate call, its corners moved by half a texel so texels meet pixels.
//
//   auto* image = static_cast<zyn::PCRenderImage*>(device->CreateRenderImage(nullptr));
//   image->Fill(bytes, count, offset);                          // the texture's data
//   image->DrawQuad(0.1f, 0.1f, 0.2f, 0.2f, 0.0f, 0xFFFFFFFF, true);
//   image->Release();                                          // the texture, then the image

#include <cstdint>

#include "engine/render/resources/RenderResource.h"

namespace zyn {

class PCRenderDevice;
class PCTexture;

class PCRenderImage final : public RenderResource {
 public:
  explicit PCRenderImage(PCRenderDevice* device);

  /// The texture goes on the device's release chain, then the image.
  void Release() override;
  void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  /// The quad from (x, y), `width` by `height`, at `depth`, tinted by `colour`; blended with
  /// `additive`, else opaque.
  void DrawQuad(float x, float y, float width, float height, float depth, uint32_t colour, bool additive);
  /// The texture's size (0 by 0 before its data).
  void GetSize(uint32_t* width, uint32_t* height) const;
  PCTexture* GetTexture() const { return texture_; }

 protected:
  ~PCRenderImage() override = default;

 private:
  PCRenderDevice* device_;
  PCTexture* texture_;
};

}  // namespace zyn
