#pragma once
// The trigger pass's per-frame sets: instances teleported this frame (a set-position with
// recording) with the position they left, and instances whose trigger state must be
// reported again. Both are emptied at the end of every pass.
//
//   zyn::RecordTeleport(hero, hero.position);    // before the set-position moves it
//   zyn::MarkTriggerReevaluation(hero);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Records the instance's previous position for this frame (the first record wins).
void RecordTeleport(const Instance& instance, const Vector3& previousPosition);
/// The position a teleported instance left, or null when it was not teleported.
const Vector3* FindTeleport(uint32_t uniqueId);
/// Adds the instance to the set re-reported this frame.
void MarkTriggerReevaluation(const Instance& instance);
bool IsTriggerReevaluationForced(uint32_t uniqueId);
/// Empties both sets.
void ClearTriggerFrameSets();

}  // namespace zyn
