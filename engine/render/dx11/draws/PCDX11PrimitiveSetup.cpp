/*
 * Derives a draw's element count and topology from the primitive kind in its flags, and expands
 * four-corner quads into triangle-list indices.
 */
#include "engine/render/dx11/draws/PCDX11PrimitiveSetup.h"

#include "engine/render/dx11/state/PCDX11StateManager.h"

namespace zyn {

namespace {
constexpr uint32_t kSetupIndicesPerTriangle = 3;
constexpr uint32_t kSetupIndicesPerLine = 2;
constexpr uint32_t kSetupCornersPerQuad = 4;
constexpr uint32_t kSetupIndicesPerQuad = 6;
constexpr uint32_t kSetupStripExtraVertices = 2;
}  // namespace

PCDX11PrimitiveSetup MakePrimitiveSetup(uint32_t flags, uint32_t primitives, bool indexed) {
  PCDX11PrimitiveSetup setup{flags, 0, primitives, kTopologyTriangleList};
  switch (flags & kPrimitiveKindMask) {
    case kPrimitiveTriangles:
      setup.indexCount = kSetupIndicesPerTriangle * primitives;
      break;
    case kPrimitiveQuads:
      // Ten quads count 60 when indexed, as two triangles each, and 40 when only their corners are
      // stored.
      setup.indexCount = (indexed ? kSetupIndicesPerQuad : kSetupCornersPerQuad) * primitives;
      break;
    case kPrimitiveStrip:
      setup.indexCount = primitives;
      // For a strip the argument is a vertex count: 10 vertices make 8 triangles. Two or fewer
      // make none, and the test keeps the unsigned subtraction from wrapping.
      setup.primitiveCount = primitives > kSetupStripExtraVertices ? primitives - kSetupStripExtraVertices : 0;
      setup.topology = kTopologyTriangleStrip;
      break;
    default:
      setup.indexCount = kSetupIndicesPerLine * primitives;
      setup.topology = kTopologyLineList;
      break;
  }
  return setup;
}

// Reads 4 entries and writes 6 for each quad. The output must not overlap the input, or the first
// quad's six would overwrite the next quad's corners.
void ExpandQuadIndices(const uint16_t* quadIndices, uint32_t quadCount, uint32_t flags, uint16_t* out) {
  const bool alternate = (flags & kFlagAlternateQuadWinding) != 0;
  for (uint32_t quad = 0; quad < quadCount; ++quad) {
    const uint16_t* in = quadIndices + quad * kSetupCornersPerQuad;
    const uint16_t a = in[0], b = in[1], c = in[2], d = in[3];
    uint16_t* six = out + quad * kSetupIndicesPerQuad;
    if (alternate) {
      // Splits the quad along a-d instead of a-c, which suits corners stored row by row. Corners
      // 0, 1, 2, 3 give 0, 3, 1, 0, 2, 3 here and 0, 1, 2, 0, 2, 3 otherwise.
      six[0] = a, six[1] = d, six[2] = b;
    } else {
      six[0] = a, six[1] = b, six[2] = c;
    }
    six[3] = a, six[4] = c, six[5] = d;
  }
}

}  // namespace zyn
