// Whether an NPC's memory still places an instance about where it stands: the squads' test of
// whether a member perceives their target.
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"

namespace {

constexpr float kNearbySquared = 1000.0f * 1000.0f;

}  // namespace

bool NpcComponent::SensesInstanceNearby(const zyn::Instance& other) {
  senses.ExpireEntries();
  for (uint32_t i = 0; i < senses.EntryCount(); ++i) {
    const SenSys::SenseMemoryEntry& entry = senses.EntryAt(i);
    if (zyn::GetInstance(entry.instance) == &other &&
        zyn::DistanceSquared3(entry.position, other.position) < kNearbySquared)
      return true;
  }
  return false;
}
