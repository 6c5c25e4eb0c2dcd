#pragma once
// A drawable made from vertices the caller hands over (the device's draw-immediate call):
// the vertices are copied into this frame's vertex pool, and the draw sets its own blend,
// depth, cull, colour writes, texture and transform from its flags before drawing them as
// a list, strip, lines or quads over the shared quad index list.
//
//   auto* p = new (frameMemory) zyn::PCPrimitive(texture, decl, shader, vertices, 2500,
//                                                flags, depth, matrix, device);   // quads
//   p->DrawInPass(3);    // 1,000 + 1,000 + 500 quads
//
// Lives one frame in frame memory. A primitive whose vertices find no room in the pool keeps
// no primitives and draws nothing.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class PCDynamicVertexBuffer;
class PCRenderDevice;
class PCStreamDecl;
class PCTexture;
class PCVertexShader;

// Flags only primitives have.
constexpr uint32_t kPrimitiveCallerDepth = 0x1000;
constexpr uint32_t kPrimitiveModulate2x = 0x400000;
constexpr uint32_t kPrimitiveViewProjectionMatrix = 0x10000000;

/// The view depth of the first vertex's position (its first three floats), through
/// `matrix` first unless it is null.
float FirstVertexViewDepth(const PCRenderDevice& device, const void* vertices, const Matrix* matrix);

class PCPrimitive final : public IRenderDrawable {
 public:
  /// The vertex registers the matrix goes to with kPrimitiveViewProjectionMatrix, and the
  /// shared block's.
  static constexpr uint32_t kMatrixRegister = 16;
  static constexpr uint32_t kSharedBlockRegister = 26;
  static constexpr uint32_t kSharedBlockRegisters = 7;

  /// `count` primitives of the flags' kind from `vertices` (the declaration's stride each).
  PCPrimitive(PCTexture* texture, PCStreamDecl* declaration, PCVertexShader* vertexShader, const void* vertices,
              uint32_t count, uint32_t flags, float depth, const Matrix& matrix, PCRenderDevice* device);

  /// Draws in the pass the device's pass table is drawing.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;
  /// True when the other's vertex shader, vertex buffer and texture are each at least this one's.
  bool Compare(uint32_t functionSet, IRenderDrawable* other) override;
  void DrawInPass(uint32_t pass);

  /// The seven registers uploaded at vertex 26 with kPrimitiveSharedBlock (null: none).
  void SetSharedBlock(const Vector4* block) { sharedBlock_ = block; }
  uint32_t GetPrimitiveCount() const { return primitiveCount_; }
  uint32_t GetVertexCount() const;
  uint32_t GetFlags() const { return primitiveFlags_; }
  const PCDynamicVertexBuffer* GetVertexBuffer() const { return vertexBuffer_; }

 private:
  void SetStates(uint32_t pass);

  PCTexture* texture_;
  PCDynamicVertexBuffer* vertexBuffer_ = nullptr;
  PCStreamDecl* declaration_;
  PCVertexShader* vertexShader_;
  const Vector4* sharedBlock_ = nullptr;
  uint32_t primitiveCount_ = 0;
  uint32_t primitiveFlags_;
  uint32_t d3dPrimitiveType_;
  Matrix matrix_;
  PCRenderDevice* device_;
};

}  // namespace zyn
