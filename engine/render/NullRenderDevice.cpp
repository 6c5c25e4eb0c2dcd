/*
 * Copies each immediate-mesh draw into a list, so it can be inspected after the caller's vertex
 * buffer is gone. The transform is not kept.
 */
#include "engine/render/NullRenderDevice.h"

#include <cstring>

namespace zyn {

namespace {
constexpr size_t kImmediateVertexBytes = 32;
constexpr size_t kVerticesPerQuad = 4;
}  // namespace

void NullRenderDevice::DrawImmediateMesh(const Matrix&, RenderTexture* texture, const void* vertices,
                                         uint32_t primitiveCount, uint32_t formatAndState, float depth) {
  ImmediateDraw draw{texture, primitiveCount, formatAndState, depth, {}};
  // Two quads take 2 * 4 * 32 = 256 bytes; zero quads skip the copy.
  draw.vertices.resize(primitiveCount * kVerticesPerQuad * kImmediateVertexBytes);
  if (!draw.vertices.empty()) memcpy(draw.vertices.data(), vertices, draw.vertices.size());
  draws_.push_back(std::move(draw));
}

}  // namespace zyn
