#include "bfx/runtime/geometry/Polygons.h"

#include <algorithm>

namespace bfx {
namespace {

bool Inside(const Plane& plane, const Vec3& p) { return Dot(plane.normal, p) >= plane.w; }

/// Where the edge from `previous` to `current` crosses the plane.
Vec3 Crossing(const Plane& plane, const Vec3& previous, const Vec3& current) {
  const float atCurrent = Dot(plane.normal, current);
  return current - (current - previous) * ((atCurrent - plane.w) / (atCurrent - Dot(plane.normal, previous)));
}

}  // namespace

int32_t ClipPolygonToPlane(const Vec3* points, int32_t count, const Plane& plane, Vec3* out, int32_t capacity) {
  int32_t written = 0;
  const auto emit = [&](const Vec3& p) {
    if (written < capacity) out[written++] = p;
  };
  for (int32_t i = 0; i < count; ++i) {
    const Vec3& previous = points[i == 0 ? count - 1 : i - 1];
    const Vec3& current = points[i];
    const bool previousInside = Inside(plane, previous);
    const bool currentInside = Inside(plane, current);
    if (previousInside != currentInside) emit(Crossing(plane, previous, current));
    if (currentInside) emit(current);
  }
  return written;
}

int32_t ClipPolygonToConvex(const Plane* planes, int32_t planeCount, const Vec3* points, int32_t count, Vec3* out,
                            int32_t capacity) {
  const int32_t limit = std::min(capacity, kMaxClipPoints);
  int32_t kept = std::min(count, limit);
  if (out != points) std::copy(points, points + kept, out);
  Vec3 scratch[kMaxClipPoints];
  for (int32_t i = 0; i < planeCount && kept > 0; ++i) {
    kept = ClipPolygonToPlane(out, kept, planes[i], scratch, limit);
    std::copy(scratch, scratch + kept, out);
  }
  return kept;
}

bool PolygonOverlapsConvex(const Plane* planes, int32_t planeCount, const Vec3* points, int32_t count) {
  for (int32_t i = 0; i < planeCount; ++i) {
    if (std::none_of(points, points + count, [&](const Vec3& p) { return Inside(planes[i], p); })) return false;
  }
  for (int32_t i = count - 1; i >= 0; --i) {
    Vec3 start = points[i];
    Vec3 end = points[i == 0 ? count - 1 : i - 1];
    if (ClipSegmentToConvex(planes, planeCount, &start, &end)) return true;
  }
  Vec3 kept[kMaxClipPoints];
  return ClipPolygonToConvex(planes, planeCount, points, count, kept, kMaxClipPoints) > 0;
}

void OrderConvexPolygon(const Vec3& normal, Vec3* points, int32_t count) {
  for (int32_t k = 0; k + 2 < count; ++k) {
    // The leftmost by angle, not by the sine of the turn from the current next: seen from a
    // corner the others span the corner's angle, which may exceed a right angle, and there a
    // larger turn can have the smaller sine.
    int32_t best = k + 1;
    Vec3 bestDirection = Vec3Normalize(points[best] - points[k]);
    for (int32_t j = k + 2; j < count; ++j) {
      const Vec3 direction = Vec3Normalize(points[j] - points[k]);
      if (Dot(normal, Cross(bestDirection, direction)) > 0.0f) {
        best = j;
        bestDirection = direction;
      }
    }
    std::swap(points[k + 1], points[best]);
  }
}

}  // namespace bfx
