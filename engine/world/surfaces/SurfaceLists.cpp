/*
 * Holds two fixed static arrays with a fill count each. Adders append until full, and getters hand
 * out the array itself, so entries behind a kept pointer change as new ones overwrite them.
 * Nothing here locks.
 */
#include "engine/world/surfaces/SurfaceLists.h"

namespace zyn {

namespace {
SurfacePoint surfacePoints[kMaxSurfacePoints];
uint32_t surfacePointCount = 0;
SurfacePoint surfaceSegments[kMaxSurfaceSegmentEntries];
uint32_t surfaceSegmentCount = 0;

SurfacePoint Weighted(const Vector3& point, float weight) { return {point.x, point.y, point.z, weight}; }
}  // namespace

void ResetSurfaceLists() {
  // Lowering the counts is enough; old entries stay in memory beyond the count until overwritten.
  surfacePointCount = 0;
  surfaceSegmentCount = 0;
}

void AddSurfacePoint(const Vector3& point, float weight) {
  if (surfacePointCount < kMaxSurfacePoints) surfacePoints[surfacePointCount++] = Weighted(point, weight);
}

void AddSurfaceSegment(const Vector3& a, float weightA, const Vector3& b, float weightB) {
  // Both ends must fit, so no half segment is stored: at 298 entries one more segment fits, at 300
  // none.
  if (surfaceSegmentCount + 2 > kMaxSurfaceSegmentEntries) return;
  surfaceSegments[surfaceSegmentCount++] = Weighted(a, weightA);
  surfaceSegments[surfaceSegmentCount++] = Weighted(b, weightB);
}

const SurfacePoint* GetSurfacePoints(uint32_t* count) {
  *count = surfacePointCount;
  return surfacePoints;
}

const SurfacePoint* GetSurfaceSegments(uint32_t* entryCount) {
  *entryCount = surfaceSegmentCount;
  return surfaceSegments;
}

}  // namespace zyn
