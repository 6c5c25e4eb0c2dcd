// The NPC's own operations that the conduct actions lean on: the alarm a call for help raises,
// the look-up of its recent landed hits that a celebration asks about, and the despawn.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"

namespace {

/// The stimulus kind of an alarm about a hostile.
constexpr int32_t kAlarmStimulus = 2;

}  // namespace

bool NpcComponent::CallForHelp(zyn::Instance* subject) {
  if (npcData == nullptr || instance == nullptr || !(npcData->alarmRadius > 0.0f)) return false;
  zyn::BattleStimulus alarm{};
  alarm.Init(kAlarmStimulus, instance, npcData->alarmRadius);
  alarm.position = instance->position;
  alarm.other = subject;
  BattleConductor::Get().BroadcastStimulus(alarm);
  lastCallForHelpTime = NpcNow();
  return true;
}

const NpcMeleeHits::Victim* NpcComponent::FindRecentHit(const zyn::Instance* other) const {
  if (other == nullptr) return nullptr;
  for (const NpcMeleeHits::Victim& hit : meleeHits.recent)
    if (hit.time != 0 && zyn::GetInstance(hit.handle) == other) return &hit;
  return nullptr;
}

void NpcComponent::Despawn() {
  SendNpcStatus(instance, kNpcDespawned, nullptr);
  RemoveInstance();
}
