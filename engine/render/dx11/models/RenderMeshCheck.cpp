/*
 * Walks a loaded mesh block from its prefix to its header and on to what the header points at, and
 * returns the text of the first problem found, or null. Each step proves a range inside the block
 * before a later step reads a count or offset from it, so the order of the tests matters. It has
 * to run while the mesh still holds offsets and indices, because the model later overwrites them
 * in place with pointers. Nothing in the block is changed here.
 */
#include "engine/render/dx11/models/RenderMeshCheck.h"

#include <algorithm>

#include "engine/render/models/LodWeights.h"

namespace zyn {

namespace {

constexpr uint32_t kMeshWordAlignment = 4;
constexpr uint32_t kMeshIndicesPerTriangle = 3;

/// The block's bytes, with the range tests every step needs.
class MeshBlock {
 public:
  MeshBlock(const uint8_t* block, uint32_t size) : block_(reinterpret_cast<uintptr_t>(block)), size_(size) {}

  /// The block offset of an address, or nothing when it is outside.
  bool OffsetOf(uintptr_t address, uint64_t* offset) const {
    // The address one past the last byte passes, with an offset equal to the size. Callers pair
    // this with Fits, which then admits only an empty range there.
    if (address < block_ || address - block_ > size_) return false;
    *offset = address - block_;
    return true;
  }
  /// True when `bytes` from the block offset fit, at a word boundary.
  bool Fits(uint64_t offset, uint64_t bytes) const { return offset % kMeshWordAlignment == 0 && offset + bytes <= size_; }
  /// True when `bytes` from a pointer the block carries fit.
  bool PointerFits(uint32_t word, uint64_t bytes) const {
    uint64_t offset = 0;
    return OffsetOf(word, &offset) && Fits(offset, bytes);
  }

 private:
  uintptr_t block_;
  uint32_t size_;
};

/// A table's count fits, and so do its entries.
template <class T>
bool TableFits(const MeshBlock& block, Ptr32<RenderMeshTable<T>> table, uint32_t* count) {
  // The count word is tested on its own before it is read; only then can the whole table be
  // measured. A count of 3 needs 4 + 3 * 4 = 16 bytes.
  if (!block.PointerFits(table.Word(), sizeof(uint32_t))) return false;
  *count = table->count;
  return block.PointerFits(table.Word(), sizeof(uint32_t) + uint64_t{*count} * sizeof(uint32_t));
}

// Tests what hangs off the mesh header, whose offsets count from the header and not from the
// block. It keeps a reference to the block, which must outlive it.
class MeshChecker {
 public:
  MeshChecker(const MeshBlock& block, const MeshHeader* header, uint64_t headerOffset)
      : block_(block), header_(header), base_(headerOffset) {}

  // The sum is made in 64 bits so a huge offset can't wrap back into the block: a header at 16
  // with offset 0xFFFFFFF0 gives 0x100000000, which is refused, where 32 bits would give 0.
  bool Fits(uint32_t offset, uint64_t bytes) const { return block_.Fits(base_ + offset, bytes); }

  const char* CheckBuffers(uint32_t materialCount, uint32_t textureCount) const;
  const char* CheckLevels() const;

 private:
  const char* CheckGroup(const PrimitiveGroup& group, const MeshBuffer& buffer) const;
  const char* CheckVertices(const MeshBuffer& buffer, bool skinned) const;

