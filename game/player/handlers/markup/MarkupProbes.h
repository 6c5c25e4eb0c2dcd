#pragma once
// The geometric questions the traversal states ask about the markup the player holds or heads
// for and the space round it: the walls beside a flat markup, a climbable top beyond a wall
// ahead, the tilt of a grab surface, the frame of a point on a markup segment, and how far up,
// down and out a jump target lies against her reach.
//
//   zyn::Matrix frame;
//   zyn::MarkupProbes::GetSegmentFrame(*player, &frame, *ledge, t, point, false);
//   float up = 0.0f, out = 0.0f;
//   zyn::MarkupProbes::JumpReachBlend(*player, &up, &out, offset, nullptr);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;
class StateControl;
struct LedgeActivityState;
struct Markup;

namespace MarkupProbes {

/// What lies along the flat markup she holds (alias Markup_ProbeAheadFlags): walking it by
/// entry 239's reach (200) the way she faces (only within entry 240's angle, 5 degrees, of
/// it), its end within reach, a corner or a joint (noting a joint past her markup's end as
/// her adjacent markup), and rays ahead and behind from above her attach point, which lower
/// the obstacle distances. Her adjacent markup becomes the walk's stopping markup (her
/// target's without one). 0 without a target.
uint32_t ProbeAheadFlags(StateControl* ctx);

/// A jump's own reaches; each replaces the player's when not negative.
struct JumpReach {
  float up = -1.0f;
  float down = -1.0f;
  float centre = -1.0f;
  float horizontal = -1.0f;
};

/// Flags of the probe ahead along the markup: an obstacle ray hit, the markup's end within
/// reach, a corner of walk kinds 2 or 4, of kinds 3 or 5, and a joint onto another markup.
inline constexpr uint32_t kAheadBlocked = 1, kAheadEnd = 4, kAheadCornerA = 8, kAheadCornerB = 0x10, kAheadJoint = 0x40;

/// Values of the player's traversal result word the side-wall classification sets.
inline constexpr uint32_t kResultSideWalls = 9, kResultVerticalHit = 10;

/// The offset's vertical blend in [-1, 1] (0 at the centre height E, 1 at the reach up, -1 at
/// the reach down) and its horizontal blend in [0, 1] (alias JumpReach_Blend). A reach that
/// coincides with E (nothing to divide by) gives the end value on its side.
void JumpReachBlend(const Player& player, float* vertical, float* distance, const Vector3& offset,
                    const JumpReach* jump);
/// The segment frame at x: row 0 the horizontal of the segment's backward direction (bent
/// half-way onto the next segment where she can pass a corner, unless `noCorner`), row 1
/// up x row 0, row 2 up, row 3 the point (alias Markup::GetSegmentFrame).
void GetSegmentFrame(const Player& player, Matrix* out, const Markup& markup, float x, const Vector3& point,
                     bool noCorner);
/// Walls beside a flat markup at the point: square to her facing either side counts; along it
/// only one side alone counts, and marks that side in `marks` (alias Markup_ProbeSideWalls).
bool ProbeSideWalls(LedgeActivityState& marks, Instance& instance, const Markup& markup, const Vector3& point);
/// ProbeSideWalls, else the vertical probe at the point; sets her traversal result word (9 or
/// 10) (alias Markup_ClassifySideWalls).
bool ClassifySideWalls(LedgeActivityState& marks, Instance& instance, const Markup& markup, const Vector3& point);
/// A vertical ray through the point along her up axis (alias Probe::VerticalAt).
bool VerticalAt(Instance& instance, const Vector3& point);
/// A wall ahead with free space above it and a top flat enough beyond: the top and approach
/// points are stored (alias Ledge_ProbeTopAhead, the predicate of condition 163). Inside her
/// own collision query it casts with the traversal mask. A dynamic top needs its tuning flag
/// or a body all but still, and never counts on an object whose data refuses tops.
bool ProbeTopAhead(StateControl* ctx);
/// A ray across the grab surface in the frame (raised 50 units along its z axis when the first
/// misses); with `store` controller 0 keeps the hit normal's z. True when the first ray hit
/// (alias Ledge_ProbeGrabSurface).
bool ProbeGrabSurface(Instance& instance, const Matrix& frame, float a, float b, float c, bool store);

}  // namespace MarkupProbes
}  // namespace zyn
