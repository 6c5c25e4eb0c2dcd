/*
 * Generates the flat index and vertex data for the terrain's grids and edge strips, and works out
 * the numbers that place one draw of them. The meshes span -1..1 and carry no size, so one mesh
 * serves many draws that differ just in their constant record. TerrainCentre picks the point the
 * levels are laid around, and TerrainConstants turns such a point into texture scale and offset.
 */
#include "game/render/world/HeightfieldMeshes.h"

#include <algorithm>
#include <cmath>

namespace zyn {
namespace {

constexpr int kStripCount = 4;

void AddVertex(TerrainMesh& mesh, float x, float y) {
  mesh.vertices.push_back(x);
  mesh.vertices.push_back(y);
}

// Indices are narrowed to 16 bits without a check, so a mesh may hold at most 65536 vertices: a
// 255 x 255 grid has 256 x 256, which just fits.
void AddTriangle(TerrainMesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
  mesh.indices.push_back(static_cast<uint16_t>(a));
  mesh.indices.push_back(static_cast<uint16_t>(b));
  mesh.indices.push_back(static_cast<uint16_t>(c));
}

// Maps 0..n onto -1..1, so i = 1 of n = 4 gives -0.5. n must not be zero; the builders return
// early for that.
float Param(uint32_t i, uint32_t n) { return static_cast<float>(i) / static_cast<float>(n) * 2.0f - 1.0f; }

}  // namespace

// With e the side of the covered square, the centres fall at 0.25 e and 0.75 e either side of the
// middle. The first row gives (-0.75 e, 0.75 e). Together they fill a 4 x 4 layout of half-size
// blocks, less the 2 x 2 in the middle.
const float kTerrainRingBlockOffsets[kTerrainRingBlocks][4] = {
    {-0.5f, 0.5f, -0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, -0.5f, 0.5f},
    {0.5f, 0.5f, 0.5f, 0.5f},     {-0.5f, 0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f, -0.5f},
    {-0.5f, -0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f, 0.5f},   {-0.5f, -0.5f, -0.5f, -0.5f},
    {-0.5f, -0.5f, 0.5f, -0.5f},  {0.5f, -0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f, -0.5f},
};

TerrainMesh BuildTerrainGrid(uint32_t nx, uint32_t ny) {
  TerrainMesh mesh;
  if (nx == 0 || ny == 0) return mesh;
  mesh.vertexCount = (nx + 1) * (ny + 1);
  mesh.triangleCount = 2 * nx * ny;
  mesh.indexCount = 3 * mesh.triangleCount;
  mesh.vertices.reserve(2 * mesh.vertexCount);
  mesh.indices.reserve(mesh.indexCount);
  for (uint32_t i = 0; i <= ny; ++i)
    for (uint32_t j = 0; j <= nx; ++j) AddVertex(mesh, Param(j, nx), Param(i, ny));
  for (uint32_t i = 0; i < ny; ++i) {
    for (uint32_t j = 0; j < nx; ++j) {
      const uint32_t d = i * (nx + 1) + j;
      const uint32_t e = d + nx + 1;
      // d and e are the cell's corners on rows i and i + 1. Both triangles share the diagonal d to
      // e + 1 and wind the same way, so face culling treats them alike.
      AddTriangle(mesh, e, d, e + 1);
      AddTriangle(mesh, d, d + 1, e + 1);
    }
  }
  return mesh;
}

TerrainMesh BuildTerrainStrips(uint32_t n) {
  TerrainMesh mesh;
  mesh.drawFlags = TerrainMesh::kStripFlags;
  if (n == 0) return mesh;
  const uint32_t points = n + 1;
  mesh.vertexCount = kStripCount * points;
  mesh.vertices.reserve(2 * mesh.vertexCount);
  for (uint32_t i = 0; i <= n; ++i) AddVertex(mesh, Param(i, n), 1.0f);
  for (uint32_t i = 0; i <= n; ++i) AddVertex(mesh, 1.0f, Param(i, n));
  for (uint32_t i = 0; i <= n; ++i) AddVertex(mesh, Param(i, n), -1.0f);
  for (uint32_t i = 0; i <= n; ++i) AddVertex(mesh, -1.0f, Param(i, n));
  const uint32_t perStrip = n / 2;
  for (int strip = 0; strip < kStripCount; ++strip) {
    const uint32_t first = static_cast<uint32_t>(strip) * points;
    // The three points lie on one edge, so a triangle is flat until heights are applied. It then
    // fills the gap between two fine segments and the single coarse segment beside them. For n =
    // 64 that is 32 triangles a strip; an odd n leaves the last segment without one.
    for (uint32_t k = 0; k < perStrip; ++k) AddTriangle(mesh, first + 2 * k, first + 2 * k + 1, first + 2 * k + 2);
  }
  mesh.triangleCount = kStripCount * perStrip;
  mesh.indexCount = 3 * mesh.triangleCount;
  return mesh;
}

TerrainConstantRecord TerrainConstants(const void* texture, const Vector4& centre, const Vector4& minimum,
                                       float cells, float sizeInCells, float extent, float heightRange,
                                       float heightOffset) {
  TerrainConstantRecord record;
  record.texture = texture;
  // Whole texels from the terrain's low corner: a centre 250 units in gives 2, or 2 / 512 as
  // offset on a 512-texel terrain.
  const float m = std::floor((centre.x - minimum.x) / kTerrainTexelSize);
  const float o = std::floor((centre.y - minimum.y) / kTerrainTexelSize);
  // Half the width, because vertices run -1..1: 64 cells of 512 give 0.0625.
  const float s = cells * 0.5f / sizeInCells;
  record.texcoord = {s, s, m / sizeInCells, o / sizeInCells};
  record.halfSize[0] = extent / 2.0f;
  record.halfSize[1] = extent / 2.0f;
  record.centre[0] = centre.x;
  record.centre[1] = centre.y;
  record.heightRange = heightRange;
  record.heightOffset = heightOffset;
  record.inverseSize = 1.0f / sizeInCells;
  return record;
}

Vector4 TerrainCentre(const Vector4& focus, float snap, const Vector4& minimum, const Vector4& maximum, float inset) {
  const auto axis = [&](float at, float low, float high) {
    // floor rounds towards the low side for negative values too: with snap 1600, 1234 becomes 0
    // and -100 becomes -1600. A snap of zero or less leaves the point as it is.
    const float snapped = snap > 0.0f ? std::floor(at / snap) * snap : at;
    // A terrain narrower than the fine grid keeps its low edge's limit.
    return std::max(low + inset, std::min(snapped, high - inset));
  };
  return {axis(focus.x, minimum.x, maximum.x), axis(focus.y, minimum.y, maximum.y), 0.0f, 0.0f};
}

}  // namespace zyn
