// Writing the cutter's polygons back into the layer: pieces blocks for the cut areas, whole
// areas for those left plain, and the neighbours and costs of every edge they touch.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "bfx/planner/cutter/AreaCutter.h"
#include "bfx/planner/layers/EdgeCosts.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/mesh/AreaRecords.h"
#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

constexpr uint32_t kPieceEdgeHighHalf = 0xFFFF0000u;
constexpr uint32_t kMostPenalty = 15;
/// A penalty above this makes the area impassable for the requests its mask blocks.
constexpr uint32_t kRestrictingPenalty = 14;

struct RecordRange {
  const uint8_t* begin;
  const uint8_t* end;
};

bool InRanges(const Array<RecordRange>& ranges, const Area* area) {
  const auto* at = reinterpret_cast<const uint8_t*>(area);
  for (const RecordRange& range : ranges) {
    if (at >= range.begin && at < range.end) return true;
  }
  return false;
}

uint32_t ClampFactor(uint32_t value, uint32_t low, uint32_t high) { return std::min(std::max(value, low), high); }

/// Centre (area-weighted), radius and plane vertex of a convex loop.
void ShapeOf(const CutCorner* corners, int32_t count, const Vec3& normal, Area* out) {
  Vec3 weighted{0.0f, 0.0f, 0.0f};
  float total = 0.0f;
  uint32_t planeVertex = 2;
  float widest = -1.0f;
  for (int32_t i = 1; i + 1 < count; ++i) {
    const Vec3& a = corners[0].position;
    const Vec3& b = corners[i].position;
    const Vec3& c = corners[i + 1].position;
    const float area = std::fabs(Dot(normal, Cross(b - a, c - a)));
    weighted = weighted + (a + b + c) * (area / 3.0f);
    total += area;
  }
  for (int32_t i = 2; i < count; ++i) {
    const float width = std::fabs(Dot(normal, Cross(corners[1].position - corners[0].position,
                                                    corners[i].position - corners[0].position)));
    if (width > widest) widest = width, planeVertex = static_cast<uint32_t>(i);
  }
  Vec3 centre = corners[0].position;
  if (total > 0.0f) {
    centre = weighted * (1.0f / total);
  } else {
    for (int32_t i = 1; i < count; ++i) centre = centre + corners[i].position;
    centre = centre * (1.0f / static_cast<float>(count));
  }
  float radius = 0.0f;
  for (int32_t i = 0; i < count; ++i) radius = std::max(radius, Vec3Length(corners[i].position - centre));
  out->centre = centre;
  out->radius = radius;
  out->costWord = (out->costWord & ~(kAreaPlaneVertexMask << kAreaPlaneVertexShift)) |
                  ((planeVertex & kAreaPlaneVertexMask) << kAreaPlaneVertexShift);
}

/// The record of one piece of `whole` from the polygon and its obstacles.
void WritePiece(const Area& whole, const CutPolygon& polygon, const CutCorner* corners, void* const* obstacles,
                AreaPiece* piece) {
  new (&piece->obstacles) Array<void*>(kCategoryDynamicAreas);
  // The area's own restriction and raised cost hold under every obstacle on it.
  uint32_t penalty = std::max(whole.RaisedCostFactor(), kPlainCostFactor);
  uint32_t owners = whole.costWord & kAreaOwnerMask;
  for (int32_t i = 0; i < polygon.obstacleCount; ++i) {
    auto* obstacle = static_cast<ObstacleImpl*>(obstacles[i]);
    piece->obstacles.Push(obstacle);
    penalty = std::max(penalty, static_cast<uint32_t>(obstacle->params.m_penaltyMult));
    owners |= obstacle->params.m_mask & kAreaOwnerMask;
  }
  const bool restricted = penalty > kRestrictingPenalty || (whole.shape & kAreaRestricted) != 0;
  Area& area = piece->area;
  area.handleBlock = nullptr;
  area.pieces = nullptr;
  area.halfLinks = nullptr;
  area.searchParent = nullptr;
  area.searchCost = kUnsetSearchCost;
  area.areaFlags = whole.areaFlags;
  area.shape = static_cast<uint32_t>(polygon.count) | (kNoIsland << kAreaIslandShift) | (whole.shape & kAreaLayerMask) |
               kAreaIsPiece | (restricted ? kAreaRestricted : 0u);
  area.costWord = owners | (ClampFactor(penalty, 1, kMostPenalty) << kAreaRaisedCostShift) |
                  (ClampFactor(whole.CostFactor(), 1, kMostPenalty) << kAreaCostFactorShift);
  area.searchWord = whole.searchWord & (kAreaTileMask | kAreaPropertyBit);
  for (int32_t i = 0; i < polygon.count; ++i) {
    area.Edges()[i] = AreaEdge{nullptr, corners[i].position, kPieceEdgeHighHalf | corners[i].edgeFlags, 0};
  }
  ShapeOf(corners, polygon.count, whole.GetNormal(), &area);
}

