// Quads the Direct3D 9 device draws at once while a frame is drawn: over pixels of the bound
// target, with two textures, half a texel and half a pixel in so texels land on pixels; in
// clip space with the clip-quad vertex shader; and over the whole target writing depth from a
// depth texture; and the screen effects' quads of the screen-effect library's programs.
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCShaderTable.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/device/PCScreenQuad.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "engine/render/dx9/targets/PCTargetFlags.h"
#include "engine/render/dx9/textures/PCTextureBinding.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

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

constexpr uint32_t kOpaqueBlendWord = 0x07010010u;
/// The frame copy's vertex colour.
constexpr uint32_t kFrameCopyColour = 0x0FFFFFFFu;
constexpr size_t kDepthCopyTable = static_cast<size_t>(PCDeviceTableRole::DepthCopy);
constexpr float kFullDepthMinimum = 0.0f;
constexpr float kFullDepthMaximum = 1.0f;

/// The built-in declaration of position, colour and two texture coordinates.
constexpr uint32_t kClipQuadDeclaration = 0;

/// A vertex of the first built-in declaration.
struct ClipVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
  float u2, v2;
};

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

/// The bound colour target's size, else the applied viewport's; false when neither has one.
bool BoundTargetSize(const PCStateManager& states, uint32_t* width, uint32_t* height) {
  const PCBoundTarget* target = states.GetRenderTarget(0);
  if (target != nullptr && target->width != 0 && target->height != 0) {
    *width = target->width;
    *height = target->height;
  } else {
    *width = states.GetAppliedViewport().width;
    *height = states.GetAppliedViewport().height;
  }
  return *width != 0 && *height != 0;
}

/// The first shader of one of the device's own tables, when the table is of the shader's kind.
template <class Shader>
Shader* DeviceTableShader(const std::vector<std::unique_ptr<PCShaderTable>>& tables, size_t index) {
  if (index >= tables.size() || tables[index] == nullptr) return nullptr;
  if (tables[index]->IsPixel() != std::is_same_v<Shader, PCPixelShader>) return nullptr;
  return static_cast<Shader*>(tables[index]->GetShader(0));
}

}  // namespace

bool PCRenderDevice::DrawScreenQuad(const PCScreenQuad& quad) { return DrawPixelQuad(quad, false, kAllChannels); }

