// The vision cone an NPC sees through: one per awareness (calm, alert, in combat), each from
// the level's override or else the NPC definition's default.
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSteps.h"

namespace {

constexpr uint32_t kConeSlots = 3;

}  // namespace

void NpcComponent::SetSenseConeSet(uint32_t id, int32_t slot) {
  if (slot < 0) {
    for (uint32_t& cone : senseConeOverrides) cone = id;
  } else if (static_cast<uint32_t>(slot) < kConeSlots) {
    senseConeOverrides[slot] = id;
  }
  ApplySenseCones();
}

void NpcComponent::ApplySenseCones() {
  if (npcData == nullptr) return;
  NpcSteps& steps = GetNpcSteps();
  const uint32_t mode = steps.AwarenessMode(*this);
  const uint32_t slot = mode == kNpcInCombat ? 2 : mode == kNpcAlert ? 1 : 0;
  const uint32_t chosen = senseConeOverrides[slot] != 0 ? senseConeOverrides[slot] : npcData->senseConeDefaults[slot];
  if (chosen != 0) steps.SetVisionShape(*this, chosen);
}