/// The polygon is the area's own shape, uncovered.
bool IsWholeShape(const Area& area, const CutPolygon& polygon, const CutCorner* corners) {
  if (polygon.obstacleCount != 0 || static_cast<uint32_t>(polygon.count) != area.EdgeCount()) return false;
  for (int32_t i = 0; i < polygon.count; ++i) {
    if (!(corners[i].position == area.Edges()[i].vertex)) return false;
  }
  return true;
}

/// The index of the record's edge from `from` to `to`; -1 none.
int32_t EdgeBetween(const Area& record, const Vec3& from, const Vec3& to) {
  const uint32_t count = record.EdgeCount();
  for (uint32_t j = 0; j < count; ++j) {
    if (record.Edges()[j].vertex == from && record.Edges()[(j + 1) % count].vertex == to) return static_cast<int32_t>(j);
  }
  return -1;
}

}  // namespace

void AreaCutter::RebuildAreas(Area* const* areas, int32_t count) {
  // What is being replaced: an edge outside that names one of these records names a
  // record that is going.
  Array<RecordRange> old(kCategoryPlanner);
  for (int32_t i = 0; i < count; ++i) {
    Area* area = areas[i];
    old.Push({reinterpret_cast<uint8_t*>(area), reinterpret_cast<uint8_t*>(area) + area->RecordBytes()});
    if (area->pieces == nullptr || area->pieces->count == 0) continue;
    AreaPiece* end = FirstPiece(area->pieces);
    for (uint32_t p = 0; p < area->pieces->count; ++p) end = NextPiece(end);
    old.Push({reinterpret_cast<uint8_t*>(area->pieces.Get()), reinterpret_cast<uint8_t*>(end)});
  }

  // Which listed areas faced each other: only their records are joined across a shared
  // edge, so that borders that merely coincide (tiles left unstitched) stay apart.
  const auto ownerOf = [&](const Area* record) {
    for (int32_t j = 0; j < count; ++j) {
      if (IsRecordOf(record, areas[j])) return j;
    }
    return -1;
  };
  Array<uint8_t> faced(kCategoryPlanner);
  for (int32_t k = 0; k < count * count; ++k) faced.Push(0);
  for (int32_t i = 0; i < count; ++i) {
    faced[i * count + i] = 1;
    ForEachInUse(areas[i], [&](Area* before) {
      for (uint32_t e = 0; e < before->EdgeCount(); ++e) {
        const Area* beyond = before->Edges()[e].neighbour;
        const int32_t j = beyond == nullptr ? -1 : ownerOf(beyond);
        if (j >= 0) faced[i * count + j] = faced[j * count + i] = 1;
      }
    });
  }

  // The new records: pieces blocks, or the area itself when it is whole again.
  Array<Area*> made(kCategoryPlanner);
  Array<Area*> madeFor(kCategoryPlanner);
  Array<int32_t> madeOwner(kCategoryPlanner);
  Array<AreaPieces*> blocks(kCategoryPlanner);
  for (int32_t i = 0; i < count; ++i) {
    Area* area = areas[i];
    int32_t polygonsOfArea = 0;
    size_t bytes = AlignPiece(sizeof(AreaPieces));
    const CutPolygon* only = nullptr;
    for (const CutPolygon& polygon : polygons_) {
      if (polygon.source != area) continue;
      ++polygonsOfArea;
      only = &polygon;
      bytes += PieceBytes(static_cast<uint32_t>(polygon.count));
    }
    if (polygonsOfArea == 0 ||
        (polygonsOfArea == 1 && IsWholeShape(*area, *only, polygonCorners_.begin() + only->first))) {
      blocks.Push(nullptr);
      made.Push(area);
      madeFor.Push(area);
      madeOwner.Push(i);
      continue;
    }
    auto* block = static_cast<AreaPieces*>(AllocFromSystem(bytes, kCategoryDynamicAreas));
    std::memset(static_cast<void*>(block), 0, bytes);
    block->count = static_cast<uint32_t>(polygonsOfArea);
    AreaPiece* piece = FirstPiece(block);
    for (const CutPolygon& polygon : polygons_) {
      if (polygon.source != area) continue;
      WritePiece(*area, polygon, polygonCorners_.begin() + polygon.first,
                 polygonObstacles_.begin() + polygon.firstObstacle, piece);
      made.Push(&piece->area);
      madeFor.Push(area);
      madeOwner.Push(i);
      piece = NextPiece(piece);
    }
    blocks.Push(block);
  }

  // Neighbours: a new record across, else what the old record along the same edge faced
  // outside these areas (whose edge back now names the new record), else a wall. Each edge
  // pairs with at most one edge, so that every record named names its namer back: a record
  // that goes can then always be found from the ones it names.
  Array<int32_t> firstEdge(kCategoryPlanner);
  int32_t edgeTotal = 0;
  for (Area* record : made) {
    firstEdge.Push(edgeTotal);
    edgeTotal += static_cast<int32_t>(record->EdgeCount());
  }
  Array<Area*> across(kCategoryPlanner);
  Array<uint8_t> outside(kCategoryPlanner);
  Array<uint8_t> decided(kCategoryPlanner);
  for (int32_t k = 0; k < edgeTotal; ++k) {
    across.Push(nullptr);
    outside.Push(0);
    decided.Push(0);
  }
  for (int32_t r = 0; r < made.Count(); ++r) {
    const Area& record = *made[r];
    const uint32_t edges = record.EdgeCount();
    for (uint32_t e = 0; e < edges; ++e) {
      const int32_t at = firstEdge[r] + static_cast<int32_t>(e);
      if (decided[at] != 0) continue;
      decided[at] = 1;
      const Vec3& from = record.Edges()[e].vertex;
      const Vec3& to = record.Edges()[(e + 1) % edges].vertex;
      Area* found = nullptr;
      for (int32_t q = 0; q < made.Count() && found == nullptr; ++q) {
        if (q == r || faced[madeOwner[r] * count + madeOwner[q]] == 0) continue;
        const int32_t f = EdgeBetween(*made[q], to, from);
        if (f < 0 || decided[firstEdge[q] + f] != 0) continue;
        found = made[q];
        decided[firstEdge[q] + f] = 1;
        across[firstEdge[q] + f] = made[r];
      }
      if (found == nullptr) {
        ForEachInUse(madeFor[r], [&](Area* before) {
          const int32_t j = EdgeBetween(*before, from, to);
          if (found != nullptr || j < 0) return;
          Area* beyond = before->Edges()[j].neighbour;
          if (beyond != nullptr && !InRanges(old, beyond)) found = beyond;
        });
        outside[at] = found == nullptr ? 0 : 1;
      }
      across[at] = found;
    }
  }

  // The records outside that face the old ones: whatever of theirs no new record takes
  // over must not keep naming a record that is freed.
  Array<Area*> facing(kCategoryPlanner);
  for (int32_t i = 0; i < count; ++i) {
    ForEachInUse(areas[i], [&](Area* before) {
      for (uint32_t e = 0; e < before->EdgeCount(); ++e) {
        Area* beyond = before->Edges()[e].neighbour;
        if (beyond != nullptr && !InRanges(old, beyond)) facing.Push(beyond);
      }
    });
  }

  for (int32_t i = 0; i < count; ++i) {
    Area* area = areas[i];
    if (area->handleBlock != nullptr) area->handleBlock->LoseArea();
    if (blocks[i] != nullptr) {
      // A cut area's own edges face nothing: its pieces do.
      for (uint32_t e = 0; e < area->EdgeCount(); ++e) area->Edges()[e].neighbour = nullptr;
    }
    if (area->pieces != nullptr) FreeAreaPieces(area->pieces);
    area->pieces = blocks[i];
  }
  // An edge outside is taken over once, and only from a record that goes: one that named
  // something else never did face it.
  Array<AreaEdge*> takenOver(kCategoryPlanner);
  int32_t at = 0;
  for (Area* record : made) {
    const uint32_t edges = record->EdgeCount();
    for (uint32_t e = 0; e < edges; ++e, ++at) {
      AreaEdge& edge = record->Edges()[e];
      edge.neighbour = across[at];
      if (across[at] == nullptr || outside[at] == 0) continue;
      const int32_t back = EdgeBetween(*across[at], record->Edges()[(e + 1) % edges].vertex, edge.vertex);
      AreaEdge* backEdge = back >= 0 ? &across[at]->Edges()[back] : nullptr;
      bool taken = backEdge == nullptr || backEdge->neighbour == nullptr || !InRanges(old, backEdge->neighbour);
      for (AreaEdge* known : takenOver) taken = taken || known == backEdge;
      if (taken) {
        edge.neighbour = nullptr;
        continue;
      }
      backEdge->neighbour = record;
      takenOver.Push(backEdge);
    }
  }
  for (Area* outsider : facing) {
    for (uint32_t e = 0; e < outsider->EdgeCount(); ++e) {
      AreaEdge& edge = outsider->Edges()[e];
      if (edge.neighbour == nullptr || !InRanges(old, edge.neighbour)) continue;
      bool kept = false;
      for (Area* record : made) kept = kept || record == edge.neighbour.Get();
      if (!kept) edge.neighbour = nullptr;
    }
  }
  // While the cross-graph is on, the edges' cost words hold its nodes instead.
  if (GetPlannerInstance()->crossGraphSwitch == 0) {
    for (Area* record : made) RecomputeEdgeCosts(record);
  }
}

}  // namespace bfx
