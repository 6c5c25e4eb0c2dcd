// The device's own screen quads, drawn at once on the immediate context by the resolve steps
// and by render targets.
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {
// Just in front of the near plane, as the full-screen quad.
constexpr float kQuadDepth = 0.0001f;
constexpr uint32_t kQuadFirstVertex = 0;

/// A vertex of the device's quads: position, packed colour and four values (a texture
/// rectangle for the resolve steps).
struct QuadVertex {
  float x, y, z;
  uint32_t colour;
  float values[4];
};
static_assert(sizeof(QuadVertex) == PCDX11RenderDevice::kDynamicQuadStride);
}  // namespace

void PCDX11RenderDevice::DrawQuadVertices(float x0, float y0, float x1, float y1, float p, float q, float r, float s,
                                          uint32_t argb) {
  platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext();
  platform::d3d::Resource* buffer = dynamicQuad_ != nullptr ? dynamicQuad_->GetD3DBuffer() : nullptr;
  if (context == nullptr || buffer == nullptr) return;
  platform::d3d::MappedSubresource mapped{};
  if (!platform::d3d::Succeeded(context->Map(buffer, 0, platform::d3d::kMapWriteDiscard, 0, &mapped))) {
    // A discarded buffer holds nothing to draw.
    Log("Vertex buffer map failed. This will probably crash.");
    return;
  }
  // The strip order of the full-screen quad: right then left, bottom row then top.
  const float corners[kQuadCorners][2] = {{x1, y0}, {x0, y0}, {x1, y1}, {x0, y1}};
  QuadVertex vertices[kQuadCorners];
  for (uint32_t corner = 0; corner < kQuadCorners; ++corner) {
    vertices[corner] = QuadVertex{corners[corner][0], corners[corner][1], kQuadDepth, argb, {p, q, r, s}};
  }
  std::memcpy(mapped.data, vertices, sizeof(vertices));
  context->Unmap(buffer, 0);
  PCDX11StateManager* states = GetManager()->GetStateManager();
  states->SetVertexBuffer(0, buffer, kDynamicQuadStride);
  states->ApplyState();
  context->Draw(kQuadCorners, kQuadFirstVertex);
}

}  // namespace zyn
