#pragma once
// The factors by which the walker's path seek raises its steering acceleration above the
// tune's path acceleration: the urgency of a wall or an edge end close ahead, the nearness
// of the goal on the final leg, and the size of the turn toward the target. Each is 1 when
// nothing calls for more.
//
//   const float factor = bfx::MaxFloat(bfx::SeekUrgency(lookAhead, clearance, close),
//                                      bfx::TurnFactor(angle));

namespace bfx {

/// 1 unless `close` (the probe met a wall or passed an edge end): 10 for no look-ahead, else
/// (L - clearance) / L x 9 + 1 within [1, 10].
float SeekUrgency(float lookAhead, float clearance, bool close);
/// (5 U - d) / (5 U) x 2 + 1 within [1, 3]: 3 at the goal, 1 from 5 U on.
float NearGoalFactor(float distance, float unit);
/// 1 up to 10 degrees off, then (angle - 10 degrees) / 50 degrees x 4 + 1 up to 5.
float TurnFactor(float angle);

}  // namespace bfx
