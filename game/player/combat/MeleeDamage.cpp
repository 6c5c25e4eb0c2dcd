#include "game/player/combat/MeleeDamage.h"

#include <algorithm>

#include "game/player/melee/MeleeAttack.h"

namespace zyn {

namespace melee_damage {
// Attack damage comes from loaded data: held inside what the record's whole amount can carry,
// and none for a value that is not a number.
constexpr float kLargestAmount = 2147483520.0f;

int32_t Amount(float damage) {
  if (!(damage > 0.0f)) return 0;
  return static_cast<int32_t>(std::min(damage, kLargestAmount));
}
}  // namespace melee_damage

DamageInfo MakeMeleeDamage(const MeleeAttack& attack, const Instance& attacker, const Vector3& direction) {
  DamageInfo damage;
  damage.amount = melee_damage::Amount(attack.damage);
  damage.damageType = attack.damageType;
  damage.SetSourceInstance(&attacker);
  damage.SetResponsibleInstance(&attacker);
  damage.flags |= kMeleeDamageMelee;
  if (attack.unscaledHit != 0) damage.flags |= kMeleeDamageOption;
  if (attack.damageFlag6 != 0) damage.flags |= kMeleeDamageSecondOption;
  if (attack.hitModifierKind == MeleeAttack::kSetSubKind) {
    damage.flags |= kMeleeDamageExtraValue;
    damage.impactValue = attack.hitModifier.turn.impulse;
  }
  damage.direction = direction;
  return damage;
}

}  // namespace zyn
