#pragma once
// A caller-filled run of triangle vertices {position, packed colour, two texture
// coordinates} drawn through the device's immediate draw with the identity matrix. The
// declaration is built on the first draw and kept.
//
//   zyn::VertexBatch batch;
//   batch.vertices = corners;       // kept by the caller until the frame is drawn
//   batch.vertexCount = 6;
//   batch.Draw(flags, material, nullptr);

#include <cstdint>

namespace zyn {

class Material;
class VertexDecl;
struct MaterialParamBlock;

struct VertexBatch {
  /// One vertex as the declaration lays it out.
  struct Vertex {
    float x, y, z;
    uint32_t color;
    float u0, v0;
    float u1, v1;
  };
  static constexpr uint32_t kVertexBytes = 32;

  /// Flag bits the batch clears (the primitive kind: always triangles) and sets.
  static constexpr uint32_t kPrimitiveKindBits = 0x30000;
  static constexpr uint32_t kBatchFlag = 1u << 29;
  static constexpr uint32_t kPassMask = 0xBEBB;

  VertexBatch() = default;
  VertexBatch(const VertexBatch&) = delete;
  VertexBatch& operator=(const VertexBatch&) = delete;
  ~VertexBatch();

  /// 1 without drawing when there are no vertices (or no device), else what the draw gives.
  uint32_t Draw(uint32_t flags, Material* material, const MaterialParamBlock* params);

  const Vertex* vertices = nullptr;
  uint32_t vertexCount = 0;
  VertexDecl* decl = nullptr;  ///< built on the first draw
};
static_assert(sizeof(VertexBatch::Vertex) == VertexBatch::kVertexBytes);

}  // namespace zyn
