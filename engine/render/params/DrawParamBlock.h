#pragma once
// The block a draw's parameters name: flags, material, buffers, vertex declaration and the
// sub-blocks of vectors, textures, matrices and extra vectors. Blocks live in frame memory
// (snapshots, transient parameters) or persistent memory; a runtime record, never stored.

#include <cfloat>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/drawing/StencilState.h"

namespace zyn {

class Material;
class RenderTexture;
class VertexDecl;

struct DrawParamBlock {
  static constexpr uint32_t kVectorCount = 24;
  static constexpr uint32_t kTextureSlots = 5;

  uint32_t flags = 0;          ///< interpreted by the back end (blend mode in bits 0 to 2, ...)
  float firstFloat = 0.0f;     ///< the depth range: minimum
  float secondFloat = 1.0f;    ///< and maximum
  Material* material = nullptr;
  uint32_t wordA = 0;          ///< the stream word
  uint32_t untouchedA;
  uint32_t wordB = 0;
  uint32_t untouchedB;
  float thirdFloat = 1.0f;
  uint16_t textureMask = 0;    ///< bit slot + 1 once that texture slot was set
  const void* vertexBuffer = nullptr;  ///< the buffers' platform objects
  const VertexDecl* vertexDecl = nullptr;
  const void* indexBuffer = nullptr;
  Vector4* secondExtraVector = nullptr;
  float largestFloat = FLT_MAX;       ///< the draw value (the stereo depth of the draw)
  Vector4* vectors = nullptr;          ///< kVectorCount
  RenderTexture** textures = nullptr;  ///< kTextureSlots
  Matrix* worldMatrix = nullptr;
  Matrix* secondMatrix = nullptr;
  Vector4* extraVector = nullptr;
  StencilState stencil = kStencilStateDisabled;
};

}  // namespace zyn
