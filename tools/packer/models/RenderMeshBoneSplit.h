#pragma once
// Splits the skinned mesh buffers whose bone lists hold more bones than one draw can upload
// (42: the skinning registers of either back end) into buffers that each fit. Every group
// of such a buffer becomes one group per run of its triangles whose bones fit, each run in a
// buffer of its own with the vertices it uses, their blend indices renumbered into the run's
// bone list. The index data is laid out again in group order and level-of-detail levels are
// renumbered over the new groups. Buffers that fit, hair and unskinned meshes stay as they are.
//
//   packer::RenderMeshSource fitted = packer::SplitBoneListsToFit(source);

#include "tools/packer/models/RenderMeshWriter.h"

namespace packer {

/// The most bones one buffer's list may hold.
constexpr uint32_t kMeshBonesPerBuffer = zyn::MeshBoneList::kUploadLimit;

/// The source with every buffer's bone list at most kMeshBonesPerBuffer long, where the
/// buffer's blend indices (one to four floats a vertex) let it be split.
RenderMeshSource SplitBoneListsToFit(const RenderMeshSource& source);

}  // namespace packer
