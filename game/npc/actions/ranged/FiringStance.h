#pragma once
// The firing stances of a ranged attack: one of four offsets around the spot the NPC shoots
// from, from an entry of its kind's stance table, rated with the firing-spot test and drawn by
// the weights of the target's distance band. A stance number is 4 x entry + offset + 1; 0 is
// none.
//
//   const int32_t stance = npc.ChooseFiringStance(kStanceWhileAiming);   // stored and shared
//   if (PickFiringStance(npc, target->position, kStanceWhileAiming) == 0) ...

#include <cstdint>

#include "engine/core/math/Vector.h"

class NpcComponent;

/// Modes of a stance choice: clear it; choose while aiming; choose while waiting to fire
/// (searching up to four times as far, the side offsets only).
inline constexpr int32_t kStanceClear = 0;
inline constexpr int32_t kStanceWhileAiming = 1;
inline constexpr int32_t kStanceWhileWaiting = 2;

/// The stance to shoot at `targetPosition` from (0: none suits): an entry of the alternating
/// group, its offsets' spots rated, and one drawn by the band's weights, adjusted for a
/// suppressed NPC and a target that looks away.
int32_t PickFiringStance(NpcComponent& npc, const zyn::Vector3& targetPosition, int32_t mode);
/// The entry of a stance number above 0.
inline int32_t StanceEntry(int32_t stance) { return (stance - 1) / 4; }
