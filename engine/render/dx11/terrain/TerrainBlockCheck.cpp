/*
 * Checks a terrain block against its size and answers the first problem as text, or null when
 * every check passes. The prefix carries addresses, which become block offsets; what the header
 * names is reached by offsets from the header. Check runs its steps in a fixed order, because
 * later ones read tables that earlier ones have bounded: formats leave the strides that vertex
 * buffers need, and batch lists go through groups to the records. The block is only read.
 */
#include "engine/render/dx11/terrain/TerrainBlockCheck.h"

#include <cmath>
#include <vector>

#include "engine/render/models/LodWeights.h"

namespace zyn {

namespace {

constexpr uint32_t kTerrainWordAlignment = 4;
constexpr uint32_t kTerrainIndexBytes = 2;

class TerrainChecker {
 public:
  TerrainChecker(const uint8_t* block, uint32_t size) : block_(reinterpret_cast<uintptr_t>(block)), size_(size) {}

  const char* Check();

 private:
  /// True when `bytes` at the block offset fit, at an `alignment` boundary of the address.
  bool FitsAt(uint64_t offset, uint64_t bytes, uint32_t alignment = kTerrainWordAlignment) const {
    // The size test subtracts instead of adding, so a huge byte count can't wrap round. In a block
    // of 100 bytes, 4 bytes at offset 96 fit and 8 do not. Alignment is judged on the real
    // address, so the same data can pass at one address and fail at another.
    return offset <= size_ && bytes <= size_ - offset && (block_ + offset) % alignment == 0;
  }
  /// The same for an address the block carries.
  bool PointerFits(uint32_t word, uint64_t bytes, uint64_t* offset) const {
    // The word is compared with where the block lies now, so its addresses must already be set for
    // this memory. A word equal to the block's end gets past this line, but FitsAt then refuses it
    // unless zero bytes are asked for.
    if (word < block_ || word - block_ > size_) return false;
    *offset = word - block_;
    return FitsAt(*offset, bytes);
  }
  /// The same for an offset from the header.
  bool Fits(uint32_t offset, uint64_t bytes, uint32_t alignment = kTerrainWordAlignment) const {
    return FitsAt(header_ + offset, bytes, alignment);
  }
  bool TableFits(uint32_t word, uint32_t* count) const;
  const char* CheckFormats();
  const char* CheckGroups(uint32_t textureCount, uint32_t materialCount) const;
  const char* CheckVertexBuffers() const;
  const char* CheckBatchLists() const;
  const char* CheckLodLevels() const;

  const TerrainHeader* Header() const { return reinterpret_cast<const TerrainHeader*>(block_ + header_); }

