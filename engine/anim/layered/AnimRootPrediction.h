#pragma once
// Root-motion predictions the traversal code plans with: where a layer's current animation
// carries the root over the next stretch of time, and how far a request row's animation has
// carried it by a given time from its start. Time is in animation units (100 a frame).
//
//   zyn::Vector3 world, local;
//   if (zyn::PredictAnimRootOffset(layer, 30.0f * 100.0f, &world, &local)) ...
//   const zyn::Vector3 t = zyn::RowRootTranslationUpTo(layer.set, row, 12.0f * 100.0f);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class AnimLayer;
struct AnimSetData;

/// The root translation the layer's current animation (channel 0) produces over `time` units
/// from its current time: `local` in the root's frame at that time (x negated while the layer
/// is mirrored), `world` that turned by the instance's rotation. False, both zero, without a
/// channel playing a clip or for a time not above 0.
bool PredictAnimRootOffset(AnimLayer& layer, float time, Vector3* world, Vector3* local);

/// The root translation a row's first animation covers from its start to `time` units (clamped
/// to the animation), mirrored (x negated) for a mirrored row; zero without a clip.
Vector3 RowRootTranslationUpTo(const AnimSetData* set, int32_t row, float time);

}  // namespace zyn
