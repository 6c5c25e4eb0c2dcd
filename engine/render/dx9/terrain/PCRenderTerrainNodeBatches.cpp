// One node of a Direct3D 9 terrain drawn at once in a pass: each drawn group's material
// prepares the pass, then the batch's triangles go to the device straight from the data
// block, as user-pointer indexed draws.
#include <cstdint>

#include "engine/render/dx11/terrain/TerrainBlockCheck.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCDrawableMaterials.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/materials/PCMaterialPassState.h"
#include "engine/render/dx9/terrain/PCRenderTerrain.h"
#include "engine/render/dx9/terrain/PCTerrainView.h"
#include "engine/render/params/VertexDecl.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {
constexpr uint32_t kIndicesPerTriangle = 3;
// The draws name vertices from the buffer's first one.
constexpr uint32_t kFirstVertex = 0;
}  // namespace

uint32_t PCRenderTerrain::DrawNodeBatches(uint32_t pass, const PCTerrainView& target, const void* node) {
  uint32_t index = 0;
  if (!NodeIndexOf(node, &index)) return 0;
  uint32_t count = 0;
  const TerrainBatch* batches = GetBatches(index, &count);
  PCDeviceManager* manager = device_->GetManager();
  platform::d3d::Device9* d3d9 = manager->GetDevice();
  if (d3d9 == nullptr) return 0;
  const auto* indices = TerrainAt<const uint16_t>(header_, header_->indices);
  // The view's winding, and its near flag for the node, as the node's drawables take them.
  const uint32_t callerFlags = target.IsMirrored() ? kMaterialCallerMirrored : 0u;
  const bool nearLayer = target.nodes != nullptr && index < target.nodeCount &&
                         (target.nodes[index].flags & PCTerrainNodeView::kNear) != 0;
  manager->GetStateManager()->SwitchNearLayer(nearLayer);
  uint32_t drawn = 0;
  for (uint32_t b = 0; b < count; ++b) {
    const TerrainBatch& batch = batches[b];
    if (batch.group >= groupLimit_) continue;
    const TerrainBlockGroup& group = groups_[batch.group];
    if ((group.flags & TerrainBlockGroup::kShadowCasterOnly) != 0) continue;
    const TerrainVertexBufferRecord& record = records_[group.vertexBuffer];
    const VertexDecl* format = formats_[group.vertexBuffer];
    MaterialInstance* instance = GroupRecord(target, batch.group).material;
    if (format == nullptr || record.vertexCount == 0 || instance == nullptr || instance->material == nullptr) continue;
    PCMaterial& material = *instance->material;
    const Vector4* shared =
        (MaterialSlotTwoFlags(&material) & kMaterialReadsSharedBlock) != 0 ? target.lightEnvironment : nullptr;
    PCStreamDecl* declaration =
        ApplyMaterialForPass(*device_, pass, material, *instance, format, kDrawRigidVariant, callerFlags, nullptr,
                             shared);
    if (declaration == nullptr) continue;
    if (d3d9->GetVertexDeclaration() != declaration->GetD3DDeclaration()) declaration->Apply();
    const uint32_t triangles = batch.indexCount / kIndicesPerTriangle;
    if (manager->GetStatus() == kD3D9StatusLost || triangles == 0) continue;
    // Resolve checked that the batch's indices and the buffer's vertices lie in the block.
    const platform::d3d::Result result = d3d9->DrawIndexedPrimitiveUP(
        platform::d3d::kPrimitive9TriangleList, kFirstVertex, record.vertexCount, triangles,
        indices + batch.firstIndex, platform::d3d::kFormat9Index16, TerrainAt<const uint8_t>(header_, record.data),
        format->stride0);
    if (result >= 0) drawn += triangles;
  }
  return drawn;
}

}  // namespace zyn
