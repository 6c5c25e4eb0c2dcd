#pragma once
// The effects of a mover's attach points: each point with an effect id plays it as an FX
// instance on a carrier instance born at the point and reused while it lives.
//
//   zyn::StartAttachPointEffects(*mover);                    // every point with an effect
//   zyn::StartAttachPointEffect(&point, impactId, 0, 0);     // one point, another effect

#include <cstdint>

namespace zyn {

struct Mover;
struct MoverAttachPoint;

/// Sets each point's radius to its farthest sub-point (whole units), then starts the effect
/// of every point that carries one.
void StartAttachPointEffects(Mover& mover);
/// Plays the effect on the point's carrier (born when it has none alive); nothing without a
/// point, an id or the point's mover.
void StartAttachPointEffect(MoverAttachPoint* point, int32_t effectId, int32_t valueA, int32_t valueB);

}  // namespace zyn
