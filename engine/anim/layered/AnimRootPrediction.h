#pragma once
// The root-motion prediction the traversal code plans with: how far a request row's animation
// has carried the root by a given time from its start. Time is in animation units (100 a frame).
//
//   const zyn::Vector3 t = zyn::RowRootTranslationUpTo(layer.set, row, 12.0f * 100.0f);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct AnimSetData;

/// The root translation a row's first animation covers from its start to `time` units (clamped
/// to the animation), mirrored (x negated) for a mirrored row; zero without a clip.
Vector3 RowRootTranslationUpTo(const AnimSetData* set, int32_t row, float time);

}  // namespace zyn
