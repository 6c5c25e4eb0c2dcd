/*
 * Lays a mesh source out as one block of bytes with the relocations its prefix and id tables need,
 * and can wrap that block in a section file. The source first passes through the bone split, and
 * everything after works on the split result. Fixed-size arrays are reserved ahead of the variable
 * data and filled in once the offsets of that data are known. Offsets inside the mesh count from
 * the mesh header, while the prefix's relocations count from the start of the block. Since the
 * block moves as it grows, positions are kept as offsets and pointers are fetched late.
 */
#include "tools/packer/models/RenderMeshWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/packer/models/RenderMeshBoneSplit.h"

namespace packer {

namespace {

constexpr uint32_t kMeshHeaderAlignment = 16;
constexpr uint32_t kMeshWordBytes = 4;

// Rounds up to a multiple of any non-zero alignment: 13 with alignment 4 gives 16, and 16 stays
// 16.
uint32_t MeshAlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

/// Lays the pieces out one after another, each at a word boundary.
class MeshBlockBuilder {
 public:
  // Returns the offset where the data landed, after any padding. Padding bytes are zero, because
  // growing the vector clears them.
  uint32_t Place(const void* data, size_t bytes, uint32_t alignment = kMeshWordBytes) {
    const uint32_t at = MeshAlignUp(static_cast<uint32_t>(bytes_.size()), alignment);
    bytes_.resize(at + bytes);
    // An empty vector may hand over a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (bytes != 0) std::memcpy(bytes_.data() + at, data, bytes);
    return at;
  }
  uint32_t Reserve(size_t bytes, uint32_t alignment = kMeshWordBytes) { return Place(nullptr, 0, alignment) + Grow(bytes); }
  // The pointer is good until the block next grows, so fetch it after the last placement that
  // comes before its use.
  template <class T>
  T* At(uint32_t offset) {
    return reinterpret_cast<T*>(bytes_.data() + offset);
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  uint32_t Grow(size_t bytes) {
    bytes_.resize(bytes_.size() + bytes);
    return 0;
  }
  std::vector<uint8_t> bytes_;
};

struct MeshBounds {
  float minimum[3] = {0, 0, 0};
  float maximum[3] = {0, 0, 0};
  // Lets the first point set both corners; starting from the zeros would pull the origin into each
  // box. With no points the box stays zero.
  bool any = false;

