// The blast points: a grenade or a burst that claims its point keeps every other NPC's
// explosive away from it for a while, and no explosive is aimed where an ally stands.
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"

bool BattleConductor::ClaimBlastPoint(const zyn::Instance* instance, const zyn::Vector3& point, bool record) {
  if (instance == nullptr) return false;
  const uint32_t now = NpcNow();
  const float radiusSquared = blastRadius * blastRadius;
  BlastPoint* oldest = &blastPoints_[0];
  for (BlastPoint& blast : blastPoints_) {
    if (blast.expiry < oldest->expiry) oldest = &blast;
    const bool held = blast.expiry != 0 && now <= blast.expiry;
    if (held && zyn::DistanceSquared3(blast.position, point) < radiusSquared) return false;
  }
  if (IsAllyNear(instance, point, blastRadius)) return false;
  if (record) {
    oldest->position = point;
    oldest->expiry = now + NpcMsOf(blastHoldTime);
  }
  return true;
}
