#pragma once
// The ids by which the render back ends name the elements of a vertex stream: the
// CRC-32 of each attribute's name.
//
//   if (element.id == zyn::kVertexAttributeIds[size_t(zyn::VertexAttribute::Normal)]) ...

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Crc32.h"

namespace zyn {

enum class VertexAttribute : uint8_t {
  Position,
  Normal,
  TessellationNormal,
  Tangent,
  Binormal,
  PackedNTB,
  SkinWeights,
  SkinIndices,
  Color1,
  Color2,
  Texcoord1,
  Texcoord2,
  Texcoord3,
  Texcoord4,
  InstanceID,
  Count,
};

constexpr size_t kVertexAttributeCount = static_cast<size_t>(VertexAttribute::Count);

/// The attribute names, in the order of VertexAttribute.
inline constexpr std::array<const char*, kVertexAttributeCount> kVertexAttributeNames = {
    "Position",  "Normal", "TessellationNormal", "Tangent",   "Binormal",  "PackedNTB", "SkinWeights", "SkinIndices",
    "Color1",    "Color2", "Texcoord1",          "Texcoord2", "Texcoord3", "Texcoord4", "InstanceID",
};

/// The ids, in the order of VertexAttribute; computed once, by the compiler.
inline constexpr std::array<uint32_t, kVertexAttributeCount> kVertexAttributeIds = [] {
  std::array<uint32_t, kVertexAttributeCount> ids{};
  for (size_t i = 0; i < kVertexAttributeCount; ++i) ids[i] = Crc32Of(kVertexAttributeNames[i]);
  return ids;
}();

}  // namespace zyn
