// The shield watch: an NPC that carries a shield (the item in its second slot, or a piece
// linked below it, with health left) notices when the shield has been destroyed.

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/threat/NpcPlanning.h"

namespace {

constexpr uint32_t kShieldSlot = 1;
constexpr const char* kShieldReplanReason = "Shield Destroyed";

bool HasHealthLeft(const zyn::Instance* instance) {
  const zyn::HealthComponent* health = zyn::FindHealthComponent(instance);
  return health != nullptr && health->currentHealth > 0;
}

// A shield with children is alive while one of them has health left; else by its own health.
bool ShieldAlive(zyn::Instance& shield) {
  const zyn::HierarchyComponent* links = zyn::HierarchyComponent::Of(&shield);
  if (links != nullptr && links->firstChild != nullptr) {
    for (zyn::Instance* child = links->firstChild; child != nullptr; child = zyn::HierarchyNextSiblingOf(child))
      if (HasHealthLeft(child)) return true;
    return false;
  }
  return HasHealthLeft(&shield);
}

}  // namespace

void NpcComponent::UpdateShield(bool lookForShield) {
  if (lookForShield && !shieldPresent) {
    zyn::Instance* shield = GetItemInstance(kShieldSlot);
    if (shield != nullptr && shield->parent != nullptr) shield = shield->parent;
    if (shield != nullptr && ShieldAlive(*shield)) shieldPresent = true;
  }
  if (shieldPresent && instance != nullptr && zyn::VariableRef(instance->handle, "shield_destroyed").GetBool()) {
    shieldBroken = true;
    shieldPresent = false;
    shieldDestroyed = true;
    GetNpcPlanning().RequestReplan(*this, false, kShieldReplanReason);
  }
}
