#pragma once
// The render device's quad index list: 1000 quads of four vertices each as two triangles, in
// two windings, so quad batches draw with one shared static index buffer.
//
//   uint16_t* indices = ...kQuadIndexCount entries...;
//   zyn::BuildQuadIndices(indices);   // quad q: first half at 6q, second half at 6000 + 6q

#include <cstdint>

namespace zyn {

constexpr uint32_t kQuadListQuads = 1000;
constexpr uint32_t kIndicesPerQuad = 6;
/// Both halves of the list.
constexpr uint32_t kQuadIndexCount = 2 * kQuadListQuads * kIndicesPerQuad;

/// Fills `indices` (kQuadIndexCount entries): quad q with b = 4q as (b, b+1, b+2) (b, b+2, b+3),
/// then the same quads as (b, b+3, b+1) (b, b+2, b+3).
void BuildQuadIndices(uint16_t* indices);

}  // namespace zyn
