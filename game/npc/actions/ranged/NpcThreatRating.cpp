// How much of a threat a target is to an NPC that shoots at it: recent hits and gunshots, an
// unreachable target while the NPC holds cover, a target that looks away (with a chance roll),
// an armed target that watches the NPC, and with far targets counted, the distance.
#include <cmath>
#include <cstdint>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcFacing.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/assault/NpcShooterWeapons.h"

namespace {

constexpr int32_t kNoThreat = 0;
constexpr int32_t kThreat = 1;
constexpr int32_t kFlankRatingBonus = 2;

/// Whether `time` (0: never) lies no more than `seconds` back.
bool Within(uint32_t time, float seconds) { return seconds > 0.0f && time != 0 && NpcSecondsSince(time) <= seconds; }

}  // namespace

int32_t NpcComponent::RateTargetThreat(zyn::Instance* target, bool farCounts, zyn::Instance** outTarget) {
  zyn::Instance* rated = target != nullptr ? target : GetTarget();
  if (rated == nullptr || npcData == nullptr || instance == nullptr) return kNoThreat;
  const NpcData& data = *npcData;
  zyn::Instance* replacement = nullptr;
  int32_t result = kNoThreat;
  if (suppressed) {
    replacement = zyn::GetInstance(suppressorHandle);
    result = kThreat;
  } else {
    if (GetNpcAttackWorld().OffersAttackInteraction(*this, *rated)) {
      if (!rateKind21Directly) {
        rated = SelectTarget(true);
        if (rated == nullptr || !IsHostileTo(rated)) return kNoThreat;
        replacement = rated;
      }
    } else if (!IsHostileTo(rated)) {
      return kNoThreat;
    }
    const uint32_t now = NpcNow();
    const zyn::Vector3 toNpc = {instance->position.x - rated->position.x, instance->position.y - rated->position.y,
                                instance->position.z - rated->position.z, 0.0f};
    const float away = std::fabs(zyn::SignedAngleAbout(*rated, toNpc, nullptr));
    const bool far = farCounts && toNpc.Length() > data.repositionDistance;
    bool threat = Within(lastDamage.time, data.hitThreatTime) ||
                  Within(stimulusMarks.gunshotHeardTime, data.gunshotThreatTime) ||
                  (sighting.targetUnreachable && (data.focusOptions & NpcData::kUnreachableThreatAtCover) != 0 &&
                   GetCurrentCoverPoint() != nullptr);
    if (!threat && away > data.threatAngle / kNpcDegreesPerRadian) {
      // Looking away: now and then a threat all the same, else only when far.
      if (data.unwatchedThreatChance > 0.0f && now > threatRollTime) {
        threat = zyn::RandomFloatInRange(0.0f, 1.0f) <= data.unwatchedThreatChance;
        if (!threat) {
          const float wait = data.threatRollMin <= 0.0f              ? 0.0f
                             : data.threatRollMax <= data.threatRollMin ? data.threatRollMin
                                                                       : zyn::RandomFloatInRange(data.threatRollMin,
                                                                                                 data.threatRollMax);
          threatRollTime = now + NpcMsOf(wait);
        }
      }
      threat = threat || far;
    } else if (!threat) {
      // Watching the NPC: armed and in its weapon's reach, a threat when it fired lately.
      PlayerWeaponReading weapon;
      if (GetNpcShooterWeapons().ReadPlayerWeapon(*rated, &weapon)) {
        const bool inReach = toNpc.LengthSquared() <= weapon.reactionDistance * weapon.reactionDistance &&
                             away <= weapon.reactionDegrees / kNpcDegreesPerRadian;
        const bool firedLately = weapon.shotMemorySeconds < 0.0f ||
                                 (weapon.lastShotTime != 0 && NpcSecondsSince(weapon.lastShotTime) <= weapon.shotMemorySeconds);
        threat = inReach ? farCounts || firedLately : far;
      } else {
        threat = (data.threatFlags & NpcData::kThreatArmedOnlyWhenFar) == 0 || far;
      }
    }
    result = threat ? kThreat : kNoThreat;
    if ((data.flankFlags & NpcData::kFlankRatings) != 0) result += kFlankRatingBonus;
  }
  if (result != kNoThreat && replacement != nullptr && outTarget != nullptr) *outTarget = replacement;
  return result;
}
