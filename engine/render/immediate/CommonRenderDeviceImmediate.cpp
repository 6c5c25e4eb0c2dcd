// The common immediate draw: caller vertices with a matrix, a material and an optional
// material block, handed to the back end's DrawVertices through transient parameters.

#include <cstring>

#include "engine/core/math/Matrix.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn {

namespace {
// Bits 16-17 of the draw flags choose the primitive kind.
constexpr uint32_t kPrimitiveKindShift = 16;
constexpr uint32_t kPrimitiveKindMask = 3;
constexpr uint32_t kTriangleKind = 0;
constexpr uint32_t kQuadKind = 1;
constexpr uint32_t kStripKind = 2;
constexpr uint32_t kTriangleVertices = 3;
constexpr uint32_t kQuadVertices = 4;
constexpr uint32_t kLineVertices = 2;
}  // namespace

uint32_t CommonRenderDevice::PrimitiveCountForVertices(uint32_t flags, uint32_t vertexCount) {
  switch ((flags >> kPrimitiveKindShift) & kPrimitiveKindMask) {
    case kTriangleKind:
      return vertexCount / kTriangleVertices;
    case kQuadKind:
      return vertexCount / kQuadVertices;
    case kStripKind:
      // A strip's setup counts its vertices; it makes the triangles itself.
      return vertexCount;
    default:
      return vertexCount / kLineVertices;
  }
}

bool CommonRenderDevice::DrawImmediate(const Matrix& matrix, const Vector3* sortPosition, const VertexDecl* decl,
                                       const void* vertices, const uint16_t* indices, uint32_t count, uint32_t flags,
                                       Material* material, const MaterialParamBlock* block, float sortValue,
                                       uint32_t passMask, const Matrix* secondMatrix) {
  DrawParams params(true, this);
  // A full frame arena leaves the parameters without a block: nothing to hand over.
  if (params.block == nullptr) return false;
  if (sortPosition != nullptr) {
    if (const IRenderScene* scene = GetCurrentScene())
      sortValue += TransformPoint(TransformPoint(*sortPosition, matrix), *scene->GetViewMatrix()).z;
    flags |= kFlagNoFirstVertexSort;
  }
  params.SetFlags(flags);
  params.passMask = passMask;
  params.SetMatrix(matrix);
  params.SetMaterial(material);
  if (secondMatrix != nullptr) params.SetSecondMatrix(*secondMatrix);
  if (const MaterialParamBlock* given = MaterialParamBlock::Unmarked(block)) {
    for (uint32_t slot = 0; slot < MaterialParamBlock::kTextureSlots; ++slot)
      if (given->textures[slot] != nullptr) params.SetTexture(slot, given->textures[slot]);
    if (Vector4* target = params.GetVectors()) memcpy(target, given->vectors, sizeof(given->vectors));
    params.SetDepthRange(given->firstFloat, given->secondFloat);
    if (given->extraVector != nullptr) params.SetExtraVector(*given->extraVector);
  }
  DrawVertices(&params, vertices, decl, count, indices, PrimitiveCountForVertices(flags, count), sortValue);
  params.Release();
  return true;
}

}  // namespace zyn
