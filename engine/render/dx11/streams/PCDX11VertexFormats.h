#pragma once
// How vertex data meets a vertex shader's inputs: the DXGI format of a vertex element type,
// the semantic of a shader input's usage code, and the semantic of a vertex-format element
// by its semantic id, for declarations made from a format alone.
//
//   uint32_t format = zyn::VertexFormatToDxgi(2);          // 6, R32G32B32_FLOAT
//   zyn::InputSemantic semantic = zyn::SetSemantic(10);    // "TEXCOORD" 1

#include <cstdint>

namespace zyn {

/// A semantic name and index; the name is null for codes without one.
struct InputSemantic {
  const char* name;
  uint32_t index;
};

/// Usage codes of texture coordinates 0-3 and of the normal.
constexpr uint16_t kUsageNormal = 4;
constexpr uint16_t kUsageTexcoord0 = 9;
constexpr uint16_t kUsageTexcoord3 = 12;

/// The DXGI format of a vertex element type (0, unknown, for types without one).
uint32_t VertexFormatToDxgi(uint8_t type);
/// The semantic of a usage code 1-17; {null, 0} for any other code.
InputSemantic SetSemantic(uint16_t usage);
/// The semantic of a vertex-format element by its semantic id; ids outside the known kinds
/// take "TEXCOORD" 4, 5, ... in turn, counted in `extraTexcoords`.
InputSemantic SemanticFromElementKind(uint32_t semanticId, uint32_t* extraTexcoords);

}  // namespace zyn
