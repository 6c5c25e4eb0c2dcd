#include "bfx/mover/motions/CorridorProbe.h"

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/geometry/Scalars.h"

namespace bfx {
namespace {

// A crossing this near an edge end, in unit lengths or shares of the edge, passes the end.
constexpr float kEdgeEndUnits = 0.2f;
constexpr float kEdgeEndShare = 0.25f;

float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.y - a.y * b.x; }

float Distance2(const Vec3& a, const Vec3& b) {
  return Vec3Length(Vec3{a.x - b.x, a.y - b.y, 0.0f});
}

// Twice the signed area of the area's polygon in the plane: positive when it winds
// anticlockwise.
float Winding(const Area& area) {
  const uint32_t n = area.EdgeCount();
  float sum = 0.0f;
  for (uint32_t i = 0; i < n; ++i) sum += Cross2(area.Edges()[i].vertex, area.Edges()[(i + 1) % n].vertex);
  return sum;
}

// Where the ray p + t r leaves the convex area: the edge (-1 for none) and its t.
int32_t ExitEdge(const Area& area, const Vec3& p, const Vec3& r, float* exitT) {
  const uint32_t n = area.EdgeCount();
  const float sign = Winding(area) >= 0.0f ? 1.0f : -1.0f;
  int32_t best = -1;
  float bestT = kMaxFloat;
  for (uint32_t i = 0; i < n; ++i) {
    const Vec3& a = area.Edges()[i].vertex;
    const Vec3& b = area.Edges()[(i + 1) % n].vertex;
    // The outward normal of an anticlockwise polygon's edge is the edge turned clockwise.
    const Vec3 outward{(b.y - a.y) * sign, -(b.x - a.x) * sign, 0.0f};
    const float along = outward.x * r.x + outward.y * r.y;
    if (along <= 0.0f) continue;
    const float t = (outward.x * (a.x - p.x) + outward.y * (a.y - p.y)) / along;
    if (t < bestT) {
      bestT = t;
      best = static_cast<int32_t>(i);
    }
  }
  *exitT = bestT;
  return best;
}

}  // namespace

ProbeResult ProbeCorridor(const Path& unfolded, int32_t index, const Vec3& start, const Vec3& ray, float unit) {
  ProbeResult result;
  result.edgeEndDistance = kMaxFloat;
  Vec3 p{start.x, start.y, 0.0f};
  Vec3 r{ray.x, ray.y, 0.0f};
  const float length = Distance2(r, Vec3{});
  result.distance = length;
  bool first = true;
  for (int32_t i = index; i >= 0 && i < unfolded.GetCount(); ++i) {
    const Area& area = *unfolded.GetArea(i);
    float t = 0.0f;
    const int32_t edge = ExitEdge(area, p, r, &t);
    if (edge < 0 || t >= 1.0f) return result;
    if (t < 0.0f) t = 0.0f;
    const Vec3 crossing = p + r * t;
    const uint32_t n = area.EdgeCount();
    const Vec3& a = area.Edges()[edge].vertex;
    const Vec3& b = area.Edges()[(static_cast<uint32_t>(edge) + 1) % n].vertex;
    const Area* across = area.Edges()[edge].neighbour.Get();
    const bool intoNext = i + 1 < unfolded.GetCount() && across != nullptr && across == unfolded.GetArea(i + 1);
    if (!intoNext) {
      result.hit = true;
      result.distance = Distance2(crossing, start);
      return result;
    }
    if (first) {
      const float near = MinFloat(kEdgeEndUnits * unit, Distance2(a, b) * kEdgeEndShare);
      if (MinFloat(Distance2(crossing, a), Distance2(crossing, b)) < near) {
        result.edgeEndDistance = Distance2(crossing, start);
      }
      first = false;
    }
    p = crossing;
    r = r * (1.0f - t);
  }
  return result;
}

}  // namespace bfx
