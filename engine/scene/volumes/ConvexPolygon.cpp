/*
 * Cuts a convex polygon by a plane into an inner and an outer part, carrying one flag per edge
 * through the cut. The split first sorts the vertices into inner, outer or on the plane, and
 * copies the polygon whole when one strict side is empty. Otherwise it walks the edges once per
 * part, and a builder collects vertices and byte flags, welds the ends and packs the flags into
 * words. The caller owns the vertex and flag storage of both parts.
 */
#include "engine/scene/volumes/ConvexPolygon.h"

#include <cmath>

namespace zyn {

namespace {

constexpr float kPlaneBandRelative = 0.000001f;
constexpr float kPlaneBandLeast = 0.000001f;
/// A crossing this close to an edge's end (in parameter) is that end.
constexpr float kCrossingAtEnd = 0.00001f;
/// A part whose last vertex is this close (squared) to its first drops the last.
constexpr float kWeldDistanceSquared = 0.00001f;
constexpr uint32_t kLeastPolygonVertices = 3;

enum Side : int { kInner = -1, kOnPlane = 0, kOuter = 1 };

/// Collects one part's vertices and edge flags, never past its room.
struct PartBuilder {
  ConvexPolygon* part;
  uint32_t room;
  uint8_t flags[kMaxPortalVertices * 2 + 2];

  void Emit(const Vector4& point, bool flag) {
    if (part->count > 0) {
      const Vector4& last = part->vertices[part->count - 1];
      // Exact comparison is enough here: Crossing returns the end vertex itself when the cut falls
      // next to it, so the repeat has identical coordinates.
      if (last.x == point.x && last.y == point.y && last.z == point.z) {
        flags[part->count - 1] = flag;  // the same point: the later edge leaves it
        return;
      }
    }
    if (part->count >= room || part->count >= sizeof(flags)) return;
    flags[part->count] = flag;
    part->vertices[part->count++] = point;
  }
  void Finish() {
    if (part->count > 1) {
      const Vector4& first = part->vertices[0];
      const Vector4& last = part->vertices[part->count - 1];
      const float dx = last.x - first.x, dy = last.y - first.y, dz = last.z - first.z;
      // The walk is a closed loop, so its last point can land on its first, which Emit cannot
      // notice because it compares neighbours only.
      if (dx * dx + dy * dy + dz * dz < kWeldDistanceSquared) --part->count;
    }
    if (part->count < kLeastPolygonVertices) part->count = 0;
    // Packed last, so flags of dropped vertices are left out; an empty part writes no words.
    PackEdgeFlags(part->edgeFlags, flags, part->count);
  }
};

Vector4 Crossing(const Vector4& x, const Vector4& y, float sx, float sy, float d) {
  // The ends lie on opposite strict sides, so the divisor is not zero. Distances -1 and 3 with d =
  // 0 give t = 0.25, a quarter of the way from x to y.
  const float t = (sx - d) / (sx - sy);
  if (t > 1.0f - kCrossingAtEnd) return y;
  if (t <= kCrossingAtEnd) return x;
  return {x.x + t * (y.x - x.x), x.y + t * (y.y - x.y), x.z + t * (y.z - x.z), x.w + t * (y.w - x.w)};
}

void CopyWhole(const ConvexPolygon& from, ConvexPolygon* to) {
  to->count = from.count;
  for (uint32_t i = 0; i < from.count; ++i) to->vertices[i] = from.vertices[i];
  for (uint32_t w = 0; w < EdgeFlagWords(from.count); ++w) to->edgeFlags[w] = from.edgeFlags[w];
}

/// Walks the edges once for one side: vertices on that side or on the plane are kept, and
/// each edge that crosses from one strict side to the other adds its crossing point.
void BuildPart(const ConvexPolygon& polygon, const Side* sides, const float* distances, float d, Side keepSide,
               bool newEdgeFlag, PartBuilder* builder) {
  const uint32_t n = polygon.count;
  auto kept = [&](uint32_t i) { return sides[i] == kOnPlane || sides[i] == keepSide; };
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t j = (i + 1) % n;
    const bool crosses = sides[i] != kOnPlane && sides[j] != kOnPlane && sides[i] != sides[j];
    const bool edgeFlag = polygon.EdgeFlag(i);
    if (kept(i)) {
      if (kept(j)) {
        builder->Emit(polygon.vertices[i], edgeFlag);
      } else if (crosses) {
        builder->Emit(polygon.vertices[i], edgeFlag);
        // The part leaves its side here, so the edge starting at the crossing runs along the cut.
        // Cutting the square (0,0), (2,0), (2,2), (0,2) at x = 1 gives the inner part (0,0),
        // (1,0), (1,2), (0,2), with the new flag on the edge from (1,0).
        builder->Emit(Crossing(polygon.vertices[i], polygon.vertices[j], distances[i], distances[j], d), newEdgeFlag);
      } else {
        builder->Emit(polygon.vertices[i], newEdgeFlag);  // on the plane, leaving along it
      }
    } else if (crosses) {
      // Coming back in, the crossing starts the remainder of the original edge, which therefore
      // keeps its own flag.
      builder->Emit(Crossing(polygon.vertices[i], polygon.vertices[j], distances[i], distances[j], d), edgeFlag);
    }
  }
  builder->Finish();
}

}  // namespace

