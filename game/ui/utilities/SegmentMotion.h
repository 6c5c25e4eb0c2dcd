#pragma once
// Where an instance's segments are and how fast they move: the root's position and a
// segment's velocity and angular velocity from its current and previous-frame matrices.
//
//   zyn::Vector3 hand;
//   zyn::GetSegmentVelocity(&hand, *npc, kHandSegment, kNoOtherSegment, frameSeconds);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// No second segment to average with.
inline constexpr int32_t kNoOtherSegment = -1;

/// The translation of the root segment's matrix; false (and zero) without matrices.
bool GetInstanceRootPosition(Vector3* out, const Instance& instance);
/// (current minus previous-frame translation of the segment) / frame time, or with another
/// segment (not negative and different) the average of both segments' velocities. Zero
/// without matrices, for a segment outside them, without a previous frame or without time.
void GetSegmentVelocity(Vector3* out, const Instance& instance, int32_t segment, int32_t otherSegment,
                        float frameSeconds);
/// The segment's angular velocity (radians a second about the vector's axis): with the same
/// segment twice, the rotation from its previous to its current orientation over the frame
/// time; with another segment, (r x dr) / r.r of r the half-vector between the two averaged
/// over both frames and dr its change a second. Zero for a negative other segment, without
/// matrices, a previous frame or time.
void GetSegmentAngularVelocity(Vector3* out, const Instance& instance, int32_t segment, int32_t otherSegment,
                               float frameSeconds);

}  // namespace zyn
