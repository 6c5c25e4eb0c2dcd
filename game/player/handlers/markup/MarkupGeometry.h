#pragma once
// Geometry on a markup's polyline that the traversal handlers share: the segment beside a
// position (wrapping round closed loops), segment ends and lengths, the first segment's
// closest point, right and normal, the slope tests of the markup-flag selectors 601-603, and
// the rung index of a ladder. A ledge parameter's integer part is the segment, its fraction
// the position inside it.
//
//   const int32_t next = zyn::MarkupGeometry::GetAdjacentSegment(2, 0.7f, *ledge);  // 3, or 0 / -1 at the end
//   if (zyn::MarkupGeometry::IsFlatEnough(*beam)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;
struct Markup;

namespace MarkupGeometry {

/// The markup-angle limits of the slope tests (degrees): how far a level markup's first
/// segment may pitch, and how far a vertical one's may lean off vertical.
struct AngleLimits {
  float maximumSlope = 20.0f;
  float maximumVerticalDeviation = 20.0f;
};
/// The limits in force (main thread only; tests set their own and put them back).
AngleLimits& GetAngleLimits();

/// The segment after (fraction >= 0.5) or before (below 0.5) segment `segment`: past the last
/// segment 0 on a closed loop and -1 on an open markup; before segment 0 the last segment of a
/// closed loop and -1 on an open one (alias Markup::GetAdjacentSegment).
int32_t GetAdjacentSegment(int32_t segment, float fraction, const Markup& markup);
/// The segment a parameter lies in: its integer part, toward zero.
inline int32_t SegmentOf(float parameter) { return static_cast<int32_t>(parameter); }
/// Segment `segment`'s ends (the nearest segment's past an end); false without segments.
bool SegmentEnds(const Markup& markup, int32_t segment, Vector3* start, Vector3* end);
/// The length of segment `segment`; 0 without segments.
float SegmentLength(const Markup& markup, int32_t segment);
/// The unit horizontal direction (start to end) of segment `segment`; false (zero) when the
/// segment has no horizontal length.
bool SegmentDirectionXY(const Markup& markup, int32_t segment, Vector3* out);

/// The point of the first segment closest to `point`, clamped to its ends.
Vector3 ClosestPointOnFirstSegment(const Markup& markup, const Vector3& point);
/// The lower z of the first and the last point.
float GetLowestEndHeight(const Markup& markup);
/// int(first segment's length / the player's segment spacing) + 1.
int32_t GetSubdivisionCount(const Player& player, const Markup& markup);
/// The higher z of the first and last point, less 32, lies below the instance.
bool IsBelowInstance(const Instance& instance, const Markup& markup);
/// Flag 0x2000000 or 0x8000000 with a first segment pitched within the maximum slope.
bool IsFlatEnough(const Markup& markup);
/// Flag 0x4000000 or 0x8000000 with a first segment within the maximum deviation of vertical.
bool IsVerticalEnough(const Markup& markup);
/// Installs the slope tests as the markup-flag selectors 601-603 and as the player markup
/// tests the markup manager's kind checks ask (A vertical, B level).
void InstallMarkupSlopeTests();

/// (point 1 - point 0) x (0, 0, 1), not normalised.
Vector3 GetFirstSegmentRight(const Markup& markup);
/// The markup manager's normal of segment 0.
Vector3 GetFirstSegmentNormal(const Markup& markup);
/// Flag 0x1000000 and a first segment within 5 degrees of horizontal.
bool IsFirstSegmentLevel(const Markup& markup);

/// The rung of a ladder at height `z`: (point 0's z - (z + reference height)) / spacing + 0.5,
/// truncated toward zero (alias Ladder_RungIndexFromHeight with the instance's z).
int32_t RungIndexAtHeight(const Player& player, const Markup& ladder, float z);

}  // namespace MarkupGeometry
}  // namespace zyn