  void Add(const float* p) {
    for (int i = 0; i < 3; ++i) {
      minimum[i] = any ? std::min(minimum[i], p[i]) : p[i];
      maximum[i] = any ? std::max(maximum[i], p[i]) : p[i];
    }
    any = true;
  }
};

void AddMeshPositions(const RenderMeshBufferSource& buffer, const std::vector<uint8_t>& format, MeshBounds* bounds) {
  const auto* decl = reinterpret_cast<const zyn::VertexDecl*>(format.data());
  const uint16_t position = decl->FindElement(zyn::VertexDecl::SemanticId("Position"));
  const uint32_t words = decl->stride0 / kMeshWordBytes;
  if (position == zyn::VertexDecl::kNotFound || words == 0) return;
  const uint32_t first = decl->Elements()[position].offset / kMeshWordBytes;
  // Stops at the last complete vertex: with 8 words a vertex, 20 floats give two vertices and the
  // last four floats are ignored.
  for (size_t v = 0; (v + 1) * words <= buffer.vertices.size(); ++v) bounds->Add(&buffer.vertices[v * words + first]);
}

// The sphere is centred on the box and reaches its corners, so it can be larger than the tightest
// one. A box of 4 by 6 by 12 has halves 2, 3 and 6 and a radius of sqrt(49) = 7.
void WriteMeshBounds(const MeshBounds& bounds, zyn::MeshHeader* header) {
  float squared = 0.0f;
  for (int i = 0; i < 3; ++i) {
    header->boxMinimum[i] = bounds.minimum[i];
    header->boxMaximum[i] = bounds.maximum[i];
    header->sphereCentre[i] = (bounds.minimum[i] + bounds.maximum[i]) * 0.5f;
    const float half = (bounds.maximum[i] - bounds.minimum[i]) * 0.5f;
    squared += half * half;
  }
  header->boxMinimum[3] = header->boxMaximum[3] = header->sphereCentre[3] = 1.0f;
  header->sphereRadius = std::sqrt(squared);
}

// Writes a count word followed directly by the ids. Each id gets a resource relocation by word
// index, so an id at byte 20 is named as word 5. An empty list still writes its zero count, which
// gives the prefix something to point at.
void AddMeshTable(MeshBlockBuilder& block, const std::vector<uint32_t>& ids, uint8_t sectionType, uint32_t* offset,
              SectionRelocations* relocations) {
  const uint32_t count = static_cast<uint32_t>(ids.size());
  *offset = block.Place(&count, sizeof(count));
  for (uint32_t id : ids) {
    const uint32_t at = block.Place(&id, sizeof(id));
    relocations->resourcePointers.push_back({at / kMeshWordBytes, sectionType});
  }
}

}  // namespace

// The copy takes the declaration and the elements right behind it, after which the created object
// is freed. Callers own plain bytes and can read them as a declaration while the vector lives.
std::vector<uint8_t> RenderMeshFormatBytes(const RenderMeshBufferSource& buffer) {
  zyn::VertexDecl* decl = zyn::VertexDecl::Create(buffer.elements.data(),
                                                  static_cast<uint16_t>(buffer.elements.size()),
                                                  zyn::VertexDecl::kStrideFromElements);
  const size_t bytes = sizeof(zyn::VertexDecl) + buffer.elements.size() * sizeof(zyn::VertexDeclElement);
  std::vector<uint8_t> out(bytes);
  std::memcpy(out.data(), decl, bytes);
  zyn::VertexDecl::Free(decl);
  return out;
}

uint32_t RenderMeshStride(const RenderMeshBufferSource& buffer) {
  // The temporary vector lasts until the end of the full expression, so the stride is read before
  // its bytes go away.
  return reinterpret_cast<const zyn::VertexDecl*>(RenderMeshFormatBytes(buffer).data())->stride0;
}

RenderMeshData WriteRenderMesh(const RenderMeshSource& unsplit) {
  // Each buffer's bone list must fit the skinning registers of one draw.
  const RenderMeshSource source = SplitBoneListsToFit(unsplit);
  RenderMeshData out;
  MeshBlockBuilder block;
  // Comes first so that the prefix lies at offset 0, where the end of this function fills it in.
  block.Reserve(sizeof(zyn::RenderMeshSection));
  uint32_t textureTable = 0;
  uint32_t materialTable = 0;
  AddMeshTable(block, source.textures, kRenderMeshTextureType, &textureTable, &out.relocations);
  AddMeshTable(block, source.materials, kRenderMeshMaterialType, &materialTable, &out.relocations);
  const uint32_t h = block.Reserve(sizeof(zyn::MeshHeader), kMeshHeaderAlignment);
  out.headerOffset = h;

  uint32_t groupCount = 0;
  for (const RenderMeshBufferSource& buffer : source.buffers) groupCount += static_cast<uint32_t>(buffer.groups.size());
  // The groups of all buffers form one array, in buffer order. The running `group` counter is
  // therefore not reset between buffers, matching the group numbers the detail levels use.
  const uint32_t groups = block.Reserve(groupCount * sizeof(zyn::PrimitiveGroup), kMeshHeaderAlignment);
  const uint32_t buffers = block.Reserve(source.buffers.size() * sizeof(zyn::MeshBuffer), kMeshHeaderAlignment);
  const bool skinned = (source.flags & zyn::MeshHeader::kSkinned) != 0;
  MeshBounds bounds;
  uint32_t group = 0;
  for (size_t b = 0; b < source.buffers.size(); ++b) {
    const RenderMeshBufferSource& buffer = source.buffers[b];
    const std::vector<uint8_t> format = RenderMeshFormatBytes(buffer);
    const uint32_t stride = reinterpret_cast<const zyn::VertexDecl*>(format.data())->stride0;
    AddMeshPositions(buffer, format, &bounds);
    const uint32_t formatAt = block.Place(format.data(), format.size());
    const uint32_t verticesAt = block.Place(buffer.vertices.data(), buffer.vertices.size() * sizeof(float));
    uint32_t boneListAt = 0;
    if (skinned) {
      // The list starts with its own length as a 16-bit word: three bones take four words, or 8
      // bytes.
      std::vector<uint16_t> list = {static_cast<uint16_t>(buffer.boneList.size())};
      list.insert(list.end(), buffer.boneList.begin(), buffer.boneList.end());
      boneListAt = block.Place(list.data(), list.size() * sizeof(uint16_t));
    }
    // Fetched after this buffer's placements, which may have moved the block; nothing below in the
    // loop makes it grow.
    auto* mesh = block.At<zyn::MeshBuffer>(buffers + b * sizeof(zyn::MeshBuffer));
    mesh->groupCount = static_cast<uint32_t>(buffer.groups.size());
    mesh->fadeIndex = buffer.fadeIndex;
    mesh->boneListOffset = skinned ? boneListAt - h : 0;
    mesh->verticesOffset = verticesAt - h;
    mesh->formatOffset = formatAt - h;
    // Division drops an incomplete last vertex: 64 floats at a stride of 32 bytes give 8 vertices.
    // A zero stride gives none instead of dividing by zero.
    mesh->vertexCount = stride != 0 ? static_cast<uint32_t>(buffer.vertices.size() * sizeof(float) / stride) : 0;
    for (const RenderMeshGroupSource& from : buffer.groups) {
      auto* to = block.At<zyn::PrimitiveGroup>(groups + group++ * sizeof(zyn::PrimitiveGroup));
      std::copy(from.centre.begin(), from.centre.end(), to->centre);
      // Copied unchanged, since the index list is written whole and in the same order; for hair it
      // is a vertex number.
      to->firstIndex = from.firstIndex;
      to->triangleCount = from.triangleCount;
      to->vertexCount = from.vertexCount;
      to->flags = from.flags;
      to->key = from.key;
      to->order = from.order;
      to->lodRow = from.lodRow;
      to->materialIndex = from.material;
      std::copy(from.textures.begin(), from.textures.end(), to->textureIndices);
    }
  }
  const uint32_t indices = block.Place(source.indices.data(), source.indices.size() * sizeof(uint16_t));
  const uint32_t boneMap = block.Place(source.boneMap.data(), source.boneMap.size() * sizeof(uint32_t));
  const uint32_t fades = block.Place(source.fadeGroups.data(), source.fadeGroups.size() * sizeof(zyn::LodEntry));
  uint32_t lod = zyn::MeshHeader::kNoOffset;
  if (!source.levels.empty()) {
    const uint32_t table = block.Reserve(sizeof(zyn::MeshLodTable));
    // The mask is placed before the table pointer is fetched, because placing it can move the
    // block.
    const uint32_t mask = source.maskRows.empty()
                              ? zyn::MeshHeader::kNoOffset
                              : block.Place(source.maskRows.data(), source.maskRows.size() * zyn::MeshLodTable::kMaskRowBytes) - h;
    auto* levels = block.At<zyn::MeshLodTable>(table);
    levels->levelCount = static_cast<uint32_t>(source.levels.size());
    std::copy_n(source.levels.begin(), std::min<size_t>(source.levels.size(), zyn::MeshLodTable::kMaxLevels),
                levels->levels);
    levels->maskOffset = mask;
    lod = table - h;
  }
  // Adds no data but pads the end to a word boundary, which mask rows made of single bytes can
  // leave uneven. It is the last growth, so the pointers taken below stay good.
  block.Reserve(0);

  auto* header = block.At<zyn::MeshHeader>(h);
  header->magic = zyn::MeshHeader::kMagic;
  header->flags = source.flags;
  header->indexCount = static_cast<uint32_t>(source.indices.size());
  WriteMeshBounds(bounds, header);
  header->distancePair[0] = source.distances[0];
  header->distancePair[1] = source.distances[1];
  header->sortOffset = source.sortOffset;
  header->groupsOffset = groups - h;
  header->buffersOffset = buffers - h;
  // The map's bytes are placed whatever the flags say, but an unskinned mesh gets offset 0 and so
  // does not refer to them.
  header->boneMapOffset = skinned ? boneMap - h : 0;
  // Missing fade groups are marked with 0, unlike missing detail levels, which use kNoOffset.
  header->fadeOffset = source.fadeGroups.empty() ? 0 : fades - h;
  header->indicesOffset = indices - h;
  header->groupCount = static_cast<uint16_t>(groupCount);
  header->bufferCount = static_cast<uint16_t>(source.buffers.size());
  header->boneCount = static_cast<uint16_t>(source.boneMap.size());
  header->fadeCount = static_cast<uint16_t>(source.fadeGroups.size());
  header->lodOffset = lod;

  auto* prefix = block.At<uint32_t>(0);
  prefix[3] = source.prefixWord;
  // The pairs are byte offsets: the prefix words at 0, 4 and 8 come to point at the header, the
  // texture table and the material table. The fourth word, at byte 12, is plain data and gets no
  // relocation.
  out.relocations.internalPointers.push_back({0, h});
  out.relocations.internalPointers.push_back({4, textureTable});
  out.relocations.internalPointers.push_back({8, materialTable});
  // Moves the bytes out and leaves the builder empty, so header and prefix must be complete by
  // now.
  out.bytes = block.Take();
  return out;
}

std::vector<uint8_t> WriteRenderMeshSectionFile(const RenderMeshSource& source) {
  RenderMeshData data = WriteRenderMesh(source);
  SectionFileContents file;
  // The mesh is the file's sole section, so index 0 is the primary one. The header offset is not
  // passed on, as the first prefix word already leads there.
  file.primary = 0;
  file.aligned = true;
  SectionFileSection& section = file.sections.emplace_back();
  section.type = kRenderMeshSectionType;
  section.subType = kRenderMeshSubType;
  section.id = source.sectionId;
  section.data = std::move(data.bytes);
  section.relocations = std::move(data.relocations);
  return WriteSectionFile(file);
}

}  // namespace packer
