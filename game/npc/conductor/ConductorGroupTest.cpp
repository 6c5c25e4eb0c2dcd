// Whether an instance stands near the other NPCs of a group: the test behind the vision
// mode's group view.
#include "game/npc/conductor/ConductorGroupTest.h"

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/components/neighbours/NpcGroupNeighbour.h"
#include "game/npc/NpcComponent.h"

namespace {

// The key that names every group.
constexpr int32_t kAnyGroup = 0;

// Passes the vision code's question on to the free function below, so the answering object needs
// no state.
class ConductorGroupNeighbour final : public zyn::NpcGroupNeighbour {
 public:
  bool NpcGroupTest(const zyn::Instance& owner, bool& hasNpc) override { return NpcGroupTestOf(owner, hasNpc); }
};

}  // namespace

// Walks the conductor's individuals and stops at the first match. A key of 0 matches every group,
// so an owner whose own spawn group is 0 is tested against all living NPCs in the list.
bool NpcGroupTest(const zyn::Instance& instance, int32_t groupKey) {
  const BattleConductor& conductor = BattleConductor::Get();
  const float radius = conductor.GetCrowdRadius();
  // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
  if (!(radius > 0.0f)) return false;
  const float radiusSquared = radius * radius;
  for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
    const zyn::Instance* other = conductor.GetIndividualAt(i);
    if (other == nullptr || other == &instance) continue;
    const NpcComponent* npc = GetInstanceNpcComponent(other);
    if (npc == nullptr || npc->dead || (groupKey != kAnyGroup && npc->spawnGroupId != groupKey)) continue;
    // The edge counts as near: with a radius of 5, an NPC offset by (3, 4, 0) has a squared
    // distance of 25 and matches.
    if (zyn::DistanceSquared3(other->position, instance.position) <= radiusSquared) return true;
  }
  return false;
}

// Sets hasNpc on every path, which lets the caller tell "no NPC" from "an NPC with nobody near".
bool NpcGroupTestOf(const zyn::Instance& owner, bool& hasNpc) {
  const NpcComponent* npc = GetInstanceNpcComponent(&owner);
  hasNpc = npc != nullptr;
  return npc != nullptr && NpcGroupTest(owner, npc->spawnGroupId);
}

zyn::NpcGroupNeighbour& ConductorGroupAnswers() {
  static ConductorGroupNeighbour answers;
  return answers;
}

void InstallConductorGroupTest() { zyn::NpcGroupNeighbourSlot().Install(ConductorGroupAnswers()); }