  const MeshBlock& block_;
  const MeshHeader* header_;
  uint64_t base_;
};

const char* MeshChecker::CheckVertices(const MeshBuffer& buffer, bool skinned) const {
  // The fixed part of the format comes first, since the element count used by the next test is
  // read from it.
  if (!Fits(buffer.formatOffset, sizeof(VertexDecl))) return "a vertex format outside the data";
  const auto* format = MeshAt<const VertexDecl>(header_, buffer.formatOffset);
  if (!Fits(buffer.formatOffset, sizeof(VertexDecl) + uint64_t{format->count} * sizeof(VertexDeclElement))) {
    return "vertex format elements outside the data";
  }
  if (format->stride0 == 0 || buffer.vertexCount == 0) return "a mesh buffer without vertices";
  if (!Fits(buffer.verticesOffset, uint64_t{format->stride0} * buffer.vertexCount)) {
    return "vertex data outside the data";
  }
  if (skinned) {
    if (!Fits(buffer.boneListOffset, sizeof(uint16_t))) return "a bone list outside the data";
    const auto* list = MeshAt<const MeshBoneList>(header_, buffer.boneListOffset);
    if (!Fits(buffer.boneListOffset, sizeof(uint16_t) * (uint64_t{list->count} + 1))) {
      return "bone list entries outside the data";
    }
    // A skinned mesh with a bone count of 0 is treated as having one bone, so entry 0 is still
    // accepted and entry 1 is not.
    const uint32_t bones = std::max<uint32_t>(header_->boneCount, 1);
    for (uint32_t i = 0; i < list->count; ++i) {
      if (list->entries[i] >= bones) return "a bone list entry past the bone count";
    }
  }
  return nullptr;
}

const char* MeshChecker::CheckGroup(const PrimitiveGroup& group, const MeshBuffer& buffer) const {
  // Hair groups draw no indices; their vertex range is the hair code's to check.
  if ((group.flags & PrimitiveGroup::kHair) != 0) return nullptr;
  // One past the group's last index: first index 6 with 2 triangles gives 12, so indices 6 to 11
  // are read. The 64-bit product keeps a large triangle count from wrapping to a small end.
  const uint64_t end = uint64_t{group.firstIndex} + uint64_t{group.triangleCount} * kMeshIndicesPerTriangle;
  if (end > header_->indexCount) return "a group's indices past the index count";
  // CheckBuffers has already placed the index array inside the block, unless the index count is 0.
  // In that case the end above can only be 0 and the loop reads nothing.
  const auto* indices = MeshAt<const uint16_t>(header_, header_->indicesOffset);
  for (uint64_t i = group.firstIndex; i < end; ++i) {
    if (indices[i] >= buffer.vertexCount) return "an index past its buffer's vertices";
  }
  return nullptr;
}

const char* MeshChecker::CheckBuffers(uint32_t materialCount, uint32_t textureCount) const {
  const MeshHeader& header = *header_;
  if (!Fits(header.groupsOffset, uint64_t{header.groupCount} * sizeof(PrimitiveGroup))) return "groups outside the data";
  if (!Fits(header.buffersOffset, uint64_t{header.bufferCount} * sizeof(MeshBuffer))) {
    return "mesh buffers outside the data";
  }
  if (header.indexCount != 0 && !Fits(header.indicesOffset, uint64_t{header.indexCount} * sizeof(uint16_t))) {
    return "indices outside the data";
  }
  const bool skinned = (header.flags & MeshHeader::kSkinned) != 0;
  if (skinned && !Fits(header.boneMapOffset, uint64_t{header.boneCount} * sizeof(uint32_t))) {
    return "the bone map outside the data";
  }
  if (header.fadeCount != 0 && !Fits(header.fadeOffset, uint64_t{header.fadeCount} * sizeof(LodEntry))) {
    return "fade groups outside the data";
  }
  // No length is known for this part, so only its start is tested: word aligned and not beyond the
  // block's end.
  if (header.extraOffset != 0 && !Fits(header.extraOffset, 0)) return "an extra offset outside the data";
  const auto* groups = MeshAt<const PrimitiveGroup>(header_, header.groupsOffset);
  const auto* buffers = MeshAt<const MeshBuffer>(header_, header.buffersOffset);
  // Every group's material and textures are looked up, drawn from a buffer or not.
  for (uint32_t g = 0; g < header.groupCount; ++g) {
    if (groups[g].materialIndex >= materialCount) return "a material index past the material table";
    for (uint32_t index : groups[g].textureIndices) {
      if (index != PrimitiveGroup::kNoTexture && index >= textureCount) return "a texture index past the texture table";
    }
  }
  // Runs on across the buffers, as each owns the groups that follow the previous buffer's. With
  // counts 2 and 3, the second buffer checks groups 2 to 4 against its own vertex count.
  uint64_t group = 0;
  for (uint32_t b = 0; b < header.bufferCount; ++b) {
    const MeshBuffer& buffer = buffers[b];
    if (group + buffer.groupCount > header.groupCount) return "mesh buffers owning more groups than there are";
    // Equal to the count is valid, because 0 stands for the instance alpha and entries are
    // numbered from 1: with 2 fade groups, 0, 1 and 2 pass.
    if (buffer.fadeIndex > header.fadeCount) return "a fade-group index past the fade groups";
    if (const char* problem = CheckVertices(buffer, skinned)) return problem;
    for (uint32_t i = 0; i < buffer.groupCount; ++i, ++group) {
      if (const char* problem = CheckGroup(groups[group], buffer)) return problem;
    }
  }
  return nullptr;
}

// Relies on CheckBuffers having passed, since it reads the groups without testing their range
// again. A mesh without a level table, or a table without a mask, is accepted.
const char* MeshChecker::CheckLevels() const {
  const MeshHeader& header = *header_;
  if (header.lodOffset == MeshHeader::kNoOffset) return nullptr;
  if (!Fits(header.lodOffset, sizeof(MeshLodTable))) return "the level-of-detail table outside the data";
  const auto* table = MeshAt<const MeshLodTable>(header_, header.lodOffset);
  if (table->levelCount > MeshLodTable::kMaxLevels) return "more than three levels of detail";
  if (table->maskOffset == MeshHeader::kNoOffset) return nullptr;
  const auto* groups = MeshAt<const PrimitiveGroup>(header_, header.groupsOffset);
  uint64_t rows = 0;
  // The mask's row count isn't stored, so it follows from the highest row a group uses: rows 0, 4
  // and 2 need 5 rows, or 15 bytes.
  for (uint32_t i = 0; i < header.groupCount; ++i) rows = std::max<uint64_t>(rows, uint64_t{groups[i].lodRow} + 1);
  if (!Fits(table->maskOffset, rows * MeshLodTable::kMaskRowBytes)) return "level mask rows outside the data";
  return nullptr;
}

}  // namespace

// Sums the groups of the buffers before this one: counts 2, 3 and 1 give 5 for index 2. The index
// must not exceed the number of buffers, which isn't tested here.
uint32_t FirstGroupOfBuffer(const MeshBuffer* buffers, uint32_t index) {
  uint32_t first = 0;
  for (uint32_t b = 0; b < index; ++b) first += buffers[b].groupCount;
  return first;
}

// Tests only the prefix and the header's range, so a header returned from here says nothing yet
// about the offsets inside it.
MeshHeader* FindMeshHeader(uint8_t* block, uint32_t size) {
  if (size < sizeof(RenderMeshSection)) return nullptr;
  const auto* prefix = reinterpret_cast<const RenderMeshSection*>(block);
  uint64_t offset = 0;
  const MeshBlock span(block, size);
  if (!span.OffsetOf(prefix->header.Word(), &offset) || !span.Fits(offset, sizeof(MeshHeader))) return nullptr;
  return prefix->header.Get();
}

const char* CheckRenderMesh(const uint8_t* block, uint32_t size) {
  const MeshBlock span(block, size);
  if (size < sizeof(RenderMeshSection)) return "a block shorter than its prefix";
  const auto* prefix = reinterpret_cast<const RenderMeshSection*>(block);
  uint64_t headerOffset = 0;
  if (!span.OffsetOf(prefix->header.Word(), &headerOffset) || !span.Fits(headerOffset, sizeof(MeshHeader))) {
    return "a mesh header outside the data";
  }
  uint32_t textureCount = 0;
  uint32_t materialCount = 0;
  if (!TableFits(span, prefix->textures, &textureCount)) return "a texture table outside the data";
  if (!TableFits(span, prefix->materials, &materialCount)) return "a material table outside the data";
  const MeshChecker checker(span, prefix->header.Get(), headerOffset);
  if (const char* problem = checker.CheckBuffers(materialCount, textureCount)) return problem;
  return checker.CheckLevels();
}

}  // namespace zyn
