#pragma once
// The positional repulsion pass: repulsors whose r0 circles overlap are pushed apart, each
// side taking a share of the push by its state, masks and weight, and none strays more than
// a quarter of the world scale from where the pass found it. The pass is quadratic in the
// repulsors of a space; it runs only while the navigator's repulsion switch is on.
//
//   bfx::RunRepulsionPass(navigator->GetRepulsors());

#include <cstdint>

#include "bfx/runtime/containers/Array.h"

namespace bfx {

class RepulsorImpl;
struct RepulsorPairState;

/// The shares of a pair's push that a and b take, from their states and masks.
void PairShares(const RepulsorPairState& a, const RepulsorPairState& b, float* shareA, float* shareB);
/// Pairs the repulsors in list order and sweeps the overlapping pairs apart, at most five
/// times and only while the previous sweep found an overlap.
void RunRepulsionPass(const Array<RepulsorImpl*>& repulsors);

}  // namespace bfx
