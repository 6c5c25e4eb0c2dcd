/*
 * Flattens a loaded mesh's groups and buffers into arrays that a RenderMesh points to, and fills
 * the default group record of an instance. Build makes both arrays first and then aims the mesh at
 * them, so a second Build frees what earlier copies of the mesh still point to.
 */
#include "engine/render/dx11/models/RenderMeshView.h"

#include "engine/render/dx11/models/RenderMeshCheck.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

void RenderMeshView::Build(const MeshHeader* header, const PrimitiveGroup* meshGroups, const MeshBuffer* buffers,
                           const uint16_t* indices) {
  const uint32_t count = header->groupCount;
  groups.reset(new MeshGroupDesc[count]);
  for (uint32_t g = 0; g < count; ++g) {
    const PrimitiveGroup& group = meshGroups[g];
    MeshGroupDesc& desc = groups[g];
    desc = {group.flags, group.key, group.firstIndex, group.triangleCount, group.vertexCount,
            static_cast<CommonMaterial*>(group.material.Get()), {}};
    for (uint32_t t = 0; t < PrimitiveGroup::kTextureCount; ++t) desc.textures[t] = group.textures[t].Get();
  }
  batches.reset(new MeshBatch[header->bufferCount]);
  for (uint32_t b = 0; b < header->bufferCount; ++b) {
    // The batch refers to the vertices where they lie, so the memory behind the header must
    // outlive the view.
    batches[b] = {buffers[b].groupCount, MeshAt<const uint8_t>(header, buffers[b].verticesOffset),
                  MeshBufferFormat(header, buffers, b)->stride0};
  }
  // A mesh without groups carries kNoGroups as its key; one with groups starts from 0.
  mesh.key = count != 0 ? 0 : RenderMesh::kNoGroups;
  mesh.flags = header->flags;
  mesh.groups = groups.get();
  mesh.batches = batches.get();
  mesh.indices = indices;
  mesh.groupCount = count;
  mesh.batchCount = header->bufferCount;
}

void InitGroupRecord(GroupRecord& record, const PrimitiveGroup& group) {
  // Clearing first drops whatever a reused record held.
  record = GroupRecord{};
  record.material = static_cast<CommonMaterial*>(group.material.Get());
  RenderTexture* textures[PrimitiveGroup::kTextureCount];
  for (uint32_t t = 0; t < PrimitiveGroup::kTextureCount; ++t) textures[t] = group.textures[t].Get();
  record.textures.Init(textures);
}

}  // namespace zyn
