#pragma once
// The loaded render-mesh block: a 16-byte prefix of relocated pointers, the mesh header,
// its primitive groups (80 bytes each), mesh buffers (48 bytes each), the level-of-detail
// table, and the vertex formats, vertices, bone lists and 16-bit indices they point at.
// Offsets inside the mesh are bytes from the header; the model turns them into pointers in
// place once RenderMeshCheck has found every one inside the block.
//
//   const auto* prefix = static_cast<const zyn::RenderMeshSection*>(block);
//   const zyn::MeshHeader* header = prefix->header;

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/render/params/VertexDecl.h"

namespace zyn {

class Material;
class RenderTexture;

/// A loaded table of resource pointers: a count, then that many pointers.
template <class T>
struct RenderMeshTable {
  uint32_t count;
  Ptr32<T> entries[1];
};

struct MeshHeader {
  static constexpr uint32_t kMagic = 0x6873654D;  // "Mesh"
  static constexpr int32_t kNeverDrawn = -1;
  static constexpr uint32_t kNoOffset = 0xFFFFFFFFu;
  /// Flags: skinned, far layer, two pass exclusions, sort groups by their own centre, not in
  /// shadow views, not in other views.
  static constexpr uint32_t kSkinned = 1u << 0;
  static constexpr uint32_t kFarLayer = 1u << 1;
  static constexpr uint32_t kSortByGroupCentre = 1u << 8;
  static constexpr uint32_t kNotInShadowViews = 1u << 12;
  static constexpr uint32_t kNotInOtherViews = 1u << 13;

  uint32_t magic;
  uint32_t flags;
  uint32_t reserved8;
  uint32_t indexCount;
  float sphereCentre[4];
  float boxMinimum[4];
  float boxMaximum[4];
  float sphereRadius;
  float distancePair[2];
  int32_t state;
  float sortOffset;
  uint32_t reserved84[8];
  uint32_t groupsOffset;   // turned into a pointer
  uint32_t buffersOffset;
  uint32_t boneMapOffset;  // with kSkinned
  uint32_t fadeOffset;     // with a fade-group count
  uint32_t indicesOffset;
  uint16_t groupCount;
  uint16_t bufferCount;
  uint16_t boneCount;
  uint16_t fadeCount;
  uint32_t lodOffset;      // kNoOffset for none
  uint32_t extraOffset;    // 0 for none
};

/// The mesh's box; false, with zeros, without a header.
inline bool MeshBoundingBox(const MeshHeader* header, float minimum[3], float maximum[3]) {
  for (uint32_t i = 0; i < 3; ++i) {
    minimum[i] = header != nullptr ? header->boxMinimum[i] : 0.0f;
    maximum[i] = header != nullptr ? header->boxMaximum[i] : 0.0f;
  }
  return header != nullptr;
}
static_assert(sizeof(MeshHeader) == 152);
static_assert(offsetof(MeshHeader, state) == 76 && offsetof(MeshHeader, sortOffset) == 80);
static_assert(offsetof(MeshHeader, groupsOffset) == 116 && offsetof(MeshHeader, groupCount) == 136);
static_assert(offsetof(MeshHeader, lodOffset) == 144 && offsetof(MeshHeader, extraOffset) == 148);

struct PrimitiveGroup {
  static constexpr uint32_t kNoTexture = 0xFFFFFFFFu;
  static constexpr uint32_t kTextureCount = 5;
  /// Flags: pass-mask choice (bits 0 and 1), cascades minus one (bits 4-5), a drawable mask
  /// bit, not in shadow views, not in other views, hair, exempt from the tessellation
  /// marking, and the two marks.
  static constexpr uint32_t kPassChoiceA = 1u << 0;
  static constexpr uint32_t kPassChoiceB = 1u << 1;
  static constexpr uint32_t kCascadeShift = 4;
  static constexpr uint32_t kCascadeBits = 0x3;
  static constexpr uint32_t kDrawableMaskBit = 1u << 6;
  static constexpr uint32_t kNotInShadowViews = 1u << 7;
  static constexpr uint32_t kNotInOtherViews = 1u << 8;
  static constexpr uint32_t kHair = 1u << 9;
  static constexpr uint32_t kNoTessellationMark = 1u << 10;
  static constexpr uint32_t kTessellationMarkA = 1u << 11;
  static constexpr uint32_t kTessellationMarkB = 1u << 12;

  float centre[4];
  uint32_t firstIndex;  // hair groups: the first vertex of the mesh buffer
  uint32_t triangleCount;
  uint32_t vertexCount;  // hair groups
  uint32_t flags;
  uint32_t key;
  uint16_t order;
  uint16_t reserved38;
  uint32_t lodRow;
  uint32_t reserved44[3];
  /// The material index, replaced by the material.
  union {
    uint32_t materialIndex;
    Ptr32<Material> material;
  };
  /// Texture indices (kNoTexture for none), replaced by the textures or null.
  union {
    uint32_t textureIndices[kTextureCount];
    Ptr32<RenderTexture> textures[kTextureCount];
  };
};
static_assert(sizeof(PrimitiveGroup) == 80);
static_assert(offsetof(PrimitiveGroup, flags) == 28 && offsetof(PrimitiveGroup, order) == 36);
static_assert(offsetof(PrimitiveGroup, lodRow) == 40 && offsetof(PrimitiveGroup, material) == 56);
static_assert(offsetof(PrimitiveGroup, textures) == 60);

struct MeshBuffer {
  uint32_t groupCount;
  uint16_t fadeIndex;  // 0: the instance alpha; k: fade entry k
  uint16_t reserved6;
  uint32_t boneListOffset;  // with MeshHeader::kSkinned
  uint32_t verticesOffset;
  uint32_t vertexBuffer;  // the loaded word; the model keeps its buffers beside the data
  uint32_t reserved20[2];
  uint32_t formatOffset;
  uint32_t vertexCount;
  uint32_t reserved36[3];
};
static_assert(sizeof(MeshBuffer) == 48);
static_assert(offsetof(MeshBuffer, verticesOffset) == 12 && offsetof(MeshBuffer, formatOffset) == 28);
static_assert(offsetof(MeshBuffer, vertexCount) == 32);

/// A mesh buffer's bone list: a count, then that many palette indices.
struct MeshBoneList {
  static constexpr uint32_t kUploadLimit = 42;
  uint16_t count;
  uint16_t entries[1];
};

struct MeshLodLevel {
  float distance;
  uint32_t firstGroup;
  uint32_t groupCount;
};

struct MeshLodTable {
  static constexpr uint32_t kMaxLevels = 3;
  /// Bytes of one level-mask row: byte i non-zero when level i may be used.
  static constexpr uint32_t kMaskRowBytes = 3;

  uint32_t reserved0;
  uint32_t levelCount;
  MeshLodLevel levels[kMaxLevels];
  uint32_t maskOffset;  // kNoOffset for none; turned into a pointer (or 0)
};
static_assert(sizeof(MeshLodTable) == 48 && offsetof(MeshLodTable, maskOffset) == 44);

/// The levels a mesh draws between: 1 without a table or with fewer than two levels.
inline uint32_t MeshLevelCount(const MeshLodTable* table) {
  return table != nullptr && table->levelCount > 1 ? table->levelCount : 1;
}

/// The block's 16-byte prefix.
struct RenderMeshSection {
  Ptr32<MeshHeader> header;
  Ptr32<RenderMeshTable<RenderTexture>> textures;
  Ptr32<RenderMeshTable<Material>> materials;
  uint32_t prefixWord;
};
static_assert(sizeof(RenderMeshSection) == 16);

}  // namespace zyn
