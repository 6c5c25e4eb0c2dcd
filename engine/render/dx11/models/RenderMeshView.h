#pragma once
// What the common instance code reads of a loaded render mesh, for both back ends' models:
// the group descriptions and vertex batches with the RenderMesh over them, and the group
// record a new instance shares until it writes its own.
//
//   zyn::RenderMeshView view;
//   view.Build(header, groups, buffers, indices);   // a checked, relocated mesh
//   zyn::InitGroupRecord(records[g], groups[g]);
//   return view.mesh;                               // CommonRenderModel::GetMesh

#include <cstdint>
#include <memory>

#include "engine/render/dx11/models/RenderMeshLayout.h"
#include "engine/render/models/CommonRenderModel.h"

namespace zyn {

struct RenderMeshView {
  RenderMesh mesh;
  std::unique_ptr<MeshGroupDesc[]> groups;
  std::unique_ptr<MeshBatch[]> batches;

  /// Over a mesh whose offsets were checked and whose groups hold their materials and
  /// textures; `indices` may be null.
  void Build(const MeshHeader* header, const PrimitiveGroup* meshGroups, const MeshBuffer* buffers,
             const uint16_t* indices);
};

/// The group's material and five textures over the texture set's defaults.
void InitGroupRecord(GroupRecord& record, const PrimitiveGroup& group);

}  // namespace zyn
