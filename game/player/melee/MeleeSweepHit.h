#pragma once
// The damage of one melee hit: the record the attack builds for its victim (amount by
// difficulty, hit position on the victim's hit collision group, direction, flags and mode, the
// attack's hit modifier), delivered to the victim's health. The sweep and the finishers use it.
//
//   zyn::ApplyMeleeAttackHit(control, attacker, victim, attack);

#include <cstdint>

namespace zyn {

class Instance;
class StateControl;
struct MeleeAttack;

/// The attack's non-lethal byte; false when the attack is lethal at exactly 1 health and the
/// victim has that.
bool IsMeleeHitNonLethal(Instance* victim, const MeleeAttack* attack);
/// Builds the hit's damage record and hands it to the victim's health component; marks the
/// control's hit delivered and lets an NPC attacker note the victim. Nothing without attack,
/// attacker or victim.
void ApplyMeleeAttackHit(StateControl* control, Instance* attacker, Instance* victim, const MeleeAttack* attack);
/// Melee hits handed to a victim's health since the start, by a sweep or by the touch of her
/// weapon (the main job's count).
uint64_t& MeleeHitsDelivered();

}  // namespace zyn
