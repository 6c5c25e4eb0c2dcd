// Whether an instance stands near the other NPCs of a group: the test behind the vision
// mode's group view.
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"

namespace {

// The key that names every group.
constexpr int32_t kAnyGroup = 0;

}  // namespace

bool NpcGroupTest(const zyn::Instance& instance, int32_t groupKey) {
  const BattleConductor& conductor = BattleConductor::Get();
  const float radius = conductor.GetCrowdRadius();
  if (!(radius > 0.0f)) return false;
  const float radiusSquared = radius * radius;
  for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
    const zyn::Instance* other = conductor.GetIndividualAt(i);
    if (other == nullptr || other == &instance) continue;
    const NpcComponent* npc = GetInstanceNpcComponent(other);
    if (npc == nullptr || npc->dead || (groupKey != kAnyGroup && npc->spawnGroupId != groupKey)) continue;
    if (zyn::DistanceSquared3(other->position, instance.position) <= radiusSquared) return true;
  }
  return false;
}

bool NpcGroupTestOf(const zyn::Instance& owner, bool& hasNpc) {
  const NpcComponent* npc = GetInstanceNpcComponent(&owner);
  hasNpc = npc != nullptr;
  return npc != nullptr && NpcGroupTest(owner, npc->spawnGroupId);
}
