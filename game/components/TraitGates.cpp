/*
 * Answers trait questions by asking CharacterHasTrait about one item at a time and stopping at the
 * first entry that decides; the highlight gate falls back on the target's health and the loot
 * queries.
 */
#include "game/components/TraitGates.h"

#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/LootQueries.h"
#include "game/components/Traits.h"

namespace zyn {

ServiceSlot<LootQueries>& LootQueriesSlot() {
  // Declared before the slot, whose constructor takes it as the queries to start with.
  static LeastLootQueries least;
  static ServiceSlot<LootQueries> slot(least);
  return slot;
}

bool HolderHasRequiredTraits(InstanceHandle holder, std::span<const uint16_t> required) {
  // Tested before the handle, so an item without requirements passes even when its holder no
  // longer resolves.
  if (required.empty()) return true;
  const Instance* instance = GetInstance(holder);
  if (instance == nullptr) return false;
  for (uint16_t item : required) {
    if (!CharacterHasTrait(instance, item)) return false;
  }
  return true;
}

float GetTraitScale(const Instance* instance, std::span<const TraitScale> scales) {
  // List order is priority: with scales 0.5 then 0.25 and both traits held, the result is 0.5.
  for (const TraitScale& entry : scales) {
    if (CharacterHasTrait(instance, entry.item)) return entry.scale;
  }
  return 1.0f;
}

bool HighlightTraitGate(const Instance* viewer, const Instance* target, uint32_t requiredItem) {
  if (viewer == nullptr || (viewer->flags & Instance::kPlayerFlag) == 0) return true;
  if (requiredItem == kNoRequiredTrait || CharacterHasTrait(viewer, requiredItem)) return true;
  if (target == nullptr) return false;
  const HealthComponent* health = FindHealthComponent(target);
  // Without a health component, only the corpse flag can make the target down.
  const bool down = (target->flags & Instance::kCorpse) != 0 || (health != nullptr && health->currentHealth <= 0);
  return down && GetLootQueries().HasLootToGive(*target);
}

}  // namespace zyn
