// Body contact: the characters an NPC's proxy touches set its two debounced flags (a player
// ahead, an NPC in its way), a hostile player who touches it is remembered as seen, and the
// contacts decide whether the proxy may push the NPC out of them. The proxy's update runs
// the free-motion step and then this evaluation for a thinking NPC.

#include "game/npc/threat/NpcContacts.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/locomotion/NpcCorrectionLog.h"
#include "game/npc/threat/NpcThreatCounts.h"
#include "game/physics/GameInstanceLinks.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"

namespace {

/// A movement shorter than this on every axis has no direction: the facing serves.
constexpr float kStill = 1.0f / 16384.0f;
/// A player counts as ahead within 90 degrees of the movement (cos 90 degrees as a float).
constexpr float kPlayerAheadCosine = -4.371139e-08f;
/// An NPC counts as ahead within 75 degrees of the movement ...
constexpr float kNpcAheadCosine = 0.25881907f;
/// ... and when it stands within 75 degrees of the facing.
constexpr float kNpcAheadFacing = 1.3089969f;
/// A hostile player who touches the NPC is remembered as seen for so long.
constexpr float kTouchSeenSeconds = 60.0f;
/// A contact flag lands this late after it begins and after it ends.
constexpr float kContactOnDelay = 0.25f;
constexpr float kContactOffDelay = 1.0f;

bool IsStill(const zyn::Vector3& v) {
  return std::fabs(v.x) < kStill && std::fabs(v.y) < kStill && std::fabs(v.z) < kStill;
}

// The proxy's update asks the NPC's hooks: the free-motion step, then the contacts.
void RunNpcProxyHooks(zyn::Instance& instance) {
  NpcComponent* npc = GetInstanceNpcComponent(&instance);
  if (npc == nullptr || !npc->active || NpcNow() < npc->nextThinkTime) return;
  if (npc->removeWhenInactive) npc->StepFreeMotion();
  if (const zyn::ProxyComponent* proxy = zyn::FindProxyComponent(&instance))
    npc->awareness.proxyMayPush = npc->EvaluateProxyContacts(*proxy);
}

}  // namespace

void DebouncedFlag::Step(float dt) {
  if (pending == current) return;
  timer -= dt;
  if (timer <= 0.0f) current = pending;
}

void DebouncedFlag::Offer(bool value) {
  if ((value ? 1 : 0) == pending) return;
  pending = value ? 1 : 0;
  timer = value ? kContactOnDelay : kContactOffDelay;
}

bool NpcComponent::EvaluateProxyContacts(const zyn::ProxyComponent& proxy) {
  const float dt = zyn::GetShellNeighbour().FrameTime() / kNpcFramesPerSecond;
  awareness.playerAhead.Step(dt);
  awareness.npcAhead.Step(dt);
  bool mayPush = !moveAllowed;
  bool newPlayer = false;
  bool newNpc = false;
  const uint32_t count = proxy.KeptContacts();
  if ((proxy.flags & zyn::ProxyComponent::kCollisionOn) != 0 && count > 0 && instance != nullptr) {
    zyn::Vector3 moving = locomotion.bodyMotion.velocity;
    if (IsStill(moving)) moving = GetInstanceForward(*instance);
    else moving.NormalizeOrZero();
    for (uint32_t i = 0; i < count && i < zyn::ProxyComponent::kContactRoom; ++i) {
      const zyn::ProxyContact& contact = proxy.contacts[i];
      const zyn::ShapeUserRecord* record = zyn::GetShapeUserRecord(contact.other);
      zyn::Instance* other = record != nullptr ? record->owner : nullptr;
      if (other == nullptr) continue;
      const NpcComponent* otherNpc = GetInstanceNpcComponent(other);
      const bool player = (other->flags & zyn::Instance::kPlayerFlag) != 0;
      if (!player && otherNpc == nullptr) continue;
      const float ahead = -zyn::Dot3(contact.normal, moving);
      if (player) {
        if (!dead && IsHostileTo(other) && senses.FindEntry(other, SenSys::kSenseSeen, 0) == nullptr) {
          senses.Sense(other, SenSys::kSenseSeen, kTouchSeenSeconds, nullptr, 0, false, false, 0);
        }
        if (ahead > kPlayerAheadCosine) newPlayer = true;
        mayPush = !moveAllowed;
      } else {
        if (ahead > kNpcAheadCosine && std::fabs(GetFacingAngleTo(other->position)) < kNpcAheadFacing) newNpc = true;
        mayPush = otherNpc->dead ? false : !moveAllowed;
      }
      if (!mayPush) continue;
      // A contact the proxy yields to ends the scan; one it keeps lets the proxy hold on.
      if (!contact.accepted) break;
      mayPush = false;
    }
  }
  // A touch that begins counts once, however long it lasts.
  if ((newPlayer && awareness.playerAhead.pending == 0) || (newNpc && awareness.npcAhead.pending == 0))
    ++GetNpcThreatCounts().contacts;
  awareness.playerAhead.Offer(newPlayer);
  awareness.npcAhead.Offer(newNpc);
  return mayPush;
}

void NpcComponent::StepFreeMotion() {
  if (instance == nullptr || GetInstanceRootMatrix(*instance) == nullptr) return;
  auto* flight = static_cast<zyn::BallisticComponent*>(instance->ballistic);
  if (flight == nullptr) return;
  const float t = zyn::GetShellNeighbour().FrameTime();
  const zyn::Vector3 v = flight->velocity;
  const zyn::Vector3 a = flight->acceleration;
  const zyn::Vector3& p = instance->position;
  const zyn::Vector3 next = {p.x + v.x * t + 0.5f * a.x * t * t, p.y + v.y * t + 0.5f * a.y * t * t,
                             p.z + v.z * t + 0.5f * a.z * t * t, p.w};
  flight->velocity = {v.x + a.x * t, v.y + a.y * t, v.z + a.z * t, v.w};
  if (RunsNpcMovement()) CorrectPosition(next, kNpcSourcePerception, nullptr);
}

void InstallNpcProxyHooks() { zyn::SetNpcProxyHook(&RunNpcProxyHooks); }
