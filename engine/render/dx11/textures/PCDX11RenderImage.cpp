/*
 * Draws a texture as one screen quad whose corners are built on the stack for each call, in
 * fractions of the target's size. The image holds a plain pointer to its texture, which Fill
 * writes to, Draw samples and Release gives up.
 */
#include "engine/render/dx11/textures/PCDX11RenderImage.h"

#include "engine/core/math/Matrix.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"

namespace zyn {
namespace {
constexpr float kHalfPixel = 0.5f;
constexpr uint32_t kImagePrimitives = 1;
constexpr float kImageSortValue = 0.0f;
}  // namespace

void BuildImageQuad(float x, float y, float width, float height, float z, uint32_t colour, int32_t targetWidth,
                    int32_t targetHeight, PCDX11ImageVertex quad[4]) {
  // On a target 1280 wide the shift is 0.5 / 1280 = 0.000390625, so x = 0.1 becomes 0.099609375. A
  // size of 0 or less counts as 1, which avoids a division by zero.
  const float left = x - kHalfPixel / static_cast<float>(targetWidth > 0 ? targetWidth : 1);
  const float top = y - kHalfPixel / static_cast<float>(targetHeight > 0 ? targetHeight : 1);
  // The right and bottom edges are measured from the shifted corner, so the quad moves without
  // changing size.
  quad[0] = PCDX11ImageVertex{left, top, z, colour, 0.0f, 0.0f, 0};
  quad[1] = PCDX11ImageVertex{left + width, top, z, colour, 1.0f, 0.0f, 0};
  quad[2] = PCDX11ImageVertex{left + width, top + height, z, colour, 1.0f, 1.0f, 0};
  quad[3] = PCDX11ImageVertex{left, top + height, z, colour, 0.0f, 1.0f, 0};
}

PCDX11RenderImage::PCDX11RenderImage(PCDX11RenderDevice* device)
    : device_(device), texture_(new PCDX11Texture(device)) {}

// The image must come from new, and must not be touched after this call.
void PCDX11RenderImage::Release() {
  texture_->Release();
  delete this;
}

void PCDX11RenderImage::Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) {
  texture_->Fill(bytes, count, offset);
}

void PCDX11RenderImage::Draw(float x, float y, float width, float height, float z, uint32_t colour, bool blend) {
  PCDX11ImageVertex quad[4];
  BuildImageQuad(x, y, width, height, z, colour, device_->GetContextWidth(), device_->GetContextHeight(), quad);
  Matrix identity;
  identity.SetIdentity();
  device_->DrawScreenQuad(&identity, texture_, quad, kImagePrimitives, blend ? kImageDrawBlended : kImageDrawOpaque,
                          kImageSortValue);
}

}  // namespace zyn
