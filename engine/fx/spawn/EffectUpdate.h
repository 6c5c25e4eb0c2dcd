#pragma once
// The per-frame effect update, once per frame on the main thread before the first emitter
// pass: the effect clocks move on, the request list is drained, and every effect of the
// global list either goes with its lost anchor or runs its update.
//
//   zyn::UpdateEffects(frameScale);

namespace zyn {

/// Runs one effects frame of `frameScale` 30 Hz frames.
void UpdateEffects(float frameScale);

}  // namespace zyn
