// The attacking state every attack action switches on and off: its kind, the attack target it
// clears at the end and the two variables the animation graph reads.
#include "game/npc/NpcComponent.h"

void NpcComponent::SetAttacking(bool on, int32_t kind, zyn::Instance*) {
  if (rangedAttacking == on) return;
  rangedAttacking = on;
  if (on) {
    rangedAttackKind = kind;
  } else {
    rangedAttackKind = -1;
    SetAttackTarget(nullptr);  // a network client keeps the host's
    firing = false;
    mobileFiring = false;
  }
  SetNpcBoolVariable(instance, "npc_attacking", on);
  SetNpcBoolVariable(instance, "npc_incombat", on);
}
