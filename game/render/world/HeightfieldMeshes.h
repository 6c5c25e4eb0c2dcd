#pragma once
// The flat meshes and per-draw constants of the heightfield terrain: a fine square grid near
// the camera, coarser blocks in rings around it and thin strips joining the levels. Every
// vertex is a two-float position in -1..1; the terrain material's vertex shader places it
// and reads the height from the heightfield texture through the constant record.
//
//   zyn::TerrainMesh fine = zyn::BuildTerrainGrid(64, 64);    // 4225 vertices, 8192 triangles
//   zyn::TerrainConstantRecord record = zyn::TerrainConstants(texture, centre, minimum, 64, 512, 6400, 0, 0);

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"

namespace zyn {

struct TerrainMesh {
  /// Draw flags of the grids and of the edge strips.
  static constexpr uint32_t kGridFlags = 0;
  static constexpr uint32_t kStripFlags = 64;
  uint32_t vertexCount = 0;
  uint32_t indexCount = 0;
  uint32_t triangleCount = 0;
  uint32_t drawFlags = kGridFlags;
  std::vector<float> vertices;  ///< x, y pairs
  std::vector<uint16_t> indices;
};

/// (nx + 1) x (ny + 1) vertices row by row; two triangles per cell.
TerrainMesh BuildTerrainGrid(uint32_t nx, uint32_t ny);
/// Four strips of n + 1 points along the edges of the -1..1 square (y = 1, x = 1, y = -1,
/// x = -1), n / 2 triangles each.
TerrainMesh BuildTerrainStrips(uint32_t n);

/// The 20-word record a terrain draw hands its shader (words 1-7 are not set).
struct TerrainConstantRecord {
  static constexpr int kWords = 20;
  const void* texture = nullptr;   ///< word 0: the heightfield
  float unset[7] = {};
  Vector4 texcoord = {};           ///< words 8-11: scale s, s, offset u, v
  float halfSize[2] = {};          ///< words 12-13
  float centre[2] = {};            ///< words 14-15
  float heightRange = 0.0f;        ///< word 16
  float heightOffset = 0.0f;       ///< word 17
  float inverseSize = 0.0f;        ///< word 18
  float zero = 0.0f;               ///< word 19
};

/// World units per heightfield texel, whatever the cell size.
inline constexpr float kTerrainTexelSize = 100.0f;

/// The record for a draw of `cells` cells centred at `centre` over `extent` world units of a
/// terrain `sizeInCells` texels wide whose bounds start at `minimum`.
TerrainConstantRecord TerrainConstants(const void* texture, const Vector4& centre, const Vector4& minimum,
                                       float cells, float sizeInCells, float extent, float heightRange,
                                       float heightOffset);

/// The fine grid's centre for a focus point: snapped down to a multiple of `snap`, then kept
/// `inset` inside the bounds on each axis.
Vector4 TerrainCentre(const Vector4& focus, float snap, const Vector4& minimum, const Vector4& maximum, float inset);

/// The ring's twelve blocks as (a, b, c2, d): block centre = centre + e (a, b) + e / 2 (c2, d).
inline constexpr int kTerrainRingBlocks = 12;
extern const float kTerrainRingBlockOffsets[kTerrainRingBlocks][4];

}  // namespace zyn
