#pragma once
// How the stick turns into a pull on a held object: the stick's signed angle from her facing
// falls into a band (push, pull, or a turn toward one side), and the band gives the force
// along the object's pull direction, turned part way round for the turn bands.
//
//   const zyn::HeldPullLimits l = {p, -p, t, -t};
//   const int32_t band = zyn::HeldPull_ClassifyAmount(x, l);
//   const zyn::Vector3 f = zyn::HeldPull_ForceVector(player, x, scale, band, d, l);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Player;

/// The band limits in degrees: the push/pull limit on each side (ps, ns) and the turn limit on
/// each side (pf, nf).
struct HeldPullLimits {
  float positiveStart, negativeStart, positiveFull, negativeFull;
};

/// The bands: 0 below the push/pull limit, 1 beyond the turn limit, 2 between them on the
/// negative side, 3 between them on the positive side.
inline constexpr int32_t kHeldPullNear = 0, kHeldPullFar = 1, kHeldPullTurnNegative = 2, kHeldPullTurnPositive = 3;

int32_t HeldPull_ClassifyAmount(float x, const HeldPullLimits& limits);
/// The force of a band along the direction d (minus her horizontal facing when d is nearly
/// vertical), by her movement goal's magnitude and the scale; the turn bands turn it about
/// up by the fraction of the way from the push/pull limit to the turn limit.
Vector3 HeldPull_ForceVector(const Player& player, float x, float scale, int32_t band, Vector3 d,
                             const HeldPullLimits& limits);

}  // namespace zyn
