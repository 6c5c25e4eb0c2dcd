// The flight operations the movement actions share: taking to the air with a flight mover and
// leaving it, the banking of a flying NPC with its flight animations, and the searches for a
// take-off point and a landing spot.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/locomotion/NpcFlightVolumes.h"

namespace {

/// Pitch beyond which the climbing or diving animation starts, and within which it ends.
constexpr float kPitchEnter = 0.08726646f;
constexpr float kPitchLeave = 0.07853981f;
/// The bank: a turn below this rate banks nothing, the bank never exceeds the most, and it
/// moves this fast toward its goal.
constexpr float kLeastBank = 0.04363323f;
constexpr float kMostBank = 0.7853982f;
constexpr float kBankRate = 1.5707964f;
/// The roll goal is minus this many times the yaw change per frame time.
constexpr float kBankPerTurn = 2.0f;
/// The landing spot lies this far ahead of the closest point; spots farther than the limit
/// from navigable ground are off the mesh.
constexpr float kLandingAhead = 500.0f;
constexpr float kOnMeshSquared = 22500.0f;
constexpr float kMeshSearch = 50.0f;

void PlayFlightAnimation(NpcComponent& npc, int32_t state, int32_t command) {
  npc.flightAnimState = state;
  NpcCommandData request;
  request.value = command;
  npc.IssueCommand(NpcComponent::kRequestIdCommand, request);  // its ticket is not followed
}

bool NearNavigableGround(const NpcComponent& npc, const zyn::Vector3& point) {
  zyn::Vector3 ground = {};
  if (!zyn::GetNavigationQueries().NearestNavigablePoint(point, npc.QueryLayer(), kMeshSearch, &ground)) return false;
  return zyn::DistanceSquared3(ground, point) <= kOnMeshSquared;
}

}  // namespace

void NpcComponent::UpdateBanking(float dt) {
  if (instance == nullptr || npcData == nullptr) return;
  const float yaw = instance->rotation.z;
  if (!locomotion.flying || flyerPaused) {
    flightAnimState = kFlightAnimNone;
  } else if (!IsFlying2D()) {
    float goal = 0.0f;
    if (flightAnimState != kFlightAnimHeld) {
      const float pitch = instance->rotation.x;
      const bool tilted = flightAnimState == kFlightAnimClimbing || flightAnimState == kFlightAnimDescending;
      if (pitch < -kPitchEnter) {
        if (flightAnimState != kFlightAnimDescending) PlayFlightAnimation(*this, kFlightAnimDescending, npcData->diveCommand);
      } else if (pitch > kPitchEnter) {
        if (flightAnimState != kFlightAnimClimbing) PlayFlightAnimation(*this, kFlightAnimClimbing, npcData->climbCommand);
      } else if (!(tilted && std::fabs(pitch) > kPitchLeave) && flightAnimState != kFlightAnimLevel) {
        PlayFlightAnimation(*this, kFlightAnimLevel, npcData->levelFlightCommand);
      }
      if (flightAnimState != kFlightAnimNone && dt > 0.0f) {
        const float turn = zyn::WrapAnglePi(yaw - lastYaw) * (-kBankPerTurn / dt);
        if (std::fabs(turn) > kLeastBank) goal = turn > 0.0f ? -std::min(std::fabs(turn), kMostBank) : std::min(std::fabs(turn), kMostBank);
      }
    }
    const float step = kBankRate * dt;
    flightBank = flightBank < goal ? std::min(flightBank + step, goal) : std::max(flightBank - step, goal);
  }
  lastYaw = yaw;
}

namespace {

/// The flyer tuning of the definition as the flight mover's settings.
zyn::NavFlyerSettings FlyerSettingsFrom(const NpcFlyerTuning& tuning) {
  zyn::NavFlyerSettings settings;
  settings.maximumSpeed = tuning.maximumSpeed;
  settings.accelerationTime = tuning.accelerationTime;
  settings.minimumTurnRadius = tuning.minimumTurnRadius;
  settings.turnAcceleration = tuning.turnAcceleration;
  settings.rollRate = tuning.rollRate;
  settings.arrivalRadius = tuning.arrivalRadius;
  settings.bodyRadius = tuning.bodyRadius;
  settings.volumeFilter = tuning.volumeFilter;
  settings.flags = tuning.flags;
  settings.hoverSpeedFraction = tuning.hoverSpeedFraction;
  settings.hoverRadius = tuning.hoverRadius;
  return settings;
}

}  // namespace

bool NpcComponent::SetFlying(bool on) {
  NpcLocomotion& loco = locomotion;
  if (!on) {
    loco.flyer.reset();
    loco.flying = false;
    flyerPaused = false;
    return false;
  }
  if (instance == nullptr || npcData == nullptr) return loco.flying;
  if (loco.flyer != nullptr) {
    loco.flyer->SetPaused(false);
  } else {
    if (loco.flyerSettings == nullptr)
      loco.flyerSettings = std::make_unique<zyn::NavFlyerSettings>(FlyerSettingsFrom(npcData->flyerTuning));
    loco.flyer = zyn::GetNavigationQueries().CreateFlightMover(*loco.flyerSettings, instance->position,
                                                               GetInstanceForward(*instance), GetInstanceUp(*instance));
  }
  loco.flying = loco.flyer != nullptr;
  flyerPaused = false;
  if (loco.flying) {
    if (loco.mover != nullptr) SetMoverEnabled(false);  // the ground mover is frozen while it flies
    moverRunning = false;
  }
  return loco.flying;
}

void NpcComponent::ResumeFlight() {
  if (locomotion.flying) {
    if (locomotion.mover != nullptr) SetMoverEnabled(false);
    if (flyerPaused && locomotion.flyer != nullptr) locomotion.flyer->SetPaused(false);
    flyerPaused = false;
  }
  flightAnimState = kFlightAnimNone;
  UpdateBanking(0.0f);
}

bool NpcComponent::FindTakeOffPoint(zyn::Vector3* out, bool checkMesh) {
  if (!locomotion.canFly || instance == nullptr) return false;
  zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
  const zyn::NavVolume volume = nav.FindClosestVolume(instance->position, NpcFlightVolumeMask());
  if (!volume.IsValid()) return false;
  zyn::Vector3 point = nav.ClampToVolume(volume, instance->position);
  point.w = 0.0f;
  if (checkMesh && !NearNavigableGround(*this, point)) return false;
  *out = point;
  return true;
}

bool NpcComponent::FindLandingSpot(zyn::Vector3* out, bool checkMesh) {
  if ((!flight2D && !locomotion.flying) || instance == nullptr) return false;
  bfx::AreaHandle area;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, instance->position, QueryLayer(), zyn::kNavAreaAnyHeight);
  if (!area.IsValid()) return false;
  const zyn::Vector3 closest = zyn::GetNavigationQueries().ClosestPoint(area, instance->position);
  zyn::Vector3 spot = zyn::vec::Add(closest, zyn::vec::Scale(GetInstanceForward(*instance), kLandingAhead));
  spot.w = 0.0f;
  if (checkMesh && !NearNavigableGround(*this, spot)) {
    if (!NearNavigableGround(*this, closest)) return false;
    spot = closest;
  }
  *out = spot;
  return true;
}
