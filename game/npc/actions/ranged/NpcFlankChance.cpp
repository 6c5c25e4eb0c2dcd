// Whether a ranged attacker goes round its target: only in its kind's distance band, by a
// chance that runs from the band's near end to its far end, and with the conductor's leave.
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/NpcAttackWorld.h"

bool NpcComponent::WantsToFlank(zyn::Instance* target) {
  if (npcData == nullptr || instance == nullptr) return false;
  const NpcData& data = *npcData;
  if ((data.flankFlags & NpcData::kFlankRatings) == 0 || assaultMode) return false;
  zyn::Instance* flanked = target != nullptr ? target : GetTarget();
  if (flanked == nullptr) return false;
  const float distance = GetTargetInfo(*flanked).distance;
  if (distance < data.flankMinDistance || distance > data.flankMaxDistance) return false;
  const float band = data.flankMaxDistance - data.flankMinDistance;
  const float along = band > 0.0f ? (distance - data.flankMinDistance) / band : 0.0f;
  const float chance = data.flankChanceNear + (data.flankChanceFar - data.flankChanceNear) * along;
  if (chance < 1.0f && zyn::RandomFloatInRange(0.0f, 1.0f) > chance) return false;
  const bool permitted = flankPermissionTime == 0 || NpcNow() > flankPermissionTime;
  if (data.flankAttackKind >= 0 && permitted &&
      !GetNpcAttackWorld().CanAttackType(*this, *flanked, data.flankAttackKind))
    return false;
  return true;
}
