#include "game/player/combat/MeleeDamage.h"

namespace zyn {

DamageInfo MakeMeleeDamage(const CombatAttack& attack, const Instance& attacker, bool secondOption,
                           const Vector3& direction) {
  DamageInfo damage;
  damage.amount = static_cast<int32_t>(attack.damage);
  damage.damageType = static_cast<int32_t>(attack.damageKind);
  damage.SetSourceInstance(&attacker);
  damage.SetResponsibleInstance(&attacker);
  damage.flags |= kMeleeDamageMelee;
  if ((attack.optionBits & 1u) != 0) damage.flags |= kMeleeDamageOption;
  if (secondOption) damage.flags |= kMeleeDamageSecondOption;
  if (attack.pushKind == CombatAttack::kExtraValue) {
    damage.flags |= kMeleeDamageExtraValue;
    damage.impactValue = attack.pushStrength;
  }
  damage.direction = direction;
  return damage;
}

}  // namespace zyn
