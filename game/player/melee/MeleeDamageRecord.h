#pragma once
// Where the melee and seize damage records put what they carry: the one mapping of their
// named flags and words onto the engine's damage record.

#include <cstdint>

#include "engine/instance/components/health/DamageInfo.h"

namespace zyn {

namespace melee_damage {
/// Flag bits: the sub-kind word is set (bit 0), the impulse is set (bit 2), the amount is not
/// scaled by health (bit 4), health stops at 1 (bit 5), the hit comes from an attack (bit 6),
/// a melee hit (bit 8).
inline constexpr uint32_t kSubKindSet = DamageInfo::kKeepsResponse;
inline constexpr uint32_t kImpulseSet = DamageInfo::kHitFeedback;
inline constexpr uint32_t kUnscaled = DamageInfo::kRaw;
inline constexpr uint32_t kNonLethal = DamageInfo::kKeepAlive;
inline constexpr uint32_t kFromAttack = DamageInfo::kNoFriendlyRule;
inline constexpr uint32_t kMelee = DamageInfo::kNotCritical;
/// The seize move's kind and sub-kind words. The move damage lands once, as a plain hit: as a
/// continuous kind with its endless history it would take nothing at the hit and then drain the
/// move's amount every second until the victim died.
inline constexpr uint32_t kSeizeKind = DamageInfo::kPlain;
inline constexpr uint32_t kSeizeSubKind = 2;
/// The "history" word a seize move's damage carries.
inline constexpr int32_t kSeizeMoveHistory = -1;
/// The health a damage preview's result starts from (a preview that changes nothing leaves it).
inline constexpr int32_t kPreviewUntouched = 99999;
/// A part index of none.
inline constexpr int32_t kNoPart = -1;
}  // namespace melee_damage

class Instance;

/// True when the damage, previewed on the target's health, leaves it below 1; false without a
/// health component or for an amount of 0 or less.
bool DamagePreviewKills(Instance* target, const DamageInfo& damage);

/// The sub-kind word (the damage record's response word) with its flag.
inline void SetDamageSubKind(DamageInfo& damage, int32_t subKind) {
  damage.flags |= melee_damage::kSubKindSet;
  damage.response = static_cast<uint32_t>(subKind);
}
/// The part index (16-bit, sign-extended) the record carries.
inline void SetDamagePartIndex(DamageInfo& damage, int32_t part) {
  damage.partIndices[0] = static_cast<int16_t>(part);
}
inline int32_t DamagePartIndex(const DamageInfo& damage) { return damage.partIndices[0]; }
/// The second instance reference of a melee hit (the attacker, beside the source).
inline void SetDamageSecondInstance(DamageInfo& damage, const Instance* instance) {
  damage.SetResponsibleInstance(instance);
}
/// Sets or clears flag bits.
inline void SetDamageFlag(DamageInfo& damage, uint32_t bit, bool on) {
  damage.flags = on ? damage.flags | bit : damage.flags & ~bit;
}

}  // namespace zyn
