#include "engine/render/dx9/drawables/PCRenderImage.h"

#include "engine/core/math/Matrix.h"
#include "engine/render/dx11/draws/ImmediateLineBatch.h"
#include "engine/render/dx11/textures/PCDX11RenderImage.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCImmediateDraws.h"

namespace zyn {

namespace {
constexpr uint32_t kImagePrimitives = 1;
constexpr float kImageSortKey = 0.0f;
}  // namespace

PCRenderImage::PCRenderImage(PCRenderDevice* device)
    : device_(device), texture_(new PCTexture(device->GetManager())) {}

void PCRenderImage::Release() {
  texture_->Release();
  delete this;
}

void PCRenderImage::Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) { texture_->Fill(bytes, count, offset); }

void PCRenderImage::GetSize(uint32_t* width, uint32_t* height) const {
  *width = texture_->GetWidth();
  *height = texture_->GetHeight();
}

void PCRenderImage::DrawQuad(float x, float y, float width, float height, float depth, uint32_t colour,
                             bool additive) {
  // The corners the other back end builds, moved by half a texel of the image's texture
  // rather than half a pixel of the target.
  PCDX11ImageVertex quad[4];
  BuildImageQuad(x, y, width, height, depth, colour, static_cast<int32_t>(texture_->GetWidth()),
                 static_cast<int32_t>(texture_->GetHeight()), quad);
  // The draw-immediate call reads the first built-in format's 32-byte vertices.
  BatchVertex vertices[4] = {};
  for (int i = 0; i < 4; ++i) vertices[i] = {quad[i].x, quad[i].y, quad[i].z, quad[i].colour, quad[i].u, quad[i].v, {}};
  Matrix identity;
  identity.SetIdentity();
  device_->GetImmediateDraws().DrawImmediate(identity, texture_, vertices, kImagePrimitives,
                                             additive ? kImageDrawBlended : kImageDrawOpaque, kImageSortKey);
}

}  // namespace zyn
