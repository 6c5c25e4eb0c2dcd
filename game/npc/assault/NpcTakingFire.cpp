// Whether a shooter is firing at the NPC: a player by her current weapon's last shot and its
// reaction values, an NPC by its own shot count and last shot; then whether it aims at the NPC
// within the NPC's angle (wider in cover, unless the NPC holds its shooting position).
#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/AnglesToPoint.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/assault/NpcShooterWeapons.h"
#include "game/player/Player.h"

namespace {

constexpr const char* kTakingFireFiredUpon = "npc_fired_upon";
constexpr const char* kTakingFireEvent = "evNpcTakingFire";
// A player's recent shot this close to the NPC tells it, whatever its own angle.
constexpr float kAimedShotRadians = 0.05235988f;
// An aim direction this short on the ground measures no angle.
constexpr float kShortAimLengthSquared = 0.01f;

// The payload of "evNpcTakingFire": the shooter's placement id and its handle.
struct TakingFirePayload {
  uint32_t shooterId;
  uint32_t unused;
  zyn::InstanceHandle shooter;
};

// The heading of the shooter's aim minus that of the direction from it to the NPC.
float AimAngleTo(const zyn::Instance& shooter, const zyn::Vector3& npcPosition) {
  const zyn::Vector3 aim = GetInstanceForward(shooter);
  if (aim.x * aim.x + aim.y * aim.y <= kShortAimLengthSquared) return 0.0f;
  return -zyn::YawDifferenceToPoint(shooter.position, aim, npcPosition);
}

}  // namespace

bool NpcComponent::CheckTakingFire(zyn::Instance* shooter) {
  if (shooter == nullptr || instance == nullptr) return false;
  float limit = npcData->takingFireDegrees * zyn::kRadiansPerDegree;
  if (npcData->takingFireCoverFactor != 1.0f && inCover &&
      !zyn::VariableRef(instance->handle, kStayInPositionVariable).GetBool())
    limit *= npcData->takingFireCoverFactor;

  bool firing = false;
  bool recentPlayerShot = false;
  if (zyn::Player::Of(shooter) != nullptr) {
    PlayerWeaponReading weapon;
    if (GetNpcShooterWeapons().ReadPlayerWeapon(*shooter, &weapon) && weapon.stateCounts) {
      if (weapon.loadedCount <= 0 && weapon.secondCount > 1) return false;
      if (weapon.shotMemorySeconds < 0.0f) {
        firing = true;
      } else if (weapon.lastShotTime != 0 &&
                 NpcSecondsSince(weapon.lastShotTime) <= weapon.shotMemorySeconds &&
                 zyn::DistanceSquared3(instance->position, shooter->position) <=
                     weapon.reactionDistance * weapon.reactionDistance) {
        firing = true;
        recentPlayerShot = true;
        limit = weapon.reactionDegrees * zyn::kRadiansPerDegree;
      }
    }
  } else if (const NpcComponent* other = GetInstanceNpcComponent(shooter)) {
    const int32_t shotLimit = other->npcData->shooterShotLimit;
    const bool spent = shotLimit >= 0 && other->shotCount >= shotLimit;
    const float memory = npcData->npcShotMemorySeconds;
    if (!spent) {
      firing = memory < 0.0f ||
               (other->shotCount > 0 && NpcSecondsSince(other->lastShotTime) <= memory);
    }
  }

  zyn::VariableRef(instance->handle, kTakingFireFiredUpon).SetBool(firing ? 1 : 0);
  if (!firing) return false;
  const float angle = std::fabs(AimAngleTo(*shooter, instance->position));
  if (angle > limit) firing = false;
  if (recentPlayerShot && angle < kAimedShotRadians) {
    if (zyn::EventManager* events = zyn::GetEventManager()) {
      const TakingFirePayload payload = {shooter->uniqueId, 0, shooter->handle};
      events->SendByName(kTakingFireEvent, instance, static_cast<int32_t>(sizeof payload), &payload, 0);
    }
  }
  return firing;
}

zyn::ServiceSlot<NpcShooterWeapons>& NpcShooterWeaponsSlot() {
  static LeastNpcShooterWeapons least;
  static zyn::ServiceSlot<NpcShooterWeapons> slot(least);
  return slot;
}
