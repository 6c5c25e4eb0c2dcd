#pragma once
// Whether an instance is inside a trigger volume now and was before: the oriented box (after
// a sphere pre-check) or the sphere around the volume's owner, at the owner's previous and
// current placement, turned into a result: 0 outside, 1 still inside, 2 entered, 3 left.
// `current` and `previousPass` are one of the volume's test-enable flags in this pass and
// in the previous one: a volume switched on reports those inside as entering, one switched
// off reports them as leaving.
//
//   zyn::TriggerResult r = zyn::TestTriggerVolume(hero, volume, true, true);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct TriggerVolume;

enum TriggerResult : uint32_t { kTriggerOutside = 0, kTriggerInside = 1, kTriggerEntered = 2, kTriggerLeft = 3 };

/// The game's trigger filter, asked with the volume owner's game record when the instance
/// is inside now or was before; null: no filter.
using TriggerFilter = bool (*)(void* ownerGameRecord);
void SetTriggerFilter(TriggerFilter filter);

/// Without explicit points the instance's probe point is tested (its previous place taken
/// from the frame's teleports when it was teleported).
TriggerResult TestTriggerVolume(Instance& instance, TriggerVolume& volume, bool current, bool previousPass,
                                const Vector3* previousPoint = nullptr, const Vector3* currentPoint = nullptr);

}  // namespace zyn