void ConvexPolygon::FlagAllEdges() {
  for (uint32_t w = 0; w < EdgeFlagWords(count); ++w) edgeFlags[w] = 0xFFFFFFFFu;
}

void PackEdgeFlags(uint32_t* words, const uint8_t* bytes, uint32_t count) {
  // Clearing first leaves the unused high bits of the last word at 0, and lets the loop below only
  // set bits.
  for (uint32_t w = 0; w < EdgeFlagWords(count); ++w) words[w] = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (bytes[i] != 0) words[i / kEdgeFlagsPerWord] |= 1u << (i % kEdgeFlagsPerWord);
  }
}

void SplitConvexPolygon(const ConvexPolygon& polygon, const Plane& plane, bool newEdgeFlag, ConvexPolygon* inner,
                        ConvexPolygon* outer) {
  inner->count = 0;
  outer->count = 0;
  const uint32_t n = polygon.count;
  if (n == 0) return;
  // The band grows with the plane's distance from the origin: w = 500 gives 0.0005, while w = 0.5
  // falls back to the least band.
  const float eps = std::fmax(std::fabs(plane.w * kPlaneBandRelative), kPlaneBandLeast);
  float distances[kMaxPortalVertices * 2 + 2];
  Side sides[kMaxPortalVertices * 2 + 2];
  const uint32_t walked = n < sizeof(sides) / sizeof(sides[0]) ? n : sizeof(sides) / sizeof(sides[0]);
  bool anyInner = false, anyOuter = false;
  for (uint32_t i = 0; i < walked; ++i) {
    const Vector4& v = polygon.vertices[i];
    distances[i] = plane.nx * v.x + (plane.ny * v.y + plane.nz * v.z);
    sides[i] = distances[i] <= plane.w - eps ? kInner : (distances[i] >= plane.w + eps ? kOuter : kOnPlane);
    anyInner |= sides[i] == kInner;
    anyOuter |= sides[i] == kOuter;
  }
  // Tested before the outer case, so a polygon lying entirely in the band goes to the inner part
  // and the outer one stays empty.
  if (!anyOuter) return CopyWhole(polygon, inner);
  if (!anyInner) return CopyWhole(polygon, outer);
  const ConvexPolygon walkedPolygon{walked, polygon.vertices, polygon.edgeFlags};
  // One extra vertex suffices: a cut through a convex polygon adds at most two crossings and
  // removes at least one vertex from each part.
  PartBuilder innerBuilder{inner, walked + 1, {}};
  BuildPart(walkedPolygon, sides, distances, plane.w, kInner, newEdgeFlag, &innerBuilder);
  PartBuilder outerBuilder{outer, walked + 1, {}};
  BuildPart(walkedPolygon, sides, distances, plane.w, kOuter, newEdgeFlag, &outerBuilder);
}

}  // namespace zyn
