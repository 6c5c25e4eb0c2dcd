// Danger zones: temporary navigation blockers that NPCs route around (where a grenade fell,
// where an NPC died).

#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/navigation/NavTemporaryBlockers.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"

bool BattleConductor::AddDangerZone(const zyn::Vector3& position, const zyn::Euler& angles, float radius,
                                    float seconds, const zyn::NavObstacleSetup* setup) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // durations; nothing is placed and the caller gets false.
  if (!(seconds > 0.0f)) return false;
  // The blocker stores an absolute end on the NpcNow clock, so RemoveExpiredDangerZones must
  // compare against that same clock.
  const uint32_t until = NpcNow() + static_cast<uint32_t>(zyn::SecondsToMilliseconds(seconds));
  return zyn::GetNavTemporaryBlockers().Place(position, angles, radius, until, setup);
}

void BattleConductor::RemoveExpiredDangerZones() { zyn::GetNavTemporaryBlockers().RemoveExpired(NpcNow()); }

// Places up to two zones of equal radius, duration and heading: one where the instance stands, one
// at the position passed in. A duration of 0 in the data places neither, because AddDangerZone
// refuses it.
void NpcComponent::LeaveDangerZones(const zyn::Vector3& position) {
  const NpcDangerBlock& danger = npcData->danger;
  if ((danger.flags & NpcDangerBlock::kLeavesZones) == 0 || instance == nullptr) return;
  const zyn::Euler angles = zyn::GetInstanceHeadingAngles(*instance);
  const auto seconds = static_cast<float>(danger.seconds);
  zyn::NavObstacleSetup setup = {danger.obstacle.penalty, danger.obstacle.layerCount, danger.obstacle.layers.Get()};
  BattleConductor& conductor = BattleConductor::Get();
  conductor.AddDangerZone(instance->position, angles, danger.radius, seconds, &setup);
  // The same setup is reused, so this has to come after the first zone is placed; only the penalty
  // differs between the two.
  setup.penalty = NpcDangerBlock::kSecondZoneKind;
  conductor.AddDangerZone(position, angles, danger.radius, seconds, &setup);
}
