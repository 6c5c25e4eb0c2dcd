// What an NPC focuses on: its squad's or its own target, the nearest hostile its senses hold,
// what panics it, or, badly hurt, whoever hurt it last.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcFocusSources.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSweeps.h"
#include "game/npc/squads/NpcSquads.h"

namespace {

// A candidate reached over a path cheaper than this qualifies as a focus.
constexpr float kFocusPathCost = 40000.0f;

bool Within(const zyn::Instance& from, const zyn::Instance& to, float range) {
  return zyn::DistanceSquared3(from.position, to.position) <= range * range;
}

}  // namespace

// The fallback is built before the slot that refers to it, and as a function-local static it also
// outlives the slot.
zyn::ServiceSlot<NpcFocusSources>& NpcFocusSourcesSlot() {
  static LeastNpcFocusSources least;
  static zyn::ServiceSlot<NpcFocusSources> slot(least);
  return slot;
}

// Reads npcData and instance unchecked, so GetFocus tests both before calling. A squad's target
// replaces the NPC's own, even when the squad has none.
zyn::Instance* NpcComponent::FocusOnTarget(bool allowSenses) {
  zyn::Instance* squad = GetSquadInstance();
  zyn::Instance* candidate = squad != nullptr ? GetNpcSquads().Target(*squad) : GetTarget();
  if (candidate == nullptr) return nullptr;
  NpcFocusSources& sources = GetNpcFocusSources();
  // A shared squad target in range needs no sight test and is accepted even when senses are
  // disallowed.
  if (squad != nullptr && sources.SquadSharesTarget(*squad) && Within(*instance, *candidate, npcData->focusRange))
    return candidate;
  if ((npcData->focusOptions & NpcData::kFocusTargetOnly) != 0 || !allowSenses) return nullptr;
  // A held target counts only if it is the NPC's own. The path cost is asked for last, when both
  // other tests fail; kNoFocusPath is far above the limit, so having no path never qualifies.
  const bool qualifies = (candidate == GetTarget() && holdTarget) || sources.IsVisibleTo(*this, *candidate) ||
                         sources.PathCost(*this, *candidate) < kFocusPathCost;
  if (!qualifies) return nullptr;
  NpcSightQuery sight;
  sight.Init(instance, candidate);
  return sight.Test(nullptr) ? candidate : nullptr;
}

// Expiry, eye refresh and sweep come before the loop so that it reads current entries.
zyn::Instance* NpcComponent::NearestSensedHostile() {
  senses.ExpireEntries();
  SenSys::RefreshSenseEye(*this);
  senses.SweepRegistered(SenSys::kSenseEveryKind);
  const float range = npcData->senseFocusRange;
  zyn::Instance* nearest = nullptr;
  // Starting at the squared range makes one comparison do both jobs: with range 10, a hostile at
  // squared distance 100 is accepted, then one at 64 replaces it, and 81 is passed over. On a tie
  // the later entry wins.
  float nearestSquared = range * range;
  for (uint32_t i = 0; i < senses.EntryCount(); ++i) {
    const SenSys::SenseMemoryEntry& entry = senses.EntryAt(i);
    if (entry.kind != SenSys::kSenseSeen) continue;
    // Entries hold handles, so an instance that no longer exists comes back null and is skipped.
    zyn::Instance* sensed = zyn::GetInstance(entry.instance);
    if (sensed == nullptr || !IsHostileTo(sensed)) continue;
    const float d2 = zyn::DistanceSquared3(instance->position, sensed->position);
    if (d2 <= nearestSquared) {
      nearest = sensed;
      nearestSquared = d2;
    }
  }
  return nearest;
}

// Sources are tried in order of precedence, and the outputs, either of which may be null, are
// written only on success.
bool NpcComponent::GetFocus(zyn::Instance** outInstance, zyn::Vector3* outPosition, bool allowSenses) {
  if (npcData == nullptr || instance == nullptr) return false;
  zyn::Instance* found = nullptr;
  zyn::Vector3 at = {};
  if (commands.squadFollow || commands.squadFollowRefused) found = FocusOnTarget(allowSenses);
  if (found == nullptr && allowSenses && npcData->senseFocusRange > 0.0f) found = NearestSensedHostile();
  if (found != nullptr) {
    at = found->position;
  } else if (zyn::Instance* panic = threat.PanicSource(&at)) {
    found = panic;
  } else if (zyn::Instance* damager = zyn::GetInstance(lastAttacker)) {
    const zyn::HealthComponent* health = zyn::FindHealthComponent(instance);
    // This is the NPC's own health: with a threshold of 30, 30 qualifies and 31 does not.
    if (health != nullptr && static_cast<float>(health->currentHealth) <= lowHealthThreshold) {
      found = damager;
      at = damager->position;
    }
  }
  if (found == nullptr) return false;
  if (outInstance != nullptr) *outInstance = found;
  if (outPosition != nullptr) *outPosition = at;
  return true;
}
