/*
 * Walks a straight motion over connected areas, bending it at each shared edge so that it stays on
 * the surface. TraceAlongSurface snaps the start onto the first area, then repeatedly asks
 * TraceInArea where the motion leaves the current one. It crosses to the neighbour with what
 * remains of the motion, turned by RotateAcrossEdge, until the motion is used up or the edge
 * cannot be crossed. Areas are taken as convex and counter-clockwise about their normals.
 */
#include "bfx/planner/geometry/SurfaceTrace.h"

#include <initializer_list>

#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

/// How far behind the start, as a share of the unit length, an exit still counts.
constexpr float kBehindStartShare = 0.01f;
/// How much nearer than the current edge's nearest point a slide edge's may lie.
constexpr float kSlideSlack = 1.0e-6f;

bool IsZero(const Vec3& v) { return Vec3Length(v) < kEpsilon; }

Vec3 EdgeDirection(const Area& area, uint32_t edge) {
  const AreaEdge* edges = area.Edges();
  return edges[(edge + 1) % area.EdgeCount()].vertex - edges[edge].vertex;
}

Vec3 NearestOnEdge(const Area& area, uint32_t edge, const Vec3& point) {
  const AreaEdge* edges = area.Edges();
  return ClosestPointOnSegment(edges[edge].vertex, edges[(edge + 1) % area.EdgeCount()].vertex, point);
}

// The nearest point of the area's boundary and its edge (the first of equals); the edge
// stays none for an area without edges.
void ClosestEdgePoint(Area* area, const Vec3& point, Vec3* out, AreaEdgeRef* edge) {
  float best = kMaxFloat;
  for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
    const Vec3 nearest = NearestOnEdge(*area, i, point);
    const Vec3 offset = nearest - point;
    const float d2 = Dot(offset, offset);
    // The strict comparison keeps the lower index when two edges share the nearest corner, which
    // is the tie ChooseSlideEdge later reconsiders.
    if (d2 < best) {
      best = d2;
      *out = nearest;
      *edge = {area, static_cast<int32_t>(i)};
    }
  }
}

// Where a motion that does not leave through the chosen edge would slide: the next edge, or
// else the previous one, when the motion leaves it more steeply and it lies as near.
void ChooseSlideEdge(const Vec3& point, const Vec3& motion, const Vec3& normal, const Vec3& out, AreaEdgeRef* edge) {
  const Area& area = *edge->area;
  const auto index = static_cast<uint32_t>(edge->index);
  const Vec3 inward = Cross(normal, EdgeDirection(area, index));
  // A negative product means the motion already goes out through this edge, so the choice stands.
  if (Dot(motion, inward) < 0.0f) return;
  // Both inward vectors are made unit length so that edges of different lengths compare fairly. At
  // corner (0,0) of a unit square, motion (-1,0.1) scores 0.1 on the bottom edge and -1 on the
  // left edge, so the left edge is taken.
  const float g = Dot(motion, Vec3Normalize(inward));
  const float reach = Vec3Length(out - point) + kSlideSlack;
  const uint32_t n = area.EdgeCount();
  for (const uint32_t other : {(index + 1) % n, (index + n - 1) % n}) {
    const Vec3 otherInward = Vec3Normalize(Cross(normal, EdgeDirection(area, other)));
    if (Dot(motion, otherInward) < g && Vec3Length(NearestOnEdge(area, other, point) - point) <= reach) {
      edge->index = static_cast<int32_t>(other);
      return;
    }
  }
}

bool Contains(const Array<Area*>& areas, const Area* area) {
  for (const Area* entered : areas) {
    if (entered == area) return true;
  }
  return false;
}

}  // namespace

// Splits the vector into a part along the edge and a part across it, and lays the latter into the
// new plane. The edge must be a unit vector; a part along the old normal is dropped. With edge
// (1,0,0), old normal (0,0,1) and new normal (0,-1,0), vector (3,4,0) becomes (3,0,4), its length
// still 5.
Vec3 RotateAcrossEdge(const Vec3& vector, const Vec3& edge, const Vec3& oldNormal, const Vec3& newNormal) {
  return edge * Dot(vector, edge) + Cross(edge, newNormal) * Dot(vector, Cross(edge, oldNormal));
}

