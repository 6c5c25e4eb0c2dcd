// Geometry capture of a Direct3D 9 terrain node: each drawn batch's triangles handed to the
// captured model from the terrain's own data block, in the placing instance's world.
#include <cstdint>

#include "engine/render/dx11/terrain/TerrainBlockCheck.h"
#include "engine/render/dx11/terrain/TerrainBlockLayout.h"
#include "engine/render/dx9/terrain/PCRenderTerrain.h"
#include "engine/render/models/CapturedModel.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"

namespace zyn {

namespace {
constexpr uint32_t kIndicesPerCapturedTriangle = 3;
constexpr uint32_t kPositionBytes = 3 * sizeof(float);
}  // namespace

void PCRenderTerrain::CollectTriangles(IRenderTerrainInstance* instance, CapturedModel* model, const void* node) {
  if (!resolved_ || instance == nullptr || model == nullptr || node == nullptr) return;
  const auto offset = static_cast<const uint8_t*>(node) - nodes_;
  if (offset < 0 || offset % kTerrainNodeBytes != 0) return;
  uint32_t count = 0;
  const TerrainBatch* batches = GetBatches(static_cast<uint32_t>(offset / kTerrainNodeBytes), &count);
  const Matrix& world = static_cast<CommonRenderTerrainInstance*>(instance)->GetWorldMatrix();
  const uint32_t position = VertexDecl::SemanticId("Position");
  const uint16_t* indices = TerrainAt<const uint16_t>(header_, header_->indices);
  for (uint32_t b = 0; b < count; ++b) {
    const TerrainBatch& batch = batches[b];
    if (batch.group >= groupLimit_) continue;
    const TerrainBlockGroup& group = groups_[batch.group];
    // Shadow-only geometry is not part of what the capture sees.
    if ((group.flags & TerrainBlockGroup::kShadowCasterOnly) != 0) continue;
    const TerrainVertexBufferRecord& record = records_[group.vertexBuffer];
    const VertexDecl* format = formats_[group.vertexBuffer];
    if (format == nullptr || record.vertexCount == 0) continue;
    const uint16_t element = format->FindElement(position);
    if (element == VertexDecl::kNotFound) continue;
    const uint32_t at = format->Elements()[element].offset;
    if (at + kPositionBytes > format->stride0) continue;
    CaptureBatch capture{};
    capture.triangleCount = batch.indexCount / kIndicesPerCapturedTriangle;
    capture.indices = indices + batch.firstIndex;
    capture.vertexStride = format->stride0;
    capture.vertexCount = record.vertexCount;
    capture.vertices = TerrainAt<const uint8_t>(header_, record.data) + at;
    capture.world = &world;
    model->AddTriangles(capture);
  }
}

}  // namespace zyn
