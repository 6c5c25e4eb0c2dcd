#pragma once
// Writes render-mesh section data exactly as the Direct3D 11 render model reads it
// (engine/render/dx11/models/RenderMeshLayout.h): the 16-byte prefix, the texture and
// material tables, the "Mesh" header, the 80-byte groups, the 48-byte buffers, their vertex
// formats, vertices and bone lists, the 16-bit indices, the bone map, the fade groups and the
// level-of-detail table with its mask rows. The prefix words are internal pointers and the
// table entries resource pointers (materials, textures) for the section loader to fix up.
//
//   packer::RenderMeshSource mesh;
//   mesh.materials = {0x2001};
//   packer::AddMeshBox(mesh, {1, 1, 1}, 0);
//   packer::RenderMeshData data = packer::WriteRenderMesh(mesh);   // data.bytes, data.relocations

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/dx11/models/RenderMeshLayout.h"
#include "engine/render/models/LodWeights.h"
#include "engine/render/params/VertexDecl.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

struct RenderMeshGroupSource {
  std::array<float, 4> centre = {0, 0, 0, 1};
  uint32_t firstIndex = 0;  // hair groups: the first vertex
  uint32_t triangleCount = 0;
  uint32_t vertexCount = 0;  // hair groups
  uint32_t flags = 0;
  uint32_t key = 0;
  uint16_t order = 0;
  uint32_t lodRow = 0;
  uint32_t material = 0;  // index into the material table
  std::array<uint32_t, zyn::PrimitiveGroup::kTextureCount> textures = {
      zyn::PrimitiveGroup::kNoTexture, zyn::PrimitiveGroup::kNoTexture, zyn::PrimitiveGroup::kNoTexture,
      zyn::PrimitiveGroup::kNoTexture, zyn::PrimitiveGroup::kNoTexture};
};

struct RenderMeshBufferSource {
  std::vector<zyn::VertexDeclElement> elements;  // offsets may be automatic
  std::vector<float> vertices;                   // stride / 4 words a vertex
  uint16_t fadeIndex = 0;
  std::vector<uint16_t> boneList;  // written for skinned meshes
  std::vector<RenderMeshGroupSource> groups;
};

struct RenderMeshSource {
  uint32_t sectionId = 0;  // of the section file the source becomes
  uint32_t flags = 0;
  uint32_t prefixWord = 0;
  std::array<float, 2> distances = {0.0f, 3.4028235e38f};
  float sortOffset = 0.0f;
  std::vector<uint32_t> materials;  // material section ids
  std::vector<uint32_t> textures;   // texture section ids
  std::vector<RenderMeshBufferSource> buffers;
  std::vector<uint16_t> indices;
  std::vector<uint32_t> boneMap;  // skinned meshes: the bone count is its size
  std::vector<zyn::LodEntry> fadeGroups;
  std::vector<zyn::MeshLodLevel> levels;  // at most three; none: no table
  std::vector<std::array<uint8_t, zyn::MeshLodTable::kMaskRowBytes>> maskRows;
};

struct RenderMeshData {
  std::vector<uint8_t> bytes;
  SectionRelocations relocations;
  /// Where the header starts in the bytes.
  uint32_t headerOffset = 0;
};

/// Section type and sub-type of a render mesh, and the types its tables point into.
constexpr uint8_t kRenderMeshSectionType = 12;
constexpr uint8_t kRenderMeshSubType = 26;
constexpr uint8_t kRenderMeshMaterialType = 10;
constexpr uint8_t kRenderMeshTextureType = 5;

/// A finalized copy of the buffer's format: header and elements as the device reads them.
std::vector<uint8_t> RenderMeshFormatBytes(const RenderMeshBufferSource& buffer);
/// The stride of a buffer's format (its automatic offsets placed).
uint32_t RenderMeshStride(const RenderMeshBufferSource& buffer);
/// The section data of the mesh; the bounds come from the buffers' positions.
RenderMeshData WriteRenderMesh(const RenderMeshSource& source);
/// A section file of the one render-mesh section.
std::vector<uint8_t> WriteRenderMeshSectionFile(const RenderMeshSource& source);

}  // namespace packer
