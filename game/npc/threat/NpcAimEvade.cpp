// Being aimed at: every 125 ms, while the NPC's state asks for it, the NPC looks among what it
// senses for a player whose aim lies on it; after a random reaction time, and with the chance
// its state gives, it dodges sideways ("NpcAimEvade") where the navigation leaves room, then
// waits a random cooldown timed from the first sighting.

#include <cmath>

#include "bfx/planner/search/AreaFilter.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/npc/threat/NpcThreatCounts.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"

namespace {

constexpr uint32_t kAimEvadeCheckMs = 125;
/// The state-control property that gives the dodge's chance in percent (absent: always).
constexpr int16_t kDodgeChanceProperty = 284;
constexpr float kCertainDodge = 100.0f;
constexpr const char* kAimEvadeMessage = "NpcAimEvade";

/// What a player's aim lies on: the primary target (with the hit primitive and the aim point)
/// while its handle resolves, else the secondary one.
struct PlayerAim {
  zyn::Instance* target = nullptr;
  int32_t hitPrimitive = -1;
  zyn::Vector3 point = {};
};

// False only without a player record or its combat part. When neither handle resolves the answer
// is still true, with a null target, so the caller has to compare the target itself.
bool AimOf(const zyn::Instance& player, PlayerAim* out) {
  const zyn::Player* record = zyn::Player::Of(&player);
  if (record == nullptr || record->combat == nullptr) return false;
  const zyn::AimTarget& aim = record->combat->aimTarget;
  out->point = aim.aimPoint;
  if (zyn::Instance* primary = zyn::GetInstance(aim.aimedInstance)) {
    out->target = primary;
    out->hitPrimitive = aim.aimedGroup;
  } else {
    out->target = zyn::GetInstance(aim.aimedPart);
    out->hitPrimitive = aim.aimedPartIndex;
  }
  return true;
}

/// The heading from `from` toward `to` minus that of `facing`, wrapped, in degrees.
float AimHeadingDegrees(const zyn::Vector3& facing, const zyn::Vector3& from, const zyn::Vector3& to) {
  const zyn::Vector3 toward = {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
  return zyn::WrapAnglePi(zyn::HeadingDifference(facing, toward)) * kNpcDegreesPerRadian;
}

}  // namespace

// Called at the first sighting, not at the dodge, so the reaction time counts against it: with a
// reaction of 1 s and a cooldown of 5 s, about 4 s remain after the dodge. Needs npcData, which
// UpdateAimEvade has checked.
void NpcComponent::StartAimEvadeCooldown() {
  awareness.aimEvadeCooldownUntil =
      NpcArmFor(zyn::RandomFloatInRange(npcData->aimEvade.cooldownMin, npcData->aimEvade.cooldownMax));
}

void NpcComponent::StartAimEvadeReaction() {
  awareness.aimEvadeReactAt = NpcArmFor(zyn::RandomFloatInRange(npcData->aimEvade.reactMin, npcData->aimEvade.reactMax));
}

void NpcComponent::StartAimEvadeGrace(float seconds) { awareness.aimEvadeGraceUntil = NpcArmFor(seconds); }

// Refreshes the sensed entries, then takes the first player in entry order who passes every test,
// which need not be the nearest. The outputs are written only on success.
bool NpcComponent::FindAimingPlayer(float* outAngle, int32_t* outHitPrimitive) {
  if (instance == nullptr || npcData == nullptr) return false;
  senses.ExpireEntries();
  if (senses.enabled && sensingEnabled) {
    if ((senses.flags & SenSys::SenseSystem::kFastSweep) != 0) senses.SweepRegistered(SenSys::kSenseSeen);
    else senses.SweepNearby(SenSys::kSenseSeen);
  }
  const NpcAimEvadeTuning& tuning = npcData->aimEvade;
  const zyn::Vector3 facing = GetInstanceForward(*instance);
  const zyn::Vector3& at = instance->position;
  for (uint32_t i = 0; i < senses.EntryCount(); ++i) {
    const zyn::Instance* player = zyn::GetInstance(senses.EntryAt(i).instance);
    if (player == nullptr || (player->flags & zyn::Instance::kPlayerFlag) == 0) continue;
    PlayerAim aim;
    if (!AimOf(*player, &aim) || aim.target != instance) continue;
    if (tuning.hitPrimitive != NpcAimEvadeTuning::kAnyHitPrimitive && aim.hitPrimitive != tuning.hitPrimitive) continue;
    const float d2 = zyn::DistanceSquared3(player->position, at);
    // The near limit is included and the far one is not: with limits of 5 and 20, a player at 5
    // passes and one at 20 fails.
    if (!(d2 < tuning.maxDistance * tuning.maxDistance) || d2 < tuning.minDistance * tuning.minDistance) continue;
    // The limit holds to either side of the facing, so 60 admits angles between -60 and 60. It
    // tests the player's position, while the angle handed out is that of the aim point.
    if (!(std::fabs(AimHeadingDegrees(facing, at, player->position)) < tuning.angle)) continue;
    *outAngle = AimHeadingDegrees(facing, at, aim.point);
    *outHitPrimitive = aim.hitPrimitive;
    return true;
  }
  return false;
}

bool NpcComponent::AimEvadeRefused() {
  const NpcAimEvadeTuning& tuning = npcData->aimEvade;
  // DecideAimEvadeDodge uses the mover without a test of its own and relies on this one.
  if (!awareness.aimEvadeEnabled || !sighting.combatActive || commands.speedBoost || locomotion.mover == nullptr)
    return true;
  if ((tuning.options & NpcAimEvadeTuning::kNotWhileAttacking) != 0 && attackActionActive) return true;
  if ((tuning.options & NpcAimEvadeTuning::kNotWhileArmoured) != 0 && tuning.armourCount != 0 &&
      !CheckArmour(static_cast<int32_t>(tuning.armourCount), tuning.armour.Get()))
    return true;
  if ((tuning.options & NpcAimEvadeTuning::kNotAtLowWaypoint) != 0 && followingWaypoints && IsAtLowLevelPoint())
    return true;
  if ((tuning.options & NpcAimEvadeTuning::kNotOnceShieldDestroyed) != 0) {
    if (shieldPresent) UpdateShield(false);
    if (shieldDestroyed) return true;
  }
  return false;
}

// May end without a dodge, on a failed roll or a blocked side. UpdateAimEvade enters the cooldown
// either way, so a sighting gets one decision at most.
void NpcComponent::DecideAimEvadeDodge(float angle, int32_t hitPrimitive) {
  float chance = kCertainDodge;
  if (stateControl == nullptr || !stateControl->GetFloat(kDodgeChanceProperty, &chance)) chance = kCertainDodge;
  // A chance of 30 dodges on rolls below 30; a chance of 0 never does, since even a roll of 0
  // refuses. From 100 up there is no roll.
  if (chance < kCertainDodge && chance <= zyn::RandomFloatInRange(0.0f, kCertainDodge)) return;
  zyn::Matrix rotation;
  zyn::MatrixFromEulerZYX(&rotation, instance->rotation);
  zyn::Vector3 side = {rotation.m[0][0], rotation.m[0][1], rotation.m[0][2], 0.0f};
  // Angles above 0 reverse the side axis, so room is probed on the opposite side from an angle of
  // 0 or below.
  if (angle > 0.0f) side = {-side.x, -side.y, -side.z, 0.0f};
  bfx::AreaHandle area;
  locomotion.mover->GetCurrentArea(&area);
  const bfx::AreaFilter anyArea;
  if (zyn::GetNavigationQueries().Probe(area, instance->position, side, npcData->aimEvade.room, anyArea).blocked) return;
  // Stored and published before the message is sent, so its receivers can read this dodge's angle
  // and primitive.
  awareness.aimEvadeAngle = angle;
  awareness.aimEvadeHitPrimitive = hitPrimitive;
  zyn::VariableRef(instance->handle, "npc_aimevadeangle").SetFloat(angle);
  zyn::VariableRef(instance->handle, "npc_aimevadehprim").SetInt(hitPrimitive);
  if (zyn::EventManager* events = zyn::GetEventManager())
    events->SendMessage(instance, zyn::MakeEventId(kAimEvadeMessage), 0);
  ++GetNpcThreatCounts().aimEvasions;
}

// Makes at most one state change per check, so a dodge comes no earlier than the check after the
// sighting. Sighted at 1000 with a reaction of 200 ms, it is decided at 1250 when the checks fall
// at 1125 and 1250.
void NpcComponent::UpdateAimEvade() {
  const uint32_t now = NpcNow();
  if (now < awareness.aimEvadeNextCheck || instance == nullptr || npcData == nullptr) return;
  awareness.aimEvadeNextCheck = now + kAimEvadeCheckMs;
  bool& request = stateFlags.aimEvadeRequest;
  if (request && AimEvadeRefused()) request = false;

  bool found = false;
  float angle = 0.0f;
  int32_t hitPrimitive = 0;
  NpcAwareness& a = awareness;
  // In cooldown or while suppressed no search runs and found stays false, so an NPC already aimed
  // at goes on as if the aim had been lost.
  if (request && a.aimEvadeSuppressed == 0 && a.aimEvadeState != NpcAwareness::kCooldown)
    found = FindAimingPlayer(&angle, &hitPrimitive);

  switch (a.aimEvadeState) {
    case NpcAwareness::kIdle:
      if (found) {
        a.aimEvadeState = NpcAwareness::kAimedAt;
        StartAimEvadeCooldown();
        StartAimEvadeReaction();
      }
      break;
    case NpcAwareness::kAimedAt:
      if (!request) {
        a.aimEvadeState = NpcAwareness::kIdle;
      } else if (!found) {
        // Aim lost once the reaction time is up drops the sighting; lost earlier, it gets the
        // grace period to return.
        if (now >= a.aimEvadeReactAt) {
          a.aimEvadeState = NpcAwareness::kIdle;
        } else {
          StartAimEvadeGrace(npcData->aimEvade.graceSeconds);
          a.aimEvadeState = NpcAwareness::kAimLost;
        }
      } else if (now >= a.aimEvadeReactAt) {
        DecideAimEvadeDodge(angle, hitPrimitive);
        a.aimEvadeState = NpcAwareness::kCooldown;
      }
      break;
    case NpcAwareness::kAimLost:
      // The reaction deadline of the first sighting is kept, so it runs on while the aim is away.
      if (found) a.aimEvadeState = NpcAwareness::kAimedAt;
      else if (!request || now >= a.aimEvadeGraceUntil) a.aimEvadeState = NpcAwareness::kIdle;
      break;
    case NpcAwareness::kCooldown:
      // A cooldown shorter than the reaction has already run out by now and ends at the first
      // check made in this state.
      if (now >= a.aimEvadeCooldownUntil) a.aimEvadeState = NpcAwareness::kIdle;
      break;
    default:
      a.aimEvadeState = NpcAwareness::kIdle;
      break;
  }
  // A request serves one check and must be raised again for the next. The early return above
  // leaves it set, so one raised between checks waits for the next check.
  request = false;
}
