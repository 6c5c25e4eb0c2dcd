#pragma once
// The launch of a jump under gravity: from a proposed launch velocity, the offset to the
// landing point and the gravity (all per 30 Hz tick), the flight time and the velocity that
// land the body there. The vertical speed decides the time; the horizontal speed is then
// whatever covers the offset in that time.
//
//   zyn::Vector3 velocity;
//   float ticks = 0.0f;
//   if (zyn::SolveBallisticLaunch(&velocity, &ticks, proposed, target - start, -1.2f, false, 10.0f)) ...

#include "engine/core/math/Vector.h"

namespace zyn {

/// Solves the jump; true when a positive, finite flight time exists, and only then are `out`
/// (velocity per tick) and `outTime` (ticks) written.
///  - `launch`: the proposed velocity; its z is the vertical launch speed.
///  - `delta`: landing point minus start.
///  - `gravity`: the vertical acceleration per tick squared; it must pull down (below 0).
///  - `highJump`: a landing too high for the proposed vertical speed is still reached, with
///    the least vertical speed that gets there (its flight ends at the top of the arc);
///    without it such a landing has no launch.
///  - `minTime`: the least flight time; a shorter flight is slowed to it by a higher arc.
/// The flight lands on the way down (the later of the two crossings of the landing height).
bool SolveBallisticLaunch(Vector3* out, float* outTime, const Vector3& launch, const Vector3& delta, float gravity,
                          bool highJump, float minTime);

}  // namespace zyn
