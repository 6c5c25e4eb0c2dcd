#pragma once
// The loaded layout of a terrain block as the Direct3D 11 back end reads it: a prefix of
// four words, the terrain header, then the arrays its offsets name (nodes, 96-byte groups,
// vertex formats, vertex-buffer records, the per-node batch-list table, 16-bit indices and
// the layer record). The prefix words are internal pointers and the table entries resource
// pointers that the section loader fixes up; every other offset counts from the terrain
// header, and construction checks each one before it follows it.
//
//   const auto* prefix = reinterpret_cast<const zyn::TerrainBlockPrefix*>(block);
//   const zyn::TerrainHeader* header = prefix->header;

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/render/dx11/models/RenderMeshLayout.h"

namespace zyn {

struct TerrainHeader;

/// The node array holds the scene's 64-byte, 16-aligned terrain nodes (engine/scene's
/// TerrainNode), which the back end hands on without reading.
inline constexpr uint32_t kTerrainNodeBytes = 64;
inline constexpr uint32_t kTerrainNodeAlignment = 16;

/// The block's first words (16 bytes).
struct TerrainBlockPrefix {
  uint32_t reserved;
  Ptr32<TerrainHeader> header;
  Ptr32<RenderMeshTable<RenderTexture>> textures;
  Ptr32<RenderMeshTable<Material>> materials;
};
static_assert(sizeof(TerrainBlockPrefix) == 16);

/// The terrain header (80 bytes). Every offset counts from the header.
struct TerrainHeader {
  uint32_t reserved0;
  uint32_t nodes;  ///< the TerrainNode array
  uint32_t nodeCount;  ///< also the length of the batch-list table
  uint32_t groups;
  uint32_t groupCount;
  uint32_t vertexFormats;  ///< consecutive VertexDecls, each 16 bytes plus 8 per element
  uint32_t vertexFormatCount;
  uint32_t reserved1;
  uint32_t vertexBuffers;
  uint32_t vertexBufferCount;
  uint32_t batchLists;  ///< one offset per node, 0 for a node that draws nothing
  uint32_t reserved2[2];
  uint32_t indices;  ///< 16-bit indices
  uint32_t indexCount;
  uint32_t kept;     ///< an offset the terrain keeps for its instances
  /// The LOD levels past level 0 (level 0 always weighs 1): their count and the offset of
  /// one level-of-detail entry (LodEntry, LodWeights.h) per level from level 1, their
  /// centres in the terrain's own space; 0 for none. Direct3D 9 draws a batch by its level's
  /// weight; Direct3D 11 draws every level.
  uint32_t lodLevelCount;
  uint32_t lodLevels;
  uint32_t reserved3;
  uint32_t layer;    ///< the TerrainLayerRecord, 0 for none
};
static_assert(sizeof(TerrainHeader) == 80);
static_assert(offsetof(TerrainHeader, nodes) == 4 && offsetof(TerrainHeader, vertexFormats) == 20 &&
              offsetof(TerrainHeader, vertexBuffers) == 32 && offsetof(TerrainHeader, batchLists) == 40 &&
              offsetof(TerrainHeader, indices) == 52 && offsetof(TerrainHeader, kept) == 60 &&
              offsetof(TerrainHeader, lodLevelCount) == 0x40 && offsetof(TerrainHeader, lodLevels) == 0x44 &&
              offsetof(TerrainHeader, layer) == 76);
/// The most LOD levels a block may have: a sorted terrain entry keeps its level in 12 key bits.
inline constexpr uint32_t kMaxTerrainLodLevels = 0xFFF;

/// One terrain group (96 bytes).
struct TerrainBlockGroup {
  static constexpr uint32_t kTextureCount = 5;
  static constexpr uint32_t kNoTexture = 0xFFFFFFFFu;
  /// Flag bits.
  static constexpr uint16_t kShadowCasterOnly = 1u << 1;
  static constexpr uint16_t kCastsNoShadow = 1u << 2;
  static constexpr uint16_t kMarksDrawables = 1u << 7;

  uint32_t material;      ///< index into the material table; the material once constructed
  uint32_t vertexBuffer;  ///< index of the group's vertex-buffer record
  uint16_t flags;
  uint16_t reserved0;
  uint32_t passMask;      ///< computed at construction
  uint32_t layerId;       ///< renumbered at construction
  uint32_t reserved1[3];
  float boxMinimum[4];
  float boxMaximum[4];
  uint32_t textures[kTextureCount];  ///< indices into the texture table (kNoTexture: none); then textures
  uint32_t reserved2[3];
};
static_assert(sizeof(TerrainBlockGroup) == 96);
static_assert(offsetof(TerrainBlockGroup, passMask) == 12 && offsetof(TerrainBlockGroup, layerId) == 16 &&
              offsetof(TerrainBlockGroup, boxMinimum) == 32 && offsetof(TerrainBlockGroup, boxMaximum) == 48 &&
              offsetof(TerrainBlockGroup, textures) == 64);

/// One vertex buffer (16 bytes).
struct TerrainVertexBufferRecord {
  uint32_t data;  ///< offset of the vertex data; the created buffer once constructed
  uint32_t reserved;
  uint32_t vertexCount;
  uint32_t format;  ///< index of the vertex format; the format once constructed
};
static_assert(sizeof(TerrainVertexBufferRecord) == 16);

/// One batch of a node: an index range of one group (20 bytes).
struct TerrainBatch {
  uint16_t group;
  uint16_t indexCount;
  uint32_t firstIndex;  ///< in 16-bit units from the index data
  uint32_t reserved0;
  uint16_t flags;       ///< bits 8 and 9 exclude the batch from scenes of either kind
  uint16_t highestVertex;
  uint16_t lodLevel;
  uint16_t reserved1;
};
static_assert(sizeof(TerrainBatch) == 20);
static_assert(offsetof(TerrainBatch, highestVertex) == 14 && offsetof(TerrainBatch, lodLevel) == 16);

/// A node's batch list: this header, then `count` batches.
struct TerrainBatchList {
  uint16_t count;
  uint16_t reserved;
  const TerrainBatch* Batches() const { return reinterpret_cast<const TerrainBatch*>(this + 1); }
};
static_assert(sizeof(TerrainBatchList) == 4);

/// The layer record (56 bytes).
struct TerrainLayerRecord {
  static constexpr uint32_t kLayersAlwaysKept = 1;
  static constexpr uint32_t kNoPointer = 0xFFFFFFFFu;

  uint32_t reserved0[8];
  uint32_t baseGroupCount;  ///< groups at or above it are layer groups
  uint32_t reserved1[3];
  uint32_t mode;
  uint32_t pointer;  ///< an offset from the header (kNoPointer: none); a pointer once constructed
};
static_assert(sizeof(TerrainLayerRecord) == 56);
static_assert(offsetof(TerrainLayerRecord, baseGroupCount) == 32 && offsetof(TerrainLayerRecord, mode) == 48 &&
              offsetof(TerrainLayerRecord, pointer) == 52);

}  // namespace zyn
