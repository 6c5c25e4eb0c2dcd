#pragma once
// The angles NPC code measures between a facing and a point: signed yaw about an axis, the
// heading of a forward, vertical angles and range checks, and, from a frame (facing its -Y
// axis, its side the X axis), the facing angle, the facing cosine and the pitch; with the
// ratio of two distances. Degenerate axes and directions give the neutral answer each names.
//
//   const float angle = zyn::FacingAngle(npc.position, frame, target);   // (-pi, pi]

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Signed angle from the instance's forward to `direction`, both projected onto the plane
/// normal to `axis` (null: world up), wrapped into (-pi, pi].
float SignedAngleAbout(const Instance& instance, const Vector3& direction, const Vector3* axis);
/// Heading of the instance's forward; 0 when it points up (z of 0.99 or more).
float HeadingOfForward(const Instance& instance);
/// Whether the line from..to rises or falls less than `degrees`; false for coincident points.
bool VerticalAngleWithin(const Vector3& from, const Vector3& to, float degrees);
/// A range and elevation window.
struct RangeElevation {
  float minRange;
  float maxRange;
  float maxElevationDegrees;
};
bool RangeAndElevationOk(const Vector3& from, const Vector3& to, const RangeElevation& settings);
/// |c - b| / |a|: 0 when c - b is near zero, the largest float when a is.
float DistanceRatio(const Vector3& a, const Vector3& b, const Vector3& c);

/// atan2 of the point's offset along the frame's side and along its facing, wrapped into
/// (-pi, pi]; 0 when either axis has no horizontal part.
float FacingAngle(const Vector3& position, const Matrix& frame, const Vector3& point);
/// The cosine of that angle; 1 when an axis has no horizontal part or the point is the position.
float FacingCosine(const Vector3& position, const Matrix& frame, const Vector3& point);
/// Signed angle between the direction to the point (`towardsPoint`) or the frame's facing
/// and its part across the frame's up axis; 0 when the up axis or that part is degenerate.
float PitchAngle(const Vector3& position, const Matrix& frame, const Vector3& point, bool towardsPoint);
/// Whether the two frames' horizontal facings enclose at most `degrees`; false when either
/// faces straight up or down.
bool IsFacingWithin(const Matrix& a, const Matrix& b, float degrees);

}  // namespace zyn
