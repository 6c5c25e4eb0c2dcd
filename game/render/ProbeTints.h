#pragma once
// The game render's entries of the light probes' tint table: each probe group names one of
// the three entries, which scales the colour its description carries. The game's set-up
// makes all three white, so a group's colour reaches its samples as the data gives it.
//
//   zyn::SetNeutralProbeTints();   // as the render front is made

#include "engine/core/math/Vector.h"

namespace zyn {

/// The tint every entry takes at set-up.
inline constexpr Vector4 kNeutralProbeTint = {1.0f, 1.0f, 1.0f, 0.0f};

/// Fills the three entries of the probe tint table with kNeutralProbeTint.
void SetNeutralProbeTints();

}  // namespace zyn
