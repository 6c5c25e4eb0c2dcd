#pragma once
// Checks a loaded render-mesh block before the model builds from it: every offset, count
// and index the model follows (groups and buffers, material and texture indices, index and
// vertex ranges, vertex formats, bone lists and map, fade groups, level table and mask rows)
// must stay inside the block and inside what it names. The magic is not checked here: a
// wrong one stays the model's fatal error.
//
//   if (const char* problem = zyn::CheckRenderMesh(block, size)) Log("%s", problem);

#include <cstdint>

#include "engine/render/dx11/models/RenderMeshLayout.h"

namespace zyn {

/// The header the prefix points at, or null when the prefix or the header is outside the block.
MeshHeader* FindMeshHeader(uint8_t* block, uint32_t size);
/// Null when the block is sound, else what is wrong with it.
const char* CheckRenderMesh(const uint8_t* block, uint32_t size);

/// The object at `offset` bytes from the mesh header.
template <class T>
T* MeshAt(const MeshHeader* header, uint32_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(header) + offset);
}

/// Buffer `buffer`'s vertex format; null past the mesh's buffers or without a mesh.
inline const VertexDecl* MeshBufferFormat(const MeshHeader* header, const MeshBuffer* buffers, uint32_t buffer) {
  if (header == nullptr || buffer >= header->bufferCount) return nullptr;
  return MeshAt<const VertexDecl>(header, buffers[buffer].formatOffset);
}

/// Buffer `buffer`'s bone list; null for a rigid mesh, past its buffers or without a mesh.
inline const MeshBoneList* MeshBufferBones(const MeshHeader* header, const MeshBuffer* buffers, uint32_t buffer) {
  if (header == nullptr || buffer >= header->bufferCount || (header->flags & MeshHeader::kSkinned) == 0) return nullptr;
  return MeshAt<const MeshBoneList>(header, buffers[buffer].boneListOffset);
}

/// The first group of buffer `index`: the buffers own consecutive runs of groups.
uint32_t FirstGroupOfBuffer(const MeshBuffer* buffers, uint32_t index);

}  // namespace zyn
