#pragma once
// Where an instance's segments are and how fast they move: the root's position and a
// segment's velocity from its current and previous-frame matrices.
//
//   zyn::Vector3 hand;
//   zyn::GetSegmentVelocity(&hand, *npc, kHandSegment, kNoSegment, frameSeconds);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

inline constexpr int32_t kNoSegment = -1;

/// The translation of the root segment's matrix; false (and zero) without matrices.
bool GetInstanceRootPosition(Vector3* out, const Instance& instance);
/// (current minus previous-frame translation of the segment) / frame time, or with another
/// segment (not negative and different) the average of both segments' velocities. Zero
/// without matrices, for a segment outside them, without a previous frame or without time.
void GetSegmentVelocity(Vector3* out, const Instance& instance, int32_t segment, int32_t otherSegment,
                        float frameSeconds);

}  // namespace zyn
