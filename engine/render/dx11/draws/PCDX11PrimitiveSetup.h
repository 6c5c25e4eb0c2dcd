#pragma once
// What a queued draw hands the drawing side: the primitive kind its flags choose, as an index
// count and a Direct3D 11 topology, and the expansion of quad index lists into triangles.
//
//   zyn::PCDX11PrimitiveSetup setup = zyn::MakePrimitiveSetup(flags, primitives, indices != nullptr);
//   zyn::ExpandQuadIndices(indices, setup.indexCount, flags, out);   // 4 in, 6 out per quad

#include <cstdint>

namespace zyn {

struct PCDX11PrimitiveSetup {
  uint32_t flags;
  uint32_t indexCount;
  uint32_t primitiveCount;
  uint32_t topology;
};

/// Bits 16-17 of draw flags: the primitive kind.
constexpr uint32_t kPrimitiveKindMask = 0x30000;
constexpr uint32_t kPrimitiveTriangles = 0x00000;
constexpr uint32_t kPrimitiveQuads = 0x10000;
constexpr uint32_t kPrimitiveStrip = 0x20000;
constexpr uint32_t kPrimitiveLines = 0x30000;
/// Quads wound (a, d, b, a, c, d) instead of (a, b, c, a, c, d).
constexpr uint32_t kFlagAlternateQuadWinding = 0x800000;

/// The setup of `primitives` primitives of the flags' kind (topologies as the state manager
/// numbers them); quads take six indices each with an index list and four without. A strip of n indices has n - 2 triangles (none below 3).
PCDX11PrimitiveSetup MakePrimitiveSetup(uint32_t flags, uint32_t primitives, bool indexed);

/// Writes the six triangle-list indices of each whole group of four in `quadIndices`
/// (`quadCount` groups) to `out`, in the winding the flags choose.
void ExpandQuadIndices(const uint16_t* quadIndices, uint32_t quadCount, uint32_t flags, uint16_t* out);

}  // namespace zyn
