#include "bfx/planner/corridor/CorridorPortals.h"

#include "bfx/planner/corridor/LinkSteps.h"
#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/AreaListEdits.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

// The ring walk's directions: after the twin edge the walk turns round the edge's start
// vertex, before it round its end vertex.
constexpr int32_t kRoundStartVertex = 1;
constexpr int32_t kRoundEndVertex = 0;

Portal MakePortal(const Vec3& start, const Vec3& end, int32_t kind, HalfLink* halfLink, uint8_t flags) {
  return {start, end, Vec3Normalize(end - start), kind, halfLink, flags, {}, {}};
}

// Bits 0 and 1: whether `previous` lies across the edge after or before edge i of the area.
uint8_t NeighbourFlags(const Area& area, const Area* previous, uint32_t edge) {
  if (previous == nullptr) return 0;
  const uint32_t n = area.EdgeCount();
  uint8_t flags = 0;
  if (area.Edges()[(edge + 1) % n].neighbour.Get() == previous) flags |= kPortalSharesEnd;
  if (area.Edges()[(edge + n - 1) % n].neighbour.Get() == previous) flags |= kPortalSharesStart;
  return flags;
}

Portal EdgePortal(const AreaEdgeRef& edge, const Area* previous) {
  Area* area = edge.area;
  uint8_t flags = NeighbourFlags(*area, previous, static_cast<uint32_t>(edge.index));
  if (VertexIsInterior(area, edge.index, true)) flags |= kPortalEndInterior;
  if (VertexIsInterior(area, edge.index, false)) flags |= kPortalStartInterior;
  return MakePortal(area->Edges()[edge.index].vertex, edge.EndVertex(), kPortalEdge, nullptr, flags);
}

// Portal 0 and each portal after a link start a plane of their own, the portal along +y from
// its start; every other portal turns into the plane of the one before about that one's line.
void UnfoldPortal(int32_t index, const AreaList& path, PortalList* portals) {
  Portal& portal = (*portals)[index];
  if (index == 0 || (*portals)[index - 1].kind == kPortalLink) {
    portal.unfoldedStart = portal.start;
    portal.unfoldedEnd = portal.start + Vec3{0.0f, Vec3Length(portal.end - portal.start), 0.0f};
    return;
  }
  const Portal& previous = (*portals)[index - 1];
  portal.unfoldedStart = ToPortalPlane(portal.start, *path[index], previous);
  portal.unfoldedEnd = ToPortalPlane(portal.end, *path[index], previous);
}

}  // namespace

bool CollectRoundPortalVertex(Area* area, int32_t edge, bool atEnd, AreaList* ring) {
  return CollectVertexRing(area, static_cast<uint32_t>(edge), atEnd ? kRoundEndVertex : kRoundStartVertex, ring);
}

bool VertexIsInterior(Area* area, int32_t edge, bool atEnd) {
  AreaList ring(kCategoryPaths);
  return CollectRoundPortalVertex(area, edge, atEnd, &ring);
}

Vec3 ToPortalPlane(const Vec3& point, const Area& area, const Portal& portal) {
  const Vec3 across = Cross(area.GetNormal(), portal.direction);
  const Vec3 offset = point - portal.start;
  const Vec3 along = Vec3Normalize(portal.unfoldedEnd - portal.unfoldedStart);
  // The plane's quarter turn from `along`, as the normal's turn takes the direction to `across`.
  const Vec3 side{-along.y, along.x, 0.0f};
  return portal.unfoldedStart + along * Dot(offset, portal.direction) + side * Dot(offset, across);
}

bool BuildPortals(const Vec3& start, const Vec3& goal, const AreaList& path, const AreaFilter& filter,
                  PortalList* portals) {
  portals->Clear();
  if (path.Count() <= 1) return true;
  for (int32_t i = 0; i + 1 < path.Count(); ++i) {
    Area* a = path[i];
    Area* b = path[i + 1];
    const AreaEdgeRef edge = FindEdgeTo(a, b);
    HalfLink* link = edge.IsNone() ? BestLinkBetween(a, b, start, filter) : FindShortcutLink(a, b, start, goal, filter);
    if (link != nullptr) {
      portals->Push(MakePortal(link->segment[0], link->segment[1], kPortalLink, link, 0));
    } else if (edge.IsNone()) {
      portals->Clear();
      return false;
    } else {
      portals->Push(EdgePortal(edge, i > 0 ? path[i - 1] : nullptr));
    }
  }
  portals->Push(MakePortal(goal, goal, kPortalGoal, nullptr, 0));
  for (int32_t i = 0; i < portals->Count(); ++i) UnfoldPortal(i, path, portals);
  return true;
}

}  // namespace bfx
