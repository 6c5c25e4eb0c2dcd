#pragma once
// The damage record of a melee attack's hit, shared by the hit reaction of the attacker's
// attack volume and the combat object's application of a hit.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/components/health/DamageInfo.h"

namespace zyn {

class Instance;
struct MeleeAttack;

/// Bits of a melee damage record's flags.
inline constexpr uint32_t kMeleeDamageExtraValue = 1u << 0;
inline constexpr uint32_t kMeleeDamageOption = 1u << 4;
inline constexpr uint32_t kMeleeDamageSecondOption = 1u << 6;
inline constexpr uint32_t kMeleeDamageMelee = 1u << 8;

/// The record: the attack's amount and kind, the attacker as source, the melee flag, flag bit 4
/// from the attack's unscaled byte, flag bit 6 from its flag-6 byte, and the first hit-modifier
/// word (the push strength) as the extra value of an attack of hit-modifier kind 2; the
/// direction as given.
DamageInfo MakeMeleeDamage(const MeleeAttack& attack, const Instance& attacker, const Vector3& direction);

}  // namespace zyn
