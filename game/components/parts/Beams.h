#pragma once
// The beams of a beam object: eight, each with an active byte and a point. A beam whose line
// from its point towards the target is blocked by the world goes out, and its effect (the one
// of the beam's index) stops.
//
//   zyn::UpdateBeams(state.active, *emitter, state.points, targetOffset);

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kBeamCount = 8;
/// The collision filter of the beam casts.
inline constexpr uint32_t kBeamRayFilter = 0x800003;

/// Each active beam casts from its point to (point - target), past the instance; a blocked beam
/// becomes inactive and the instance's effect with the beam's index is stopped.
void UpdateBeams(std::span<uint8_t, kBeamCount> active, Instance& instance,
                 std::span<const Vector3, kBeamCount> points, const Vector3& target);

}  // namespace zyn
