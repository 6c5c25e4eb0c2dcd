#pragma once
// A segment against a capsule (the points within `radius` of the axis from A to B): where the
// segment first enters it, walking from its start, and the direction of the capsule's surface
// there.
//
//   float along; zyn::Vector3 normal;
//   switch (zyn::SegmentCapsuleTest(&along, &normal, eye, target, feet, head, 25.0f)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// What SegmentCapsuleTest found.
enum SegmentCapsuleResult : int32_t {
  kSegmentMissesCapsule = 0,
  kSegmentCrossesCapsule = 1,   ///< it enters the capsule between its ends
  kSegmentStartsInCapsule = 2,  ///< its start lies in the capsule (on the surface included)
};

/// On a crossing, `distance` is the length along the segment to the entry point and
/// `direction` the unit vector from the nearest axis point to it (the surface's outward
/// normal). Starting inside, `distance` is 0 and `direction` points from the axis to the start
/// (zero on the axis). On a miss both are left untouched.
SegmentCapsuleResult SegmentCapsuleTest(float* distance, Vector3* direction, const Vector3& start, const Vector3& end,
                                        const Vector3& a, const Vector3& b, float radius);

}  // namespace zyn
