#pragma once
// The per-frame lists of weighted surface points and segments that gameplay fills for a
// drawable that reads them every frame. The render frame empties them; full lists drop
// what comes after.
//
//   zyn::ResetSurfaceLists();                          // start of the render frame
//   zyn::AddSurfacePoint(hand, 0.5f);
//   zyn::AddSurfaceSegment(from, 1.0f, to, 0.25f);
//   const zyn::SurfacePoint* points = zyn::GetSurfacePoints(&count);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct SurfacePoint {
  float x, y, z, weight;
};

inline constexpr uint32_t kMaxSurfacePoints = 128;
/// Entries of the segment list: two per segment.
inline constexpr uint32_t kMaxSurfaceSegmentEntries = 300;

/// Empties both lists.
void ResetSurfaceLists();
/// Appends a point while fewer than 128 are stored.
void AddSurfacePoint(const Vector3& point, float weight);
/// Appends a segment's two ends while fewer than 300 entries are stored.
void AddSurfaceSegment(const Vector3& a, float weightA, const Vector3& b, float weightB);
/// The lists and their entry counts.
const SurfacePoint* GetSurfacePoints(uint32_t* count);
const SurfacePoint* GetSurfaceSegments(uint32_t* entryCount);

}  // namespace zyn