// Returns true with the exit point and edge when the motion leaves the area, or false with the end
// point and no edge when it stops within. Start and displacement are first flattened into the
// area's plane, so the caller need not do so.
bool TraceInArea(const Vec3& start, const Vec3& displacement, Area* area, const Vec3& normal, Vec3* out,
                 AreaEdgeRef* edge) {
  const Vec3 p0 = start - normal * Dot(start - area->centre, normal);
  const Vec3 motion = displacement - normal * Dot(displacement, normal);
  const Vec3 left = Cross(normal, motion);
  *edge = {};
  if (IsZero(motion) || IsZero(left)) {
    *out = p0;
    return false;
  }
  const float u = Dot(left, p0);
  const uint32_t n = area->EdgeCount();
  const AreaEdge* edges = area->Edges();
  const float earliest = -kBehindStartShare * GetWorldScale();
  // A vertex is right of the motion's line when its value along `left` is below u; one exactly on
  // the line counts as left.
  const bool firstRight = n > 0 && u > Dot(left, edges[0].vertex);
  bool right = firstRight;
  bool found = false;
  float best = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const Vec3& first = edges[i].vertex;
    const Vec3& second = edges[(i + 1) % n].vertex;
    // The closing edge reuses the first vertex's answer, so both edges meeting at a vertex agree
    // about its side.
    const bool nextRight = i + 1 == n ? firstRight : u > Dot(left, second);
    // On a counter-clockwise loop the line goes out where the vertices change from right to left;
    // the opposite change is where it comes in.
    if (right && !nextRight) {
      const Vec3 inward = Cross(normal, second - first);
      const float g = Dot(inward, motion);
      if (g < -kEpsilon) {
        // t is the fraction of the motion used up at the edge: from (0.5,0.5) with motion (2,0),
        // the edge x = 1 gives t 0.25 and the exit (1,0.5).
        const float t = Dot(inward, first - p0) / g;
        if (t > earliest && (!found || t < best)) {
          found = true;
          best = t;
          *out = p0 + motion * t;
          *edge = {area, static_cast<int32_t>(i)};
        }
      }
    }
    right = nextRight;
  }
  if (found) {
    // Beyond 1 the edge lies farther than the motion reaches, so the motion ends inside the area.
    if (best <= 1.0f) return true;
    *out = p0 + motion;
    *edge = {};
    return false;
  }
  *out = p0;
  // No exit ahead means the line misses the area or has already passed it. The nearest boundary
  // point then serves as the exit, and the caller treats it like any other crossing.
  ClosestEdgePoint(area, start, out, edge);
  if (edge->IsNone()) return false;
  ChooseSlideEdge(start, motion, normal, *out, edge);
  return true;
}

void TraceAlongSurface(Area* area, const Vec3& point, const Vec3& direction, float distance, const AreaFilter& filter,
                       SurfaceTraceResult* result, PathSegmentList* steps) {
  Vec3 start;
  ClosestPointOnArea(&start, *area, point, nullptr);
  Vec3 normal = area->GetNormal();
  // The flattened direction is scaled back to the full distance, so a direction tilted out of the
  // plane does not shorten the trace.
  Vec3 motion = Vec3Normalize(direction - normal * Dot(direction, normal)) * distance;
  result->distance = 0.0f;
  // A trace enters each area once: a walk round a vertex whose steps each leave at their
  // start would otherwise circle for ever without shortening its motion.
  Array<Area*> entered(kCategoryPlanner);
  entered.Push(area);
  for (Area* current = area;;) {
    Vec3 end;
    AreaEdgeRef edge;
    const bool leaves = TraceInArea(start, motion, current, normal, &end, &edge);
    // Recorded before the exit test, so the last stretch is among the steps too.
    if (steps != nullptr) steps->Push({kSegmentWalk, start, end, current, nullptr});
    if (!leaves) {
      result->point = end;
      result->area = current;
      result->hit = 0;
      result->edge = -1;
      result->distance += Vec3Length(motion);
      return;
    }
    const float travelled = Vec3Length(end - start);
    result->distance += travelled;
    Area* next = current->Edges()[edge.index].neighbour;
    // A missing neighbour, one the filter rejects and one already entered all end the trace as a
    // hit on this edge, reported by its index in the current area.
    if (next == nullptr || !IsPassable(*next, filter) || Contains(entered, next)) {
      result->point = end;
      result->area = current;
      result->hit = 1;
      result->edge = edge.index;
      return;
    }
    const Vec3 crossed = Vec3Normalize(EdgeDirection(*current, static_cast<uint32_t>(edge.index)));
    const Vec3 nextNormal = next->GetNormal();
    const float length = Vec3Length(motion);
    // Only the unused share carries over: a motion of length 10 after 4 travelled is scaled by
    // 0.6. If nothing is left, the zero motion makes the next turn end in the neighbour without a
    // hit. The comparison also keeps a zero length out of the division.
    motion = length > travelled ? RotateAcrossEdge(motion * ((length - travelled) / length), crossed, normal, nextNormal)
                                : Vec3{0.0f, 0.0f, 0.0f};
    start = end;
    // The old normal is replaced only now, because the rotation above still needed it.
    normal = nextNormal;
    current = next;
    entered.Push(current);
  }
}

}  // namespace bfx
