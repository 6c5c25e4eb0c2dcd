#pragma once
// Geometry capture of terrain batches, shared by both back ends: each batch's triangles
// handed to the captured model straight from the terrain's data block, in the placing
// instance's world. Groups at or past the limit and shadow-only groups are left out, and so
// is a batch whose vertex format has no position inside its stride.
//
//   zyn::TerrainCaptureSource source{header, groups, groupLimit, records, formats};
//   zyn::CaptureTerrainBatches(source, batches, count, instance->GetWorldMatrix(), model);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/render/dx11/terrain/TerrainBlockLayout.h"

namespace zyn {

class CapturedModel;
class VertexDecl;


/// What a resolved terrain block gives the capture.
struct TerrainCaptureSource {
  const TerrainHeader* header = nullptr;
  const TerrainBlockGroup* groups = nullptr;
  /// Groups at or past it are never drawn, so never captured.
  uint32_t groupLimit = 0;
  const TerrainVertexBufferRecord* records = nullptr;
  /// Per vertex-buffer record; null for a record of no format.
  const VertexDecl* const* formats = nullptr;
};

void CaptureTerrainBatches(const TerrainCaptureSource& source, const TerrainBatch* batches, uint32_t count,
                           const Matrix& world, CapturedModel* model);

}  // namespace zyn
