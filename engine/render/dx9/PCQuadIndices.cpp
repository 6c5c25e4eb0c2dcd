/*
 * Fills both halves of the list in one pass, writing each quad at the same place in either half.
 */
#include "engine/render/dx9/PCQuadIndices.h"

namespace zyn {

void BuildQuadIndices(uint16_t* indices) {
  uint16_t* second = indices + kQuadListQuads * kIndicesPerQuad;
  for (uint32_t quad = 0; quad < kQuadListQuads; ++quad) {
    // The largest index is 4 * 999 + 3 = 3999, so 16 bits are enough. Quad 1 has base 4 and puts
    // 4, 5, 6, 4, 6, 7 at entries 6 to 11.
    const auto base = static_cast<uint16_t>(4 * quad);
    const uint16_t first[kIndicesPerQuad] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                             base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
    const uint16_t turned[kIndicesPerQuad] = {base, static_cast<uint16_t>(base + 3), static_cast<uint16_t>(base + 1),
                                              base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
    for (uint32_t corner = 0; corner < kIndicesPerQuad; ++corner) {
      indices[quad * kIndicesPerQuad + corner] = first[corner];
      second[quad * kIndicesPerQuad + corner] = turned[corner];
    }
  }
}

}  // namespace zyn
