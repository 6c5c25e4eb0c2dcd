#pragma once
// Checks a loaded terrain block before the render terrain builds from it: the prefix and
// its tables, and every offset, count and index the terrain follows (nodes, groups and
// their material, vertex-buffer and texture indices, vertex formats, vertex-buffer records,
// batch lists and their groups and index ranges, the indices, the LOD levels, the layer
// record) must stay inside the block and inside what it names; every vertex format must be
// one a device can declare, and every LOD level's centre and distances numbers.
//
//   if (const char* problem = zyn::CheckTerrainBlock(block, size)) Log("%s", problem);

#include <cstdint>

#include "engine/render/dx11/terrain/TerrainBlockLayout.h"

namespace zyn {

/// Null when the block is sound, else what is wrong with it.
const char* CheckTerrainBlock(const uint8_t* block, uint32_t size);

/// The object at `offset` bytes from the terrain header.
template <class T>
T* TerrainAt(const TerrainHeader* header, uint32_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(header) + offset);
}

/// The bytes of a vertex format: its 16-byte head and 8 per element.
uint32_t TerrainFormatBytes(const VertexDecl& format);

}  // namespace zyn
