#pragma once
// The planner mesh resource as it lies in memory, read and fixed up in place: a 12-byte
// resource header, then chunks, each a 316-byte header, its areas back to back (a 52-byte
// area header and a 24-byte edge per vertex) and the area tree. Each chunk becomes one tile
// of a planner layer. The areas' first four words, and each edge's neighbour word once
// loaded, hold middleware addresses, which lie low enough for one word.
//
//   const auto* chunk = reinterpret_cast<bfx::MeshChunk*>(resource + sizeof(bfx::MeshResourceHeader));
//   auto* area = reinterpret_cast<bfx::Area*>(reinterpret_cast<uint8_t*>(chunk) + sizeof(bfx::MeshChunk));
//   for (uint32_t i = 0; i < area->EdgeCount(); ++i) use(area->Edges()[i].vertex);

#include <cstddef>
#include <cstdint>

#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "engine/core/Ptr32.h"

namespace bfx {

struct Area;
struct AreaPieces;
struct HalfLink;
class AreaHandleBlock;

/// The format tag of a planner mesh resource.
inline constexpr uint32_t PlannerMeshTag = 35;

struct MeshResourceHeader {
  uint32_t byteOrder;  // 0: little-endian; anything else: big-endian, converted at load
  uint32_t tag;        // PlannerMeshTag
  int32_t chunkCount;
};
static_assert(sizeof(MeshResourceHeader) == 12);
static_assert(offsetof(MeshResourceHeader, tag) == 4);
static_assert(offsetof(MeshResourceHeader, chunkCount) == 8);

struct MeshChunk {
  uint32_t unreadWord0;
  int32_t layer;            // 0..31 before placement; the placement's offset is added at load
  uint32_t areaBytes;       // the area block, from the end of this header
  uint32_t chunkBytes;      // header, areas and area tree
  float unitLength;         // the unit length the stored edge costs were computed with
  float unreadFloat20;
  float layerParameters[3]; // clearance, then two carried values
  Box box;                  // rewritten in space coordinates at load
  uint32_t unreadWord60;
  uint8_t unread[252];
};
static_assert(sizeof(MeshChunk) == 316);
static_assert(offsetof(MeshChunk, layer) == 4);
static_assert(offsetof(MeshChunk, areaBytes) == 8);
static_assert(offsetof(MeshChunk, chunkBytes) == 12);
static_assert(offsetof(MeshChunk, unitLength) == 16);
static_assert(offsetof(MeshChunk, unreadFloat20) == 20);
static_assert(offsetof(MeshChunk, layerParameters) == 24);
static_assert(offsetof(MeshChunk, box) == 36);
static_assert(offsetof(MeshChunk, unreadWord60) == 60);
static_assert(offsetof(MeshChunk, unread) == 64);

struct AreaEdge {
  zyn::Ptr32<Area> neighbour;  // in the file: the neighbour's offset from the chunk header (0 none)
  Vec3 vertex;                 // the edge runs from this vertex to the next one
  uint32_t flags;
  uint32_t cost;               // cost to the neighbour in search units
};
static_assert(sizeof(AreaEdge) == 24);
static_assert(offsetof(AreaEdge, vertex) == 4);
static_assert(offsetof(AreaEdge, flags) == 16);
static_assert(offsetof(AreaEdge, cost) == 20);

// Edge flags.
inline constexpr uint32_t kEdgeObstacleMask = 0x00000FFFu;
inline constexpr uint32_t kEdgeOnObstacle = 1u << 12;
inline constexpr uint32_t kEdgeKindShift = 13;
inline constexpr uint32_t kEdgeKindMask = 0x3u << kEdgeKindShift;
/// Edge kind: the edge lies on the chunk's border and may be joined to another tile.
inline constexpr uint32_t kEdgeKindOpenBorder = 1;
inline constexpr uint32_t kEdgeCarried = 1u << 15;
inline constexpr uint32_t kEdgeScratchShift = 16;

// The area's shape word (at 40).
inline constexpr uint32_t kAreaEdgeCountMask = 0x7Fu;
inline constexpr uint32_t kAreaMinEdges = 3;
inline constexpr uint32_t kAreaMaxEdges = 127;
inline constexpr uint32_t kAreaIslandShift = 7;
inline constexpr uint32_t kAreaIslandMask = 0x1FFFFu << kAreaIslandShift;
inline constexpr uint32_t kNoIsland = 0x1FFFF;
inline constexpr uint32_t kAreaLayerShift = 24;
inline constexpr uint32_t kAreaLayerMask = 0x1Fu << kAreaLayerShift;
inline constexpr uint32_t kAreaRestricted = 1u << 29;
inline constexpr uint32_t kAreaIsPiece = 1u << 30;
inline constexpr uint32_t kAreaIsBridge = 1u << 31;
// The area's cost word (at 44).
inline constexpr uint32_t kAreaOwnerMask = 0xFFFFu;
inline constexpr uint32_t kAreaRaisedCostShift = 16;
inline constexpr uint32_t kAreaCostFactorShift = 20;
inline constexpr uint32_t kAreaCostFactorMask = 0xFu;
inline constexpr uint32_t kAreaPlaneVertexShift = 24;
inline constexpr uint32_t kAreaPlaneVertexMask = 0x7Fu;
inline constexpr uint32_t kAreaBorder = 1u << 31;
// The area's search word (at 48).
inline constexpr uint32_t kAreaStampMask = 0xFFFFu;
inline constexpr uint32_t kAreaTileShift = 16;
inline constexpr uint32_t kAreaTileMask = 0x7FFu << kAreaTileShift;
inline constexpr uint32_t kAreaPropertyBit = 1u << 31;
/// The search cost of an area no search has reached.
inline constexpr uint32_t kUnsetSearchCost = 0xFFFFFFFFu;

struct Area {
  zyn::Ptr32<AreaHandleBlock> handleBlock;  // run time; 0 in the file
  zyn::Ptr32<AreaPieces> pieces;            // run time; 0 in the file
  zyn::Ptr32<HalfLink> halfLinks;           // run time: the half-links starting here; 0 in the file
  zyn::Ptr32<Area> searchParent;            // run time: where the last search came from; 0 in the file
  Vec3 centre;
  float radius;
  uint32_t searchCost;
  uint32_t areaFlags;
  uint32_t shape;
  uint32_t costWord;
  uint32_t searchWord;