  uintptr_t block_;
  uint32_t size_;
  uint64_t header_ = 0;
  std::vector<uint32_t> strides_;  // per vertex format
};

// A table is a count word followed by that many words. The count has to be bounded before it is
// read, and only then can the full length be tested: a count of 3 needs 16 bytes.
bool TerrainChecker::TableFits(uint32_t word, uint32_t* count) const {
  uint64_t offset = 0;
  if (!PointerFits(word, sizeof(uint32_t), &offset)) return false;
  *count = *reinterpret_cast<const uint32_t*>(block_ + offset);
  return FitsAt(offset, sizeof(uint32_t) + uint64_t{*count} * sizeof(uint32_t));
}

const char* TerrainChecker::CheckFormats() {
  const TerrainHeader& h = *Header();
  // Formats lie back to back and differ in length, so each one's size places the next. The
  // position is kept in 64 bits so that running past 32 bits is caught in the loop instead of
  // wrapping to a low offset.
  uint64_t at = h.vertexFormats;
  for (uint32_t f = 0; f < h.vertexFormatCount; ++f) {
    if (!Fits(static_cast<uint32_t>(at), sizeof(VertexDecl)) || at > UINT32_MAX) return "a vertex format outside the data";
    const auto* format = TerrainAt<const VertexDecl>(Header(), static_cast<uint32_t>(at));
    // The element count sits in the fixed part, which the line above has bounded; this second test
    // covers the elements it announces.
    if (!Fits(static_cast<uint32_t>(at), TerrainFormatBytes(*format))) return "vertex format elements outside the data";
    // A declaration the device refuses would take the device down with the terrain.
    if (const char* problem = format->FindStoredProblem()) return problem;
    // Pushed in format order, so a record's format number indexes this list directly.
    strides_.push_back(format->stride0);
    at += TerrainFormatBytes(*format);
  }
  return nullptr;
}

const char* TerrainChecker::CheckGroups(uint32_t textureCount, uint32_t materialCount) const {
  const TerrainHeader& h = *Header();
  if (!Fits(h.groups, uint64_t{h.groupCount} * sizeof(TerrainBlockGroup))) return "groups outside the data";
  const auto* groups = TerrainAt<const TerrainBlockGroup>(Header(), h.groups);
  for (uint32_t g = 0; g < h.groupCount; ++g) {
    if (groups[g].material >= materialCount) return "a group's material outside the material table";
    if (groups[g].vertexBuffer >= h.vertexBufferCount) return "a group's vertex buffer outside the records";
    for (uint32_t texture : groups[g].textures) {
      // kNoTexture marks an empty slot and is let through; other values must index the texture
      // table.
      if (texture != TerrainBlockGroup::kNoTexture && texture >= textureCount) {
        return "a group's texture outside the texture table";
      }
    }
  }
  return nullptr;
}

const char* TerrainChecker::CheckVertexBuffers() const {
  const TerrainHeader& h = *Header();
  if (!Fits(h.vertexBuffers, uint64_t{h.vertexBufferCount} * sizeof(TerrainVertexBufferRecord))) {
    return "vertex-buffer records outside the data";
  }
  const auto* records = TerrainAt<const TerrainVertexBufferRecord>(Header(), h.vertexBuffers);
  for (uint32_t b = 0; b < h.vertexBufferCount; ++b) {
    const TerrainVertexBufferRecord& record = records[b];
    if (record.format >= strides_.size()) return "a vertex buffer's format outside the formats";
    // An empty record still needs a valid format number, but its stride and data offset are not
    // looked at.
    if (record.vertexCount == 0) continue;
    const uint32_t stride = strides_[record.format];
    if (stride == 0) return "a vertex buffer whose format has no stride";
    // Alignment 1 lets vertex data start at any byte. A stride of 16 with 100 vertices needs 1600
    // bytes.
    if (!Fits(record.data, uint64_t{stride} * record.vertexCount, 1)) return "vertex data outside the data";
  }
  return nullptr;
}

// Relies on CheckGroups and CheckVertexBuffers having passed, since it follows a batch's group to
// its vertex-buffer record without testing those tables again.
const char* TerrainChecker::CheckBatchLists() const {
  const TerrainHeader& h = *Header();
  if (!Fits(h.batchLists, uint64_t{h.nodeCount} * sizeof(uint32_t))) return "the batch-list table outside the data";
  const auto* lists = TerrainAt<const uint32_t>(Header(), h.batchLists);
  const auto* groups = TerrainAt<const TerrainBlockGroup>(Header(), h.groups);
  const auto* records = TerrainAt<const TerrainVertexBufferRecord>(Header(), h.vertexBuffers);
  for (uint32_t n = 0; n < h.nodeCount; ++n) {
    // A zero offset means the node has no batches.
    if (lists[n] == 0) continue;
    if (!Fits(lists[n], sizeof(TerrainBatchList))) return "a batch list outside the data";
    const auto* list = TerrainAt<const TerrainBatchList>(Header(), lists[n]);
    if (!Fits(lists[n], sizeof(TerrainBatchList) + uint64_t{list->count} * sizeof(TerrainBatch))) {
      return "batches outside the data";
    }
    for (uint32_t b = 0; b < list->count; ++b) {
      const TerrainBatch& batch = list->Batches()[b];
      if (batch.group >= h.groupCount) return "a batch of a group the terrain lacks";
      // Summed in 64 bits so two large words can't wrap to a small end. A batch of 6 indices from
      // 30 needs at least 36 in the terrain.
      if (uint64_t{batch.firstIndex} + batch.indexCount > h.indexCount) return "a batch's indices outside the index data";
      // highestVertex is an index, so it must be below the count; a batch that uses an empty
      // record is therefore always refused.
      if (batch.highestVertex >= records[groups[batch.group].vertexBuffer].vertexCount) {
        return "a batch's vertices outside its vertex buffer";
      }
    }
  }
  return nullptr;
}

const char* TerrainChecker::CheckLodLevels() const {
  const TerrainHeader& h = *Header();
  // With no levels the lodLevels offset is never examined, so it may hold anything.
  if (h.lodLevelCount == 0) return nullptr;
  if (h.lodLevelCount > kMaxTerrainLodLevels) return "more LOD levels than a terrain may have";
  if (!Fits(h.lodLevels, uint64_t{h.lodLevelCount} * sizeof(LodEntry))) return "LOD levels outside the data";
  const auto* levels = TerrainAt<const LodEntry>(Header(), h.lodLevels);
  for (uint32_t l = 0; l < h.lodLevelCount; ++l) {
    const LodEntry& level = levels[l];
    for (float value : {level.centre[0], level.centre[1], level.centre[2], level.minimum, level.maximum,
                        level.fadeInEnd, level.fadeOutStart}) {
      // Refuses infinities as well as NaN.
      if (!std::isfinite(value)) return "a LOD level whose centre or distances are not numbers";
    }
  }
  return nullptr;
}

const char* TerrainChecker::Check() {
  uint64_t at = 0;
  if (!FitsAt(0, sizeof(TerrainBlockPrefix))) return "a terrain block shorter than its prefix";
  const auto& prefix = *reinterpret_cast<const TerrainBlockPrefix*>(block_);
  if (!PointerFits(prefix.header.Word(), sizeof(TerrainHeader), &at)) return "a terrain header outside the data";
  // Header() and Fits() both measure from header_, so it has to be set before either is used.
  header_ = at;
  uint32_t textureCount = 0;
  uint32_t materialCount = 0;
  if (!TableFits(prefix.textures.Word(), &textureCount)) return "a texture table outside the data";
  if (!TableFits(prefix.materials.Word(), &materialCount)) return "a material table outside the data";
  const TerrainHeader& h = *Header();
  if (!Fits(h.nodes, uint64_t{h.nodeCount} * kTerrainNodeBytes, kTerrainNodeAlignment)) return "nodes outside the data";
  if (!Fits(h.indices, uint64_t{h.indexCount} * kTerrainIndexBytes, kTerrainIndexBytes)) {
    return "indices outside the data";
  }
  // Formats go before vertex buffers because strides_ is filled here, and its length is the limit
  // for a record's format number.
  if (const char* problem = CheckFormats()) return problem;
  if (const char* problem = CheckVertexBuffers()) return problem;
  if (const char* problem = CheckGroups(textureCount, materialCount)) return problem;
  if (const char* problem = CheckBatchLists()) return problem;
  if (const char* problem = CheckLodLevels()) return problem;
  if (h.layer != 0) {
    if (!Fits(h.layer, sizeof(TerrainLayerRecord))) return "a layer record outside the data";
    const auto& layer = *TerrainAt<const TerrainLayerRecord>(Header(), h.layer);
    if (layer.baseGroupCount > h.groupCount) return "a layer record with more base groups than groups";
    // Zero bytes at alignment 1 asks only that the offset lie within the block, its very end
    // included.
    if (layer.pointer != TerrainLayerRecord::kNoPointer && !Fits(layer.pointer, 0, 1)) {
      return "a layer record's pointer outside the data";
    }
  }
  return nullptr;
}

}  // namespace

uint32_t TerrainFormatBytes(const VertexDecl& format) {
  return static_cast<uint32_t>(sizeof(VertexDecl) + uint64_t{format.count} * sizeof(VertexDeclElement));
}

// The answer holds for the block at this address; a copy placed elsewhere needs its own check, as
// the prefix's addresses and the alignment depend on it.
const char* CheckTerrainBlock(const uint8_t* block, uint32_t size) {
  if (block == nullptr) return "no terrain data";
  return TerrainChecker(block, size).Check();
}

}  // namespace zyn
