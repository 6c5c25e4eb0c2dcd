/*
 * Rolls a chain of areas out into one horizontal plane by carrying a pair of matching 2D frames
 * from area to area. UnwrapAreas starts with StartFrame, and for each area writes a copy through
 * MapToUnfolded, stores the way back from UnfoldedToArea and moves on with AdvanceFrame. Each
 * frame is built from the one before it, so the areas have to be handled in route order. The
 * caller sizes the copy buffer with UnfoldedBytes and supplies one matrix slot per area.
 */
#include "bfx/planner/corridor/AreaUnfolding.h"

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/mesh/MeshLayout.h"

namespace bfx {
namespace {

constexpr Vec3 kFlatNormal{0.0f, 0.0f, 1.0f};
constexpr Vec3 kFlatFallbackU{1.0f, 0.0f, 0.0f};

// What a copy keeps of its area's words; the rest is the copy's own.
constexpr uint32_t kCopiedShape = kAreaEdgeCountMask | kAreaIslandMask | kAreaLayerMask;
constexpr uint32_t kCopiedSearchWord = kAreaTileMask | kAreaPropertyBit;
constexpr uint32_t kCopyCostWord =
    (kPlainCostFactor << kAreaCostFactorShift) | (kPlainCostFactor << kAreaRaisedCostShift);
// An edge keeps its obstacle bits; the kind and carried bits are cleared, the scratch bits set.
constexpr uint32_t kCopiedEdgeFlags = kEdgeObstacleMask;
constexpr uint32_t kCopyEdgeScratch = 0xFFFFu << kEdgeScratchShift;

// The quarter turn of a horizontal direction about +Z: (0, 0, 1) x d.
Vec3 FlatQuarterTurn(const Vec3& d) { return {-d.y, d.x, 0.0f}; }

// The in-plane axes of a frame whose u runs along `along` in the plane of `normal`.
void SetFrameAreaAxes(UnfoldFrame* frame, const Vec3& normal, const Vec3& along) {
  // Crossing twice with the normal removes any part of `along` that sticks out of the plane, so u,
  // v and normal stay perpendicular and right-handed: normal +Z with `along` +X gives v = +Y and u
  // = +X.
  frame->normal = normal;
  frame->v = Vec3Normalize(Cross(normal, along));
  frame->u = Vec3Normalize(Cross(frame->v, normal));
}

void CopyUnfoldedArea(const Area& area, const UnfoldFrame& frame, const Area* previous, const Area* next, Area* previousCopy,
              Area* nextCopy, Area* copy) {
  // The copy starts without the pointers of the original record, so nothing reached through it
  // belongs to the mesh area.
  copy->handleBlock = nullptr;
  copy->pieces = nullptr;
  copy->halfLinks = nullptr;
  copy->searchParent = nullptr;
  copy->centre = MapToUnfolded(frame, area.centre);
  copy->radius = area.radius;
  copy->searchCost = kUnsetSearchCost;
  copy->areaFlags = area.areaFlags;
  // The edge count has to survive the mask, as the loop below fills that many edges.
  copy->shape = area.shape & kCopiedShape;
  copy->costWord = kCopyCostWord | (area.costWord & (kAreaPlaneVertexMask << kAreaPlaneVertexShift));
  copy->searchWord = area.searchWord & kCopiedSearchWord;
  const AreaEdge* edges = area.Edges();
  AreaEdge* copied = copy->Edges();
  for (uint32_t i = 0; i < area.EdgeCount(); ++i) {
    // An edge to an area off the route gets a null neighbour, which keeps a search on the copies
    // inside the route.
    const Area* across = edges[i].neighbour.Get();
    Area* neighbour = nullptr;
    if (across != nullptr && across == previous) neighbour = previousCopy;
    else if (across != nullptr && across == next) neighbour = nextCopy;
    copied[i].neighbour = neighbour;
    copied[i].vertex = MapToUnfolded(frame, edges[i].vertex);
    copied[i].flags = (edges[i].flags & kCopiedEdgeFlags) | kCopyEdgeScratch;
    copied[i].cost = 0;
  }
}

}  // namespace

UnfoldFrame StartFrame(const Area& area) {
  UnfoldFrame frame{};
  const Vec3 first = area.Edges()[0].vertex;
  frame.origin = first;
  frame.flatOrigin = first;
  SetFrameAreaAxes(&frame, area.GetNormal(), Vec3Normalize(area.Edges()[1].vertex - first));
  // Only the heading is flattened, not the lengths: u = (0.6, 0, 0.8) gives flatU = (1, 0, 0), and
  // a vertex 5 along the edge still lands 5 along flatU.
  frame.flatU = Vec3Normalize({frame.u.x, frame.u.y, 0.0f});
  // A vertical first edge has no heading, so +X stands in for it.
  if (frame.flatU == Vec3{0.0f, 0.0f, 0.0f}) frame.flatU = kFlatFallbackU;
  frame.flatV = FlatQuarterTurn(frame.flatU);
  return frame;
}

UnfoldFrame AdvanceFrame(const UnfoldFrame& frame, const Area& area, int32_t edge, const Area& next) {
  const uint32_t n = area.EdgeCount();
  const Vec3 a = area.Edges()[edge].vertex;
  // The last edge closes the ring: with 4 edges, edge 3 runs from vertex 3 to vertex 0.
  const Vec3 b = area.Edges()[(static_cast<uint32_t>(edge) + 1) % n].vertex;
  UnfoldFrame carried{};
  carried.origin = a;
  SetFrameAreaAxes(&carried, next.GetNormal(), Vec3Normalize(b - a));
  // Both edge ends go through the old frame, so the shared edge falls on the same flat line for
  // both areas and no gap opens between the copies.
  carried.flatOrigin = MapToUnfolded(frame, a);
  carried.flatU = Vec3Normalize(MapToUnfolded(frame, b) - carried.flatOrigin);
  carried.flatV = FlatQuarterTurn(carried.flatU);
  return carried;
}

// Distance off the area's plane is dropped. On a wall with u = (1, 0, 0), v = (0, 0, 1), flatU =
// +X, flatV = +Y and both origins at zero, (2, 0, 3) maps to (2, 3, 0).
Vec3 MapToUnfolded(const UnfoldFrame& frame, const Vec3& point) {
  const Vec3 offset = point - frame.origin;
  return frame.flatOrigin + frame.flatU * Dot(frame.u, offset) + frame.flatV * Dot(frame.v, offset);
}

Matrix4 UnfoldedToArea(const UnfoldFrame& frame) {
  const Matrix4 area = MatrixFromAxes(frame.u, frame.v, frame.normal, frame.origin);
  const Matrix4 flat = MatrixFromAxes(frame.flatU, frame.flatV, kFlatNormal, frame.flatOrigin);
  // The inverse turns a flat point into coordinates along flatU, flatV and +Z, which the second
  // matrix then lays along u, v and the normal.
  return MatrixMultiply(RigidInverse(flat), area);
}

uint32_t UnfoldedBytes(const AreaList& areas) {
  uint32_t bytes = 0;
  // Must add up the same record sizes by which UnwrapAreas advances through the buffer.
  for (const Area* area : areas) bytes += area->RecordBytes();
  return bytes;
}

bool UnwrapAreas(const AreaList& areas, AreaList* out, uint8_t* copies, Matrix4* matrices) {
  // `out` has to be a different list from `areas`, which would be emptied here.
  out->Clear();
  const int32_t count = areas.Count();
  if (count == 0) return false;
  // Every area but the last needs the edge it shares with the next before anything is made.
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (FindEdgeTo(areas[i], areas[i + 1]).IsNone()) return false;
  }
  UnfoldFrame frame = StartFrame(*areas[0]);
  uint8_t* at = copies;
  Area* previousCopy = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    const Area& area = *areas[i];
    Area* copy = reinterpret_cast<Area*>(at);
    at += area.RecordBytes();
    const bool last = i + 1 == count;
    // Records lie back to back, so the next copy's address is known before it is filled and can
    // already be linked.
    Area* nextCopy = last ? nullptr : reinterpret_cast<Area*>(at);
    CopyUnfoldedArea(area, frame, i > 0 ? areas[i - 1] : nullptr, last ? nullptr : areas[i + 1], previousCopy, nextCopy, copy);
    out->Push(copy);
    matrices[i] = UnfoldedToArea(frame);
    // Advances only after the copy and its matrix are made, since both belong to the current
    // area's frame.
    if (!last) frame = AdvanceFrame(frame, area, FindEdgeTo(areas[i], areas[i + 1]).index, *areas[i + 1]);
    previousCopy = copy;
  }
  return true;
}

}  // namespace bfx