  uint32_t EdgeCount() const { return shape & kAreaEdgeCountMask; }
  uint32_t PlaneVertex() const { return (costWord >> kAreaPlaneVertexShift) & kAreaPlaneVertexMask; }
  uint32_t CostFactor() const { return (costWord >> kAreaCostFactorShift) & kAreaCostFactorMask; }
  /// The cost factor for requests whose block mask matches the owner mask.
  uint32_t RaisedCostFactor() const { return (costWord >> kAreaRaisedCostShift) & kAreaCostFactorMask; }
  uint32_t Layer() const { return (shape & kAreaLayerMask) >> kAreaLayerShift; }
  uint32_t Island() const { return (shape & kAreaIslandMask) >> kAreaIslandShift; }
  /// The slot of the tile the area belongs to.
  uint32_t Tile() const { return (searchWord & kAreaTileMask) >> kAreaTileShift; }
  /// The edges that follow the header.
  AreaEdge* Edges() { return reinterpret_cast<AreaEdge*>(this + 1); }
  const AreaEdge* Edges() const { return reinterpret_cast<const AreaEdge*>(this + 1); }
  /// The unit normal of the area's plane: vertex 1 - vertex 0 crossed with the plane vertex
  /// - vertex 0, normalised (the zero vector when the cross product has no length).
  Vec3 GetNormal() const;
  /// Bytes of the record: header and edges.
  uint32_t RecordBytes() const { return static_cast<uint32_t>(sizeof(Area) + sizeof(AreaEdge) * EdgeCount()); }
};
static_assert(sizeof(Area) == 52);
static_assert(offsetof(Area, centre) == 16);
static_assert(offsetof(Area, radius) == 28);
static_assert(offsetof(Area, searchCost) == 32);
static_assert(offsetof(Area, areaFlags) == 36);
static_assert(offsetof(Area, shape) == 40);
static_assert(offsetof(Area, costWord) == 44);
static_assert(offsetof(Area, searchWord) == 48);

/// The cost factor of plain ground.
inline constexpr uint32_t kPlainCostFactor = 1;
/// Search cost units per unit length.
inline constexpr float kCostPerUnitLength = 1000.0f;

/// The largest edge cost, which a cost beyond the cost word reads as.
inline constexpr uint32_t kLargestEdgeCost = 0xFFFFFFFFu;

/// The one conversion of a float cost into the cost word: trunc(value), and the largest
/// cost for anything outside [0, 2^32) (a NaN, an overflow, a negative from broken data).
inline uint32_t SaturatingCost(float value) {
  constexpr float kPastTheWord = 4294967296.0f;
  if (!(value >= 0.0f && value < kPastTheWord)) return kLargestEdgeCost;
  return static_cast<uint32_t>(value);
}
/// a + b, or the largest cost when the sum leaves the word.
inline uint32_t SaturatingAdd(uint32_t a, uint32_t b) { return a > kLargestEdgeCost - b ? kLargestEdgeCost : a + b; }

/// The stored cost of the edge between two areas whose centres lie `distance` apart:
/// trunc(d x (1000 / u) x (fa + fb) / 2 + 1). Broken coordinates or unit lengths (huge,
/// negative or not numbers) give a cost outside the word, which reads as the largest.
inline uint32_t EdgeCost(float distance, float unitLength, uint32_t factorA, uint32_t factorB) {
  const float factors = static_cast<float>(factorA + factorB);
  return SaturatingCost(distance * (kCostPerUnitLength / unitLength) * factors / 2.0f + 1.0f);
}

}  // namespace bfx
