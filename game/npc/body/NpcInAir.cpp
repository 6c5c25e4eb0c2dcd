// Whether an NPC is in the air: the request with the time it takes effect, and the ground test
// of each frame that asks for it from probe A's height and the body's vertical velocity.
#include <cstdint>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/BallisticComponent.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcGroundProbes.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"

namespace {

/// While it holds, the ground test never puts the NPC into the air (it still lands).
constexpr int16_t kNoRisingFall = 294;
/// The mover state in which the mover drives the NPC: no delay into the air.
constexpr int32_t kMoverDrives = 2;

const char* const kNoGround = "no ground";
const char* const kRising = "upward ballistic vel";

}  // namespace

void NpcComponent::SetInAir(uint32_t now, bool on, const char* /*reason*/) {
  if (on == airborneRequested) return;
  uint32_t changeTime = now;
  if (on && moverState != kMoverDrives && npcData != nullptr && instance != nullptr &&
      !zyn::VariableRef(instance->handle, "npc_do_immediate_inair_state_change").GetBool()) {
    changeTime = now + NpcMsOf(npcData->inAirDelay);
  }
  RequestAirborne(on, changeTime);
}

void NpcComponent::CheckInAir(uint32_t now) {
  if (instance == nullptr || npcData == nullptr) return;
  NpcGroundProbes& probes = GetNpcGroundProbes();
  if (!probes.HasElement(*instance, npcData->groundProbe)) return;
  NpcGroundHit hit;
  float height = npcData->fallThreshold + 1.0f;
  if (probes.Probe(*instance, npcData->groundProbe, false, &hit)) height = instance->position.z - hit.point.z;
  const auto* ballistic = static_cast<const zyn::BallisticComponent*>(instance->ballistic);
  const float vz = ballistic != nullptr ? ballistic->velocity.z : 0.0f;
  const char* label = kRising;
  if (!(vz > 0.0f) || locomotion.markupTraversal.HasMarkup() || locomotion.ledgeJump.HasMarkup() ||
      npc_locomotion_entries::ReadFlag(*this, npc_locomotion_entries::kOnNavHelper)) {
    if (height > npcData->fallThreshold) {
      label = kNoGround;
    } else {
      if (height <= npcData->landingHeight && airborneRequested) RequestAirborne(false, now);
      return;
    }
  }
  if (npc_locomotion_entries::ReadFlag(*this, kNoRisingFall)) return;
  SetInAir(now, true, label);
}

void NpcComponent::TrackInAir(uint32_t now) {
  if (locomotion.mover != nullptr) CheckInAir(now);
  else if (airborneRequested) RequestAirborne(false, now);
  UpdateAirborne(now);
}
