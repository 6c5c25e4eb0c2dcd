// Whether a target is within an NPC's attack range, whether its health lets it fight, and how
// far an approaching target's range reaches.
#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcPlayerQueries.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/targeting/NpcTargetEntries.h"
#include "game/npc/targeting/NpcTargetingData.h"

namespace {

// For this long after a shot the extra range counts.
constexpr uint32_t kAfterShotMs = 1500;
// Its motion must lie within this of the direction towards the point (cosine of pi/4).
constexpr float kApproachCosine = 0.70710678f;

}  // namespace

// An interaction entry on the target settles the matter before hanging, squad or distance are
// looked at.
bool NpcComponent::InAttackRange(zyn::Instance* other) {
  if (other == nullptr || instance == nullptr || npcData == nullptr) return false;
  if (GetNpcTargetEntries().Find(*this, *other, kAnyInteraction) != nullptr) return true;
  const bool hanging = IsPlayerInStateTwo(other);
  const uint32_t flags = ReadNpcWord<uint32_t>(*npcData, kNpcAttackFlagsOffset);
  if (hanging && (flags & kNpcRangedOnHanging) == 0) return false;
  float range = ReadNpcWord<float>(*npcData, kNpcAttackRangeValueOffset);
  // A squad can refuse the target or shorten the range, but never lengthen it.
  if (zyn::Instance* squad = GetSquadInstance()) {
    const NpcSquadAttackSettings settings = GetNpcSquads().AttackSettings(*squad);
    if ((settings.flags & NpcSquadAttackSettings::kMembersInRange) == 0) return false;
    if (hanging && (settings.flags & NpcSquadAttackSettings::kRefusesHangingPlayer) != 0) return false;
    range = std::min(range, settings.rangeCap);
  }
  // Added after the squad's cap, so it can reach past it: range 2000 capped to 1500 with 300 extra
  // gives 1800 for 1500 ms after a shot.
  if (lastShotTime != 0 && NpcNow() - lastShotTime < kAfterShotMs)
    range += ReadNpcWord<float>(*npcData, kNpcAttackExtraRangeOffset);
  // The sign test matters because squaring hides it: a range of -10 would otherwise reach 10
  // units.
  return zyn::DistanceSquared3(instance->position, other->position) < range * range && range > 0.0f;
}

// The health tested is the NPC's own; the candidate only has to exist.
bool NpcComponent::HealthAllows(const zyn::Instance* candidate) {
  if (zyn::Instance* squad = GetSquadInstance()) {
    zyn::UnitMarkerRef set{};
    int32_t index = 0;
    // A squad for which Waypoints returns true refuses every candidate, whatever the NPC's health.
    if (GetNpcSquads().Waypoints(*squad, &set, &index)) return false;
  }
  const float floor = npcData != nullptr ? ReadNpcWord<float>(*npcData, kNpcHealthFloorOffset) : 0.0f;
  const zyn::HealthComponent* health = zyn::FindHealthComponent(instance);
  // Without a positive floor or a health component there is nothing to compare. With a floor of
  // 0.3, an NPC at 0.25 refuses and one at exactly 0.3 may fight.
  if (!(floor > 0.0f) || health == nullptr) return candidate != nullptr;
  return candidate != nullptr && health->HealthFraction() >= floor;
}

float NpcComponent::ApproachRange(const zyn::Vector3& point, zyn::Instance* other, float range) {
  if (other == nullptr) return range;
  zyn::Vector3 velocity{};
  other->GetVelocity(velocity);
  const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
  // Past this test the speed is above zero, so only the distance to the point still needs a zero
  // check before the division.
  if (!(speed > kNpcMovingTargetSpeed)) return range;
  const float tx = point.x - other->position.x, ty = point.y - other->position.y, tz = point.z - other->position.z;
  const float towards = std::sqrt(tx * tx + ty * ty + tz * tz);
  const float moving = std::sqrt(speed * speed + velocity.z * velocity.z);
  if (!(towards > 0.0f)) return range;
  const float cosine = (velocity.x * tx + velocity.y * ty + velocity.z * tz) / (towards * moving);
  // Adds one second of horizontal travel: a target coming straight on at 300 turns a range of 1000
  // into 1300, while one crossing at a right angle (cosine 0) leaves it at 1000.
  return cosine >= kApproachCosine ? range + speed : range;
}

// InAttackRange reads this time to grant its extra range.
void NpcComponent::NoteShotFired() {
  ++shotCount;
  lastShotTime = NpcNow();
  if (lastShotTime == 0) lastShotTime = 1;  // 0 reads as never
}
