// The objects NPCs threw last: eight entries, each an object and the time of its latest
// throw, the one thrown longest ago giving way to a new one.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"

void BattleConductor::RecordThrow(const zyn::Instance& object) {
  ThrownObject* slot = &recentThrows_[0];
  for (ThrownObject& thrown : recentThrows_) {
    if (thrown.object == object.handle) {
      slot = &thrown;
      break;
    }
    const bool gone = zyn::GetInstance(thrown.object) == nullptr;
    const bool slotGone = zyn::GetInstance(slot->object) == nullptr;
    if (slotGone) continue;
    if (gone || thrown.time < slot->time) slot = &thrown;
  }
  slot->object = object.handle;
  slot->time = NpcNow();
}

bool BattleConductor::WasThrown(const zyn::Instance& object, uint32_t* when) const {
  for (const ThrownObject& thrown : recentThrows_) {
    if (thrown.object != object.handle) continue;
    if (when != nullptr) *when = thrown.time;
    return true;
  }
  return false;
}
