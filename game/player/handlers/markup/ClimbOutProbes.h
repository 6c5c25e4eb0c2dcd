#pragma once
// Whether she can climb out over the ledge she hangs from: a ray across the top in the ledge's
// frame, a longer one, and the ground beyond (0 nothing to climb onto, 1 a top to stand on, 2
// blocked or no ground); near a corner both sides of the joint are tried. Beside them the
// markup points a fixed distance along a segment, the markup query at a parameter, and the
// look-ahead of entry 87 (walls, headroom, then a target ahead).
//
//   zyn::Matrix frame;
//   zyn::MarkupProbes::GetSegmentFrame(*player, &frame, *ledge, x, point, false);
//   if (zyn::Ledge::CornerClimbOutProbe(ctx, frame, *ledge, x) == 1) ... // climb out

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateControl;
struct LedgeContext;
struct Markup;

namespace MarkupGeometry {

/// The point d along the segment from S0 (from S1 back toward S0 with `fromEnd`), V = S1 - S0;
/// the point's parameter i + |point - S0| / |V| (i and S0 for a segment without length) (alias
/// Markup::OffsetAlongSegment).
float OffsetAlongSegment(const Vector3& v, const Vector3& s0, const Vector3& s1, Vector3* point, int32_t segment,
                         float distance, bool fromEnd);
/// OffsetAlongSegment on segment i of the markup, the distance kept 0.1 short of a shorter
/// segment's length (alias Markup::PointAtDistanceOnSegment).
float PointAtDistanceOnSegment(const Markup& markup, int32_t segment, Vector3* point, bool fromEnd, float distance);

}  // namespace MarkupGeometry

/// The markup query at parameter x: the markup, x and the segment point there (alias
/// MarkupQuery::FromParameter).
void MarkupQueryFromParameter(LedgeContext* query, Markup* markup, float x);

namespace Ledge {

/// Results of the climb-out probes.
inline constexpr int32_t kClimbOutNone = 0, kClimbOutClear = 1, kClimbOutBlocked = 2;

/// x lies within 0.05 of a whole number.
bool IsNearWholeNumber(float x);
/// The probe segment in her ledge frame: from (0, y, H) to (0, -x, H + x sin A), H and A (degrees)
/// her tuning words 2172 and 2166 (alias Ledge_BuildProbeSegment).
void BuildProbeSegment(const Instance& instance, Vector3* start, Vector3* end, float x, float y);
/// The ground below the point (a ray from tuning word 2172 above it to 60 below): the distance
/// of its hit above the point (-60 for none); true when it lies in (-60, 225) (alias
/// Ledge_GroundProbeInRange).
bool GroundProbeInRange(const StateControl* ctx, const Vector3& point, float* distance);
/// The climb-out over the ledge of the frame: 0 when the short ray finds no top, 2 when the long
/// one is blocked or no ground lies beyond, else 1.
int32_t ClimbOutProbe(const Matrix& frame, const StateControl* ctx);
/// ClimbOutProbe, except at a corner she can pass: both sides of the joint are probed 43 units
/// out, and a disagreement goes to the side her traversal direction (entry 172) moves to.
int32_t CornerClimbOutProbe(const StateControl* ctx, const Matrix& frame, const Markup& markup, float x);
/// The two points 43 units either side of the joint nearest x (toward adjacent segment c) and
/// their parameters.
void CornerProbeParameters(const Markup& markup, float* pa, float* pb, Vector3* a, Vector3* b, float x, int32_t c);
/// Whether a move of the traversal direction (450-454) runs toward the segment's end: never for
/// 452, for 454 when she faces along the segment, always for the others.
bool MovesTowardSegmentEnd(int32_t direction, const StateControl* ctx, const Markup& markup, float x);

}  // namespace Ledge

/// Entry 87 Enter: her wall-probe mark after the two wall probes (their 1 or -1), a headroom ray
/// above her attach point (1 when blocked) and the search for a target of entry 220's kind (89
/// without one): 0 nothing usable (or no headroom above a ledge found), 2 a target, which
/// becomes her candidate keeping the candidate's target kind (alias Traverse_ProbeAhead).
void Traverse_ProbeAhead(StateControl* ctx);

}  // namespace zyn
