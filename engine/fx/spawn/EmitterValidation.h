#pragma once
// The round-robin check of live emitters: each effects frame a share of them is woken and has
// its culled-by-distance mark cleared unless it is still beyond every view, so that every live
// emitter is looked at at least once every 120 frames.
//
//   zyn::ValidateEmitters();   // once per effects frame, before the first pass starts

#include <cstdint>

namespace zyn {

/// Frames over which every live emitter is visited at least once.
inline constexpr int32_t kEmitterValidationFrames = 120;

/// Visits ceil(live / 120) emitters from where the last sweep stopped.
void ValidateEmitters();
/// Forgets where the sweep stopped (the next one starts at the newest emitter).
void ResetEmitterValidation();

}  // namespace zyn
