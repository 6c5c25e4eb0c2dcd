/*
 * Hands terrain batches to a CapturedModel as indexed triangles that point into the terrain's own
 * data. Each batch leads to its group, the group to a vertex-buffer record and that record's
 * format, and the format tells where positions lie. A batch that fails a test on this path is
 * skipped and the rest go on.
 */
#include "engine/render/dx11/terrain/TerrainBatchCapture.h"

#include "engine/render/dx11/terrain/TerrainBlockCheck.h"
#include "engine/render/models/CapturedModel.h"
#include "engine/render/params/VertexDecl.h"

namespace zyn {

namespace {
constexpr uint32_t kIndicesPerCapturedTriangle = 3;
constexpr uint32_t kPositionBytes = 3 * sizeof(float);
}  // namespace

void CaptureTerrainBatches(const TerrainCaptureSource& source, const TerrainBatch* batches, uint32_t count,
                           const Matrix& world, CapturedModel* model) {
  if (source.header == nullptr || model == nullptr || batches == nullptr) return;
  const uint32_t position = VertexDecl::SemanticId("Position");
  const uint16_t* indices = TerrainAt<const uint16_t>(source.header, source.header->indices);
  for (uint32_t b = 0; b < count; ++b) {
    const TerrainBatch& batch = batches[b];
    // Must come before the group is looked up, because the number indexes source.groups.
    if (batch.group >= source.groupLimit) continue;
    const TerrainBlockGroup& group = source.groups[batch.group];
    // Shadow-only geometry is not part of what the capture sees.
    if ((group.flags & TerrainBlockGroup::kShadowCasterOnly) != 0) continue;
    const TerrainVertexBufferRecord& record = source.records[group.vertexBuffer];
    const VertexDecl* format = source.formats[group.vertexBuffer];
    if (format == nullptr || record.vertexCount == 0) continue;
    const uint16_t element = format->FindElement(position);
    if (element == VertexDecl::kNotFound) continue;
    // The capture reads a vertex's position at its start: hand it the position's bytes.
    const uint32_t at = format->Elements()[element].offset;
    // With a stride of 16, a position at offset 4 ends at 16 and passes; one at 8 would end at 20,
    // in the next vertex, and is skipped.
    if (at + kPositionBytes > format->stride0) continue;
    CaptureBatch capture{};
    capture.triangleCount = batch.indexCount / kIndicesPerCapturedTriangle;
    capture.indices = indices + batch.firstIndex;
    capture.vertexStride = format->stride0;
    // No base vertex is added to the indices, so the count is the whole buffer's, not the batch's.
    capture.vertexCount = record.vertexCount;
    capture.vertices = TerrainAt<const uint8_t>(source.header, record.data) + at;
    capture.world = &world;
    model->AddTriangles(capture);
  }
}

}  // namespace zyn