bool PCRenderDevice::DrawPixelQuad(const PCScreenQuad& quad, bool depthWrites, uint32_t colourWriteMask) {
  PCDeviceManager* manager = GetManager();
  PCStateManager* states = manager->GetStateManager();
  d3d::Device9* device = manager->GetDevice();
  if (manager->GetStatus() != 0 || frameSkipped_ || states == nullptr || device == nullptr) return false;
  for (uint32_t sampler = 0; sampler < 2; ++sampler) {
    states->SetTexture(sampler, quad.textures[sampler], kFilterBest, 0.0f);
    states->SetAddressMode(sampler, kQuadAddressMode);
  }
  states->SetDepthState(d3d::kCompare9Always, depthWrites ? 1u : 0u);
  states->SetColourWriteMask(colourWriteMask);
  states->SetBlendState(quad.blendWord, quad.alphaReference, 0);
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

bool PCRenderDevice::RestoreDepthFromTexture(const PCBoundTexture* texture) {
  PCStateManager* states = GetManager()->GetStateManager();
  uint32_t width = 0;
  uint32_t height = 0;
  if (texture == nullptr || states == nullptr || !BoundTargetSize(*states, &width, &height)) return false;
  PCScreenQuad quad;
  quad.textures[0] = texture;
  quad.x1 = static_cast<float>(width);
  quad.y1 = static_cast<float>(height);
  quad.blendWord = kOpaqueBlendWord;
  quad.pixelShader = DeviceTableShader<PCPixelShader>(shaderTables_, kDepthCopyTable);
  return DrawPixelQuad(quad, true, 0);
}

bool PCRenderDevice::DrawClipQuad(float x0, float y0, float x1, float y1, const float textureRect[4],
                                  uint32_t colour) {
  PCDeviceManager* manager = GetManager();
  PCStateManager* states = manager->GetStateManager();
  d3d::Device9* device = manager->GetDevice();
  PCStreamDecl* declaration = builtInDeclarations_[kClipQuadDeclaration];
  uint32_t width = 0;
  uint32_t height = 0;
  if (manager->GetStatus() != 0 || frameSkipped_ || states == nullptr || device == nullptr ||
      declaration == nullptr || !BoundTargetSize(*states, &width, &height)) {
    return false;
  }
  const PCShaderLib* library = materials_->GetLibrary(PCBuiltInLibraryRole::ClipQuadVertex);
  const PCShaderTable* table = library != nullptr ? library->GetTable() : nullptr;
  auto* shader = table != nullptr && !table->IsPixel() ? static_cast<PCVertexShader*>(table->GetShader(0)) : nullptr;
  if (shader == nullptr) return false;
  // Pixels to clip space: x from -1 at the left edge, y from +1 at the top.
  const float toClipX = 2.0f / static_cast<float>(width);
  const float toClipY = -2.0f / static_cast<float>(height);
  const float xs[2] = {x0 * toClipX - 1.0f, x1 * toClipX - 1.0f};
  const float ys[2] = {y0 * toClipY + 1.0f, y1 * toClipY + 1.0f};
  ClipVertex vertices[4];
  for (uint32_t corner = 0; corner < 4; ++corner) {
    const uint32_t right = corner & 1;
    const uint32_t bottom = corner >> 1;
    vertices[corner] = ClipVertex{xs[right], ys[bottom], 0.0f, colour, right != 0 ? textureRect[2] : textureRect[0],
                                  bottom != 0 ? textureRect[3] : textureRect[1], 0.0f, 0.0f};
  }
  declaration->Apply();
  states->SetVertexShader(shader);
  return device->DrawPrimitiveUP(d3d::kPrimitive9TriangleStrip, kQuadTriangles, vertices, sizeof(ClipVertex)) >= 0;
}

void PCRenderDevice::DrawScreenEffectQuad(const ScreenEffectQuad& quad) {
  PCStateManager* states = GetManager()->GetStateManager();
  const PCShaderTable* table = screenEffectLib_ != nullptr ? screenEffectLib_->GetTable() : nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  if (states == nullptr || table == nullptr || !table->IsPixel() || quad.program >= kScreenEffectLibrarySlots ||
      !BoundTargetSize(*states, &width, &height)) {
    return;
  }
  auto* shader = static_cast<PCPixelShader*>(table->GetShader(quad.program));
  if (shader == nullptr) return;

  // The state manager keeps the records' addresses: what each sampler held is put back after.
  PCBoundTexture records[kScreenEffectTextureSlots];
  const PCBoundTexture* previous[kScreenEffectTextureSlots];
  const PCBoundTexture* bound[kScreenEffectTextureSlots];
  for (uint32_t slot = 0; slot < kScreenEffectTextureSlots; ++slot) {
    previous[slot] = states->GetTexture(slot);
    if (!BindingOfRenderTexture(quad.textures[slot], &records[slot], &bound[slot])) bound[slot] = previous[slot];
  }
  const DeviceRenderStates& renderStates = GetRenderStates();
  PCScreenQuad pixels;
  pixels.textures[0] = bound[0];
  pixels.textures[1] = bound[1];
  pixels.blendWord = renderStates.blendWord;
  pixels.alphaReference = renderStates.alphaReference;
  pixels.pixelShader = shader;
  if (quad.pixelCorners) {
    pixels.x0 = quad.corners[0];
    pixels.y0 = quad.corners[1];
    pixels.x1 = quad.corners[2];
    pixels.y1 = quad.corners[3];
  } else {
    // Clip space to pixels: x from -1 at the left edge, y from +1 at the top.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    pixels.x0 = (quad.corners[0] + 1.0f) * kHalf * w;
    pixels.x1 = (quad.corners[2] + 1.0f) * kHalf * w;
    pixels.y0 = (1.0f - quad.corners[3]) * kHalf * h;
    pixels.y1 = (1.0f - quad.corners[1]) * kHalf * h;
  }
  for (float* rect : pixels.textureRects) std::memcpy(rect, quad.texCoords, sizeof(quad.texCoords));
  states->SetTexture(2, bound[2], kFilterBest, 0.0f);
  if (quad.constants != nullptr && quad.constantVectors != 0)
    states->SetPixelShaderConstants(quad.constantRegister, &quad.constants[0].x, quad.constantVectors);
  states->SetCullMode(kCullNone, false);
  float depthMinimum = 0.0f;
  float depthMaximum = 0.0f;
  states->GetDepthRange(&depthMinimum, &depthMaximum);
  // The whole range, not a share of the scene's partition.
  const bool partitioned = states->IsDepthPartitioned();
  states->SetDepthPartition(false);
  states->SetDepthRange(kFullDepthMinimum, kFullDepthMaximum);
  states->ApplyViewport(true);
  if (DrawPixelQuad(pixels, quad.depthWrite, renderStates.colourWriteMask)) ++counts_.screenEffectQuads;
  states->SetDepthRange(depthMinimum, depthMaximum);
  states->SetDepthPartition(partitioned);
  states->ApplyViewport(true);
  for (uint32_t slot = 0; slot < kScreenEffectTextureSlots; ++slot)
    states->SetTexture(slot, previous[slot], kFilterBest, 0.0f);
}

bool PCRenderDevice::CopyFrameToBackBuffer(PCRenderContext& context) {
  PCStateManager* states = GetManager()->GetStateManager();
  const PCContextTargets& targets = context.GetDefaultTargets();
  auto* screen = dynamic_cast<PCDefaultRenderTarget*>(targets.screen);
  d3d::Surface9* backBuffer = context.GetBackBufferSurface();
  if (states == nullptr || !IsBorderlessFullscreen(*GetManager()->GetSettings()) || screen == nullptr ||
      (screen->GetFlags() & kTargetNoSurface) != 0 || targets.backBuffer == nullptr || backBuffer == nullptr) {
    return false;
  }
  // The surface is acquired first: only then does the target hold its texture.
  if (screen->GetSurface() == nullptr) return false;
  screen->Resolve();
  PCBoundTexture record;
  const PCBoundTexture* frame = nullptr;
  if (!BindingOfRenderTexture(screen->GetRenderTexture(), &record, &frame)) return false;
  // The state manager keeps the record's address until the frame unbinds it.
  PCBoundTarget& target = frameCopyTarget_;
  target = PCBoundTarget{};
  target.surface = backBuffer;
  target.width = static_cast<uint16_t>(targets.backBuffer->GetWidth());
  target.height = static_cast<uint16_t>(targets.backBuffer->GetHeight());
  target.owner = targets.backBuffer;
  // The frame's depth buffer is the screen's size, not the back buffer's.
  states->SetDepthBuffer(nullptr);
  states->SetRenderTargets(&target, nullptr, nullptr, nullptr, 1);
  states->SetViewportRect(0.0f, 0.0f, 1.0f, 1.0f);
  states->ApplyViewport(false);
  PCScreenQuad quad;
  quad.textures[0] = frame;
  quad.x1 = static_cast<float>(target.width);
  quad.y1 = static_cast<float>(target.height);
  quad.colour = kFrameCopyColour;
  quad.blendWord = kOpaqueBlendWord;
  GetScreenEffectShaderLib();
  const PCShaderTable* table = screenEffectLib_ != nullptr ? screenEffectLib_->GetTable() : nullptr;
  quad.pixelShader = table != nullptr && table->IsPixel()
                         ? static_cast<PCPixelShader*>(table->GetShader(kScreenProgramColourCopy))
                         : nullptr;
  return DrawScreenQuad(quad);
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
