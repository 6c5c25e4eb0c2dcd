// Quads the Direct3D 9 device draws at once while a frame is drawn: over pixels of the bound
// target, with two textures, half a texel and half a pixel in so texels land on pixels.
#include <cstring>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/device/PCScreenQuad.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "engine/render/dx9/targets/PCTargetFlags.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kQuadAlphaReference = 1;
constexpr uint32_t kQuadAddressMode = 0;
constexpr uint32_t kAllChannels = 15;
constexpr float kQuadDepth = 0.0001f;
constexpr float kQuadRhw = 1.0f;
constexpr float kHalf = 0.5f;
/// The pixel offset used when no render target is bound (half a pixel of 256).
constexpr float kUnboundTargetOffset = 1.0f / 512.0f;
constexpr uint32_t kQuadTriangles = 2;
/// The engine format of the scene-colour copy.
constexpr uint32_t kSceneColourCopyFormat = 17;

struct QuadVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float uv[2][2];
};
static_assert(sizeof(QuadVertex) == PCScreenQuad::kVertexBytes);

/// Half a texel of the texture's first level in u and v; none without a texture.
void HalfTexel(const PCBoundTexture* texture, float* u, float* v) {
  *u = 0.0f;
  *v = 0.0f;
  d3d::LevelDescription9 level{};
  if (texture == nullptr || texture->texture == nullptr || texture->texture->GetLevelDescription(0, &level) < 0 ||
      level.width == 0 || level.height == 0) {
    return;
  }
  *u = kHalf / static_cast<float>(level.width);
  *v = kHalf / static_cast<float>(level.height);
}

}  // namespace

bool PCRenderDevice::DrawScreenQuad(const PCScreenQuad& quad) {
  PCDeviceManager* manager = GetManager();
  PCStateManager* states = manager->GetStateManager();
  d3d::Device9* device = manager->GetDevice();
  if (manager->GetStatus() != 0 || frameSkipped_ || states == nullptr || device == nullptr) return false;
  for (uint32_t sampler = 0; sampler < 2; ++sampler) {
    states->SetTexture(sampler, quad.textures[sampler], kFilterBest, 0.0f);
    states->SetAddressMode(sampler, kQuadAddressMode);
  }
  states->SetDepthState(d3d::kCompare9Always, 0);
  states->SetColourWriteMask(kAllChannels);
  states->SetBlendState(quad.blendWord, kQuadAlphaReference, 0);
  states->SetPixelShader(quad.pixelShader);
  device->SetStreamSource(0, nullptr, 0, 0);
  device->SetIndices(nullptr);
  states->SetRenderState(d3d::kRenderState9DepthBias, 0);
  states->SetRenderState(d3d::kRenderState9SlopeScaleDepthBias, 0);

  const d3d::Viewport9& viewport = states->GetAppliedViewport();
  const PCBoundTarget* target = states->GetRenderTarget(0);
  const bool sized = target != nullptr && target->width != 0 && target->height != 0;
  const float offsetX = static_cast<float>(viewport.x) - (sized ? kHalf / target->width : kUnboundTargetOffset);
  const float offsetY = static_cast<float>(viewport.y) - (sized ? kHalf / target->height : kUnboundTargetOffset);
  float texel[2][2];
  for (uint32_t t = 0; t < 2; ++t) HalfTexel(quad.textures[t], &texel[t][0], &texel[t][1]);
  // A strip over the corners: top left, top right, bottom left, bottom right.
  const float xs[2] = {quad.x0, quad.x1};
  const float ys[2] = {quad.y0, quad.y1};
  QuadVertex vertices[4];
  for (uint32_t corner = 0; corner < 4; ++corner) {
    const uint32_t right = corner & 1;
    const uint32_t bottom = corner >> 1;
    QuadVertex& vertex = vertices[corner];
    vertex.x = xs[right] + offsetX;
    vertex.y = ys[bottom] + offsetY;
    vertex.z = kQuadDepth;
    vertex.rhw = kQuadRhw;
    vertex.colour = quad.colour;
    for (uint32_t t = 0; t < 2; ++t) {
      const float* rect = quad.textureRects[t];
      vertex.uv[t][0] = (right != 0 ? rect[2] : rect[0]) + texel[t][0];
      vertex.uv[t][1] = (bottom != 0 ? rect[3] : rect[1]) + texel[t][1];
    }
  }
  device->SetFVF(PCScreenQuad::kFvf);
  return device->DrawPrimitiveUP(d3d::kPrimitive9TriangleStrip, kQuadTriangles, vertices, sizeof(QuadVertex)) >= 0;
}

PCDefaultRenderTarget* PCRenderDevice::GetSceneColourCopy(uint32_t width, uint32_t height) {
  if (sceneColourCopy_ != nullptr && (static_cast<uint32_t>(sceneColourCopy_->GetWidth()) != width ||
                                      static_cast<uint32_t>(sceneColourCopy_->GetHeight()) != height)) {
    sceneColourCopy_->Release();
    sceneColourCopy_ = nullptr;
  }
  if (sceneColourCopy_ == nullptr) {
    sceneColourCopy_ = dynamic_cast<PCDefaultRenderTarget*>(
        CreateRenderTarget(width, height, kTargetHasTexture | kTargetPersistent, kSceneColourCopyFormat));
  }
  return sceneColourCopy_;
}

}  // namespace zyn
