/*
 * Draws a caller's vertices as a triangle list through the global render device, building the
 * vertex declaration on first use and freeing it with the batch. An empty batch or a missing
 * device counts as success and builds nothing.
 */
#include "engine/render/immediate/VertexBatch.h"

#include "engine/core/math/Matrix.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/params/VertexDecl.h"

namespace zyn {

namespace {
constexpr uint16_t kBatchElementCount = 4;

VertexDecl* BuildBatchDecl() {
  // The offsets follow element order, so it has to match Vertex: 12 + 4 + 8 + 8 bytes make its 32.
  const VertexDeclElement elements[kBatchElementCount] = {
      {VertexDecl::SemanticId("POSITION"), VertexDeclElement::kAutoOffset, VertexDeclElement::kTypeThreeFloats, 0},
      {VertexDecl::SemanticId("COLOR0"), VertexDeclElement::kAutoOffset, VertexDeclElement::kTypeColor, 0},
      {VertexDecl::SemanticId("TEXCOORD0"), VertexDeclElement::kAutoOffset, VertexDeclElement::kTypeTwoFloats, 0},
      {VertexDecl::SemanticId("TEXCOORD1"), VertexDeclElement::kAutoOffset, VertexDeclElement::kTypeTwoFloats, 0}};
  return VertexDecl::Create(elements, kBatchElementCount, VertexDecl::kStrideFromElements);
}
}  // namespace

VertexBatch::~VertexBatch() {
  if (decl != nullptr) VertexDecl::Free(decl);
}

uint32_t VertexBatch::Draw(uint32_t flags, Material* material, const MaterialParamBlock* params) {
  if (vertexCount == 0 || g_renderDevice == nullptr) return 1;
  if (decl == nullptr) decl = BuildBatchDecl();
  Matrix identity;
  identity.SetIdentity();
  // Kind bits of 0 select triangles in DrawImmediate, so flags of 0x10000 lose their quad bit and
  // 6 vertices give 2 triangles.
  const uint32_t batchFlags = (flags & ~kPrimitiveKindBits) | kBatchFlag;
  return g_renderDevice->DrawImmediate(identity, nullptr, decl, vertices, nullptr, vertexCount, batchFlags, material,
                                       params, 0.0f, kPassMask, nullptr)
             ? 1
             : 0;
}

}  // namespace zyn
