#pragma once
// A 2D image drawn as a screen quad: one streamed texture and the four corners of the
// rectangle asked for, moved by half a pixel of the target so texels meet pixels.
//
//   zyn::PCDX11RenderImage* image = new zyn::PCDX11RenderImage(device);
//   image->Fill(bytes, count, offset);               // the texture's data
//   image->Draw(0.1f, 0.1f, 0.2f, 0.2f, 0.0f, 0xFFFFFFFF, true);

#include <cstdint>

#include "engine/render/resources/RenderResource.h"

namespace zyn {

class PCDX11RenderDevice;
class PCDX11Texture;

/// One corner of an image's quad: position, colour, texture coordinates and a word left unwritten.
struct PCDX11ImageVertex {
  float x;
  float y;
  float z;
  uint32_t colour;
  float u;
  float v;
  uint32_t unused;
};
static_assert(sizeof(PCDX11ImageVertex) == 28);  // the vertex layout the quad is drawn with

/// Draw modes of images: with and without blending.
constexpr uint32_t kImageDrawBlended = 0x10010042;
constexpr uint32_t kImageDrawOpaque = 0x10010040;

/// The corners (x', y'), (x' + w, y'), (x' + w, y' + h), (x', y' + h), where x' and y' are x
/// and y less half a pixel of a target of the given size.
void BuildImageQuad(float x, float y, float width, float height, float z, uint32_t colour, int32_t targetWidth,
                    int32_t targetHeight, PCDX11ImageVertex quad[4]);

class PCDX11RenderImage final : public RenderResource {
 public:
  explicit PCDX11RenderImage(PCDX11RenderDevice* device);

  /// The texture goes on the device's release chain, then the image.
  void Release() override;
  void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  /// Draws the image's quad with its texture through the device's screen-quad draw.
  void Draw(float x, float y, float width, float height, float z, uint32_t colour, bool blend);
  PCDX11Texture* GetTexture() const { return texture_; }

 protected:
  ~PCDX11RenderImage() override = default;

 private:
  PCDX11RenderDevice* device_;
  PCDX11Texture* texture_;
};

}  // namespace zyn
