/*
 * Runs one scripted carry through messages to the crate and the pack: the pick-up at the start,
 * the throw and the pack's use after a delay, then a wait until the crate lies still. Progress and
 * results live in g_carry, which holds handles rather than pointers, so a crate removed on the way
 * is noticed and ends the run. StartCrateCarry must come first, as the update and the log line do
 * nothing until it has set the active flag.
 */
#include "game/shell/level/CrateCarry.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/HolderMessage.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearMessages.h"
#include "game/components/families/portable/Portable.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/shell/level/LevelSteps.h"

namespace zyn {

namespace {

// Frames the thrown crate must lie still before it counts as landed.
constexpr uint32_t kRestFrames = 10;
// Compared with a squared length, so it stands for a speed of 0.1.
constexpr float kRestSpeedSquared = 0.01f;

struct CrateCarry {
  InstanceHandle player = {0, 0};
  InstanceHandle crate = {0, 0};
  InstanceHandle pack = {0, 0};
  uint32_t pickedUpMs = 0;
  bool started = false;
  bool thrown = false;
  bool active = false;
  uint32_t stillFrames = 0;
  uint32_t heldState = 0;    ///< the crate's state flags while held
  uint32_t thrownState = 0;  ///< ... once thrown
  int16_t packCountBefore = 0;
};

// Main thread only.
CrateCarry g_carry;

Instance* FindObject(uint16_t objectId) {
  for (Instance& instance : UsedInstances()) {
    if (instance.objectData != nullptr && instance.objectData->objectId == objectId) return &instance;
  }
  return nullptr;
}

// A crate without a physics body never counts as at rest, so its line comes from the benchmark's
// end or the crate's removal.
bool AtRest(const Instance& crate) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&crate);
  if (rigid == nullptr || rigid->body == nullptr) return false;
  return rigid->body->IsAsleep() || rigid->body->linearVelocity.LengthSquared() < kRestSpeedSquared;
}

}  // namespace

void StartCrateCarry() {
  g_carry = {};
  Instance* player = PlayerZeroInstance();
  Instance* crate = FindObject(kCarryCrateObject);
  Instance* pack = FindObject(kHealthPackObject);
  if (player == nullptr || crate == nullptr || FindPortableComponent(crate) == nullptr) return;
  HolderMessage take;
  take.holder = player;
  Instance::SendMessage(crate, kObjectPickupId, &take);
  if (pack != nullptr) {
    Instance::SendMessage(pack, kGearMsgAttachToHolder, &take);
    Instance::SendMessage(pack, kGearMsgRefill, nullptr);
    const GearItemState* gear = FindGearItemState(pack);
    // Read after the refill message, so the log line compares the refilled count with the one
    // after use.
    g_carry.packCountBefore = gear != nullptr ? gear->count : 0;
    g_carry.pack = pack->handle;
  }
  g_carry.heldState = FindPortableComponent(crate)->stateFlags;
  g_carry.player = player->handle;
  g_carry.crate = crate->handle;
  g_carry.active = true;
}

void UpdateCrateCarry(uint32_t gameClockMs) {
  if (!g_carry.active) return;
  // The start is given no clock, so the first update stamps the pick-up: stamped at 5000 ms, the
  // throw comes in the first update at 6000 ms or later.
  if (!g_carry.started) {
    g_carry.started = true;
    g_carry.pickedUpMs = gameClockMs;
  }
  Instance* crate = GetInstance(g_carry.crate);
  if (crate == nullptr) {
    LogCrateCarry();
    return;
  }
  if (!g_carry.thrown && gameClockMs >= g_carry.pickedUpMs + kCrateThrowDelayMs) {
    g_carry.thrown = true;
    Instance::SendMessage(crate, kObjectThrowId, nullptr);
    if (const PortableComponent* portable = FindPortableComponent(crate)) g_carry.thrownState = portable->stateFlags;
    Instance::SendMessage(GetInstance(g_carry.pack), kGearMsgUseItem, nullptr);
    // Stillness is counted from the next frame on, so the frame of the throw can't pass as rest.
    return;
  }
  if (!g_carry.thrown) return;
  // One moving frame sets the count back to 0, so a crate that is slow for a moment at the top of
  // its arc is not taken as landed.
  g_carry.stillFrames = AtRest(*crate) ? g_carry.stillFrames + 1 : 0;
  if (g_carry.stillFrames >= kRestFrames) LogCrateCarry();
}

void LogCrateCarry() {
  if (!g_carry.active) return;
  // Cleared before logging, so the call at the benchmark's end adds no second line.
  g_carry.active = false;
  const Instance* crate = GetInstance(g_carry.crate);
  const Instance* player = GetInstance(g_carry.player);
  const GearItemState* gear = FindGearItemState(GetInstance(g_carry.pack));
  const Vector3 at = crate != nullptr ? crate->position : Vector3{};
  Log("[Carry] Player %u picked up crate %u (state 0x%x), threw it (state 0x%x) and it %s at (%.1f, %.1f, %.1f); "
      "health pack count %d, %d after one use",
      player != nullptr ? player->uniqueId : 0u, crate != nullptr ? crate->uniqueId : 0u, g_carry.heldState,
      g_carry.thrownState, g_carry.stillFrames >= kRestFrames ? "landed" : "was still moving", at.x, at.y, at.z,
      g_carry.packCountBefore, gear != nullptr ? gear->count : -1);
}

}  // namespace zyn
