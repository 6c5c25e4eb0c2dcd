#pragma once
// The seeded stream the ragdoll, physics-joint, destructible and bendie component arrays draw
// their pool keys from. Constructing those arrays then leaves the shared generator's sequence
// (instance ids, gameplay draws) as it would be without them.
//
//   array.DrawKeysFrom(zyn::PhysicsComponentKeyStream());   // in the array's accessor

#include <cstdint>

#include "engine/core/random/Random.h"

namespace zyn {

/// Starting state of the stream (odd, so the multiplicative generator runs its full period).
inline constexpr uint64_t kPhysicsComponentKeySeed = 0x9E3779B97F4A7C15ull;

/// The stream; it starts from kPhysicsComponentKeySeed and is never reseeded.
Random& PhysicsComponentKeyStream();

}  // namespace zyn
