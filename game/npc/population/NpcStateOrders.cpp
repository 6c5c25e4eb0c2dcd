// The orders NPC population hands an NPC: a spawner's order word and a despawn request.
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"

namespace {

// The order word's ground-follow step: half a second, forced, without a fresh probe.
constexpr float kOrderGroundStep = 0.5f;
constexpr int32_t kStateRequestCommand = 4;

}  // namespace

void NpcComponent::IssueStateOrder(uint32_t word) {
  if (word == 0) return;
  UpdateGroundFollow(kOrderGroundStep, true, false);
  NpcCommandData data;
  data.value = static_cast<int32_t>(word);
  IssueCommand(kStateRequestCommand, data);
}

void NpcComponent::RequestDespawn(bool waitUnseen) {
  if (despawnRequested) return;
  despawnRequested = true;
  despawnWaits = waitUnseen;
  SendNpcStatus(instance, kNpcDespawnRequested, nullptr);
}
