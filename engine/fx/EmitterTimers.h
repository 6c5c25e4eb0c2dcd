#pragma once
// The per-emitter timers the emitter update runs: the emitter's life and loop cycles, its
// fade-in and fade-out, the per-view cue rows, the emission state set at (re)start, and the
// distances to the pass views.
//
//   zyn::StepEmitterLife(e, d, dt);
//   zyn::StepEmitterFade(e, d, dt, scales);       // scales[1] is the intensity
//   zyn::StepEmitterCueRows(e, d, dt, views, viewCount);

#include <cstdint>

#include "engine/fx/FXView.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

/// Advances the age; a looping definition starts a new cycle at the end of the life, any
/// other ends the life there.
void StepEmitterLife(EmitterInstance& emitter, const EmitterDefinition& definition, float dt);
/// Looping definitions fade: in by track 0 over parameter 6, out by track 1 over parameter 7
/// (scaling `scales[1]`, the intensity), finished once the fade-out is over.
void StepEmitterFade(EmitterInstance& emitter, const EmitterDefinition& definition, float dt, float scales[3]);
/// One cue row per view (at most EmitterInstance::kMostViews), moved by the view's cue and
/// the emitter's distance to the view.
void StepEmitterCueRows(EmitterInstance& emitter, const EmitterDefinition& definition, float dt, const FXView* views,
                        int count);
/// The emission state of a (re)started emitter: keep-last and parked flags, attach blend,
/// event-list count; `hasSpawnRecord` stands for the spawn record, `a` and `b` its values.
void ResetEmissionState(EmitterInstance& emitter, const EmitterDefinition& definition, bool hasSpawnRecord, int32_t a,
                        int32_t b);
/// The distance from the emitter (or, asleep, its owner when it resolves) to each view's eye.
void MeasureViewDistances(EmitterInstance& emitter, const FXView* views, int count);

}  // namespace zyn
