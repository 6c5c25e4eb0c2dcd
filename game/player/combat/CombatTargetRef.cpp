/*
 * Releases and resolves counted weak references: a null handle pointer costs the holder its slot,
 * while a handle that merely fails to resolve keeps it.
 */
#include "game/player/combat/CombatTargetRef.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

void DropCombatTargetRef(CombatTargetRef*& slot) {
  if (slot == nullptr) return;
  if (slot->count > 0) --slot->count;
  slot = nullptr;
}

Instance* ResolveCombatTarget(CombatTargetRef*& slot) {
  if (slot == nullptr) return nullptr;
  if (slot->handle == nullptr) {
    DropCombatTargetRef(slot);
    return nullptr;
  }
  return GetInstance(*slot->handle);
}

}  // namespace zyn
