// Every shot an NPC fires, and every object it throws, takes its aim from ComputeShot: the
// target's aim point led by its motion, turned by scatter and the miss angle inside the cone
// the NPC faces, kept off friends and tested for a line of fire. FireWeapon is the trigger.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Angles.h"
#include "engine/core/random/Random.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileTimeoutEventListener.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponData.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcFacing.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcTargetPoints.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/ranged/NpcShotTargets.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace {

/// The weapon's answer to this query (with the distance as a word) is its launch speed in
/// units per 30 Hz frame.
constexpr uint32_t kQueryLaunchAtDistance = 54;
constexpr float kNoTargetDistance = 99999.0f;
constexpr float kLargestQueryDistance = 4294967040.0f;  // the largest float below 2^32
constexpr float kLookAtNearest = 10.0f;      // a nearer look-at point is not pulled short
constexpr float kHighAim = 150.0f;           // an aim this far above is not pulled short
constexpr float kHighLookAtRaise = 50.0f;
constexpr float kStandOffShare = 0.25f;      // a look-at shot is pulled short by at most this share
constexpr float kLeadExtraSeconds = 0.25f;
constexpr float kFastTargetSpeedSquared = 625.0f;  // 25 units per second
constexpr float kSameSideAngle = 0.00872665f;      // half a degree
constexpr float kOneDegree = 0.0174533f;
constexpr float kMissSpeedPerTimeScale = 3.3f;
constexpr float kMissLookAheadPerTimeScale = 0.033f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kFriendStandOff = 100.0f;
constexpr float kFriendShotShare = 0.8f;     // a friend farther along than this share is passed
constexpr float kNoMaximumDistance = -1.0f;
constexpr uint32_t kTargetMemoryMs = 5000;   // a remembered place this recent may be shot at
constexpr float kHalf = 0.5f;
/// The fire messages: a shot of the weapon linked by the current state (its entry 91 lists
/// the value 3), else a plain one.
constexpr uint32_t kLinkedFireMessage = 0xEC69BD89;
constexpr uint32_t kFireMessage = 0x16E068D0;
constexpr int16_t kLinkedWeaponEntry = 91;
constexpr int32_t kLinkedWeaponValue = 3;
constexpr int32_t kArcLobbed = 1;
constexpr int32_t kArcBallistic = 2;
constexpr int32_t kNoShotIndex = -1;
constexpr int32_t kAnySenseKind = 0;
constexpr const char* kReadyForMobileAttack = "npc_ready_for_mobile_ranged_attack";

float ToRadians(float degrees) { return degrees / kNpcDegreesPerRadian; }

float LaunchSpeed(zyn::Instance* weapon, float distance) {
  if (weapon == nullptr) return 0.0f;
  const float rounded = std::nearbyint(distance);
  const uint32_t word = rounded >= kLargestQueryDistance ? UINT32_MAX
                        : rounded > 0.0f                  ? static_cast<uint32_t>(rounded)
                                                          : 0u;
  const uintptr_t answer = zyn::Instance::QueryWithData(weapon, kQueryLaunchAtDistance, &word);
  return static_cast<float>(static_cast<uint32_t>(answer));
}

/// +1 or -1 from one draw of the shared generator.
float RandomSide() { return zyn::RandomBelow(2) == 0 ? 1.0f : -1.0f; }

/// The side that puts the shot behind a turn `ahead` (radians) of the NPC's aim: a random one
/// when the two are within `sameSide`.
float SideBehind(float ahead, float sameSide) {
  if (std::fabs(ahead) <= sameSide) return RandomSide();
  return ahead > 0.0f ? -1.0f : 1.0f;
}

float HorizontalDistance(const zyn::Vector3& a, const zyn::Vector3& b) {
  const float x = a.x - b.x, y = a.y - b.y;
  return std::sqrt(x * x + y * y);
}

zyn::Vector3 Towards(const zyn::Vector3& from, const zyn::Vector3& to, float distance) {
  const zyn::Vector3 d = {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
  const float length = d.Length();
  if (!(length > 0.0f)) return from;
  const float t = distance / length;
  return zyn::Vector3{from.x + d.x * t, from.y + d.y * t, from.z + d.z * t, 0.0f};
}

bool IsLobbed(const zyn::WeaponData* data) {
  return data != nullptr && (data->arcKind == kArcLobbed || data->arcKind == kArcBallistic);
}

bool IsProjectileActive(const zyn::Instance& projectile) {
  const zyn::ProjectileComponent* component = zyn::FindProjectileComponent(&projectile);
  if (component == nullptr) return false;
  const zyn::ProjectileState state = component->state;
  return state == zyn::ProjectileState::kFlying || state == zyn::ProjectileState::kAttached ||
         state == zyn::ProjectileState::kPulling;
}

}  // namespace

float NpcComponent::GetScatterAngle() const {
  if (scatter.smallestDegrees == 0.0f || scatter.largestDegrees == 0.0f || GetTarget() == nullptr) return 0.0f;
  return zyn::RandomFloatInRange(scatter.smallestDegrees, scatter.largestDegrees);
}

bool NpcComponent::ComputeShot(zyn::Instance* weapon, zyn::WeaponShotParams& shot) {
  shot.weapon = zyn::HandleOf(weapon);
  shot.shooter = zyn::HandleOf(instance);
  shot.flags[0] = 1;
  shot.flags[1] = 0;
  const zyn::WeaponComponent* component = zyn::FindWeaponComponentInTree(weapon);
  const zyn::WeaponData* weaponData = component != nullptr ? component->data : nullptr;
  const float standOff = weaponData != nullptr ? weaponData->standOffDistance : 0.0f;
  zyn::Instance* target = zyn::GetInstance(shot.target);
  zyn::Vector3 aim = {};
  float speed = 0.0f;
  bool usable = true;
  const auto finish = [&]() {
    shot.aimPoint = aim;
    shot.launchSpeed = shot.secondLaunchValue = shot.verticalLimit = speed;
    shot.index = kNoShotIndex;
    shot.value0 = 0.0f;
    return usable;
  };
  if (instance == nullptr || npcData == nullptr) {
    usable = false;
    return finish();
  }
  const zyn::Vector3 from = instance->position;

  if (useLookAtPoint) {
    aim = lookAtPoint;
    const zyn::Vector3 d = {aim.x - from.x, aim.y - from.y, aim.z - from.z, 0.0f};
    float distance = d.Length();
    if (distance > kLookAtNearest && standOff != 0.0f) {
      if (d.z > kHighAim) {
        aim.z += kHighLookAtRaise;
      } else if (target == nullptr || !IsHiddenInCover(*target)) {
        const float shortBy = std::min(standOff, kStandOffShare * distance);
        aim = Towards(aim, from, shortBy);
        distance -= shortBy;
      }
    }
    speed = LaunchSpeed(weapon, distance);
    return finish();
  }
  if (target == nullptr) {
    speed = LaunchSpeed(weapon, kNoTargetDistance);
    usable = false;
    return finish();
  }

  // The point aimed at, before the lead.
  const float targetDistance = GetTargetInfo(*target).distance;
  zyn::Vector3 unled;
  if (weaponData != nullptr && weaponData->aimAtPosition != 0) {
    unled = targetDistance < npcData->minRange ? Towards(from, target->position, npcData->minRange) : target->position;
  } else {
    unled = GetNpcAttackWorld().AttackPoint(*target, NpcAttackWorld::kNoPoint);
    unled += NpcAimOffset(target, *instance);
  }

  // Led by the target's ground motion over the projectile's flight.
  zyn::Vector3 velocity = {};
  target->GetVelocity(velocity);
  // Per frame, as the instance moves; the lead works in units per second.
  const zyn::Vector3 groundVelocity = {velocity.x * kNpcFramesPerSecond, velocity.y * kNpcFramesPerSecond, 0.0f, 0.0f};
  float shotDistance = zyn::Distance(unled, from);
  float groundDistance = HorizontalDistance(unled, from);
  speed = LaunchSpeed(weapon, shotDistance);
  const float flightSeconds = speed > 1.0f ? shotDistance / (speed * kNpcFramesPerSecond) : 0.0f;
  const float leadSeconds = flightSeconds + kLeadExtraSeconds;
  zyn::Vector3 led = {unled.x + groundVelocity.x * leadSeconds, unled.y + groundVelocity.y * leadSeconds, unled.z,
                      0.0f};
  if (standOff != 0.0f && std::fabs(led.z - from.z) <= kHighAim) {
    shotDistance -= standOff;
    groundDistance -= standOff;
  }

  // The turn from the NPC's facing, kept inside its cone, then strayed.
  const float cone = ToRadians(targetBeforeAttackTarget ? npcData->targetFacingTolerance : npcData->facingTolerance);
  float turn = std::clamp(GetFacingAngleTo(led), -cone, cone);
  const float scatterDegrees = GetScatterAngle();
  if (scatterDegrees != 0.0f) {
    const bool fast = groundVelocity.LengthSquaredXY() > kFastTargetSpeedSquared;
    const float side = scatter.movingTargetBias && fast
                           ? SideBehind(zyn::WrapAnglePi(turn - GetFacingAngleTo(unled)), kSameSideAngle)
                           : RandomSide();
    turn += side * ToRadians(scatterDegrees);
    const float widest = ToRadians(std::max(std::fabs(scatter.smallestDegrees), std::fabs(scatter.largestDegrees)));
    if (scatter.vertical != 0.0f && widest > kOneDegree)
      led.z += scatter.vertical * std::fabs(ToRadians(scatterDegrees)) / widest;
  }
  if (missAngle > 0.0f) {
    const float timeScale = zyn::GetFrameTimeScale().Get();
    float side = RandomSide();
    if (timeScale > 0.0f && velocity.Length() >= kMissSpeedPerTimeScale * timeScale) {
      const float ahead = kMissLookAheadPerTimeScale * timeScale;
      const zyn::Vector3 next = {target->position.x + velocity.x / ahead, target->position.y + velocity.y / ahead,
                                 target->position.z + velocity.z / ahead, 0.0f};
      side = SideBehind(GetFacingAngleTo(next) - turn, kOneDegree);
    }
    turn += side * ToRadians(missAngle);
  }
  if (npcData->characterModeScatter > 0.0f && IsCharacterInModeTwo(*target))
    turn += RandomSide() * ToRadians(npcData->characterModeScatter);

  // The aim rebuilt from the heading of what the NPC shoots from (the object it uses, else itself).
  const zyn::Instance* base = FirstUsedObject();
  const float theta = zyn::HeadingOfForward(base != nullptr ? *base : *instance) + kQuarterTurn + turn;
  aim = zyn::Vector3{from.x - zyn::Cos(theta) * groundDistance, from.y - zyn::Sin(theta) * groundDistance, led.z, 0.0f};

  // Kept off a friend in the line: short of it, or halfway to one that stands close.
  zyn::Vector3 friendPoint = {};
  MuzzleMarker cover;
  const MuzzleMarker* fromCover = inCover && HeldCoverMarker(*this, &cover) ? &cover : nullptr;
  if (!IsLobbed(weaponData) && FindFriendlyInLineOfFire(target, fromCover, 0.0f, &friendPoint, false, kFriendStandOff,
                                                        kNoMaximumDistance, nullptr)) {
    const float friendDistance = HorizontalDistance(friendPoint, from);
    if (friendDistance < kFriendShotShare * shotDistance) {
      if (friendDistance > kFriendStandOff) {
        zyn::Vector3 back = {from.x - friendPoint.x, from.y - friendPoint.y, 0.0f, 0.0f};
        back.NormalizeXYOrZero();
        aim = {friendPoint.x + back.x * kFriendStandOff, friendPoint.y + back.y * kFriendStandOff, friendPoint.z, 0.0f};
      } else {
        aim = {(friendPoint.x + from.x) * kHalf, (friendPoint.y + from.y) * kHalf, (friendPoint.z + from.z) * kHalf,
               0.0f};
      }
    }
  }

  // In range, and a line of fire to the aim (or to where the target was last sensed).
  if (targetDistance < npcData->minRange) return finish();
  if (targetDistance > npcData->maxRange) {
    usable = false;
    return finish();
  }
  const bool arcLine =
      IsLobbed(weaponData) || grenadeThrowUnderWay || (npcData->flagWord & NpcData::kRangedArcLines) != 0;
  if (arcLine) {
    usable = TestArcFireLine(nullptr, target, aim, nullptr, nullptr, true);
    return finish();
  }
  NpcSightQuery query;
  query.Init(*this, target);
  query.flags |= NpcSightQuery::kExplicitTargetPoint | NpcSightQuery::kStartAtHeadMarker | NpcSightQuery::kBodyShape;
  query.targetPoint = aim;
  zyn::Vector3 end = {};
  if (query.Test(&end)) return finish();
  const float halfway = kHalf * targetDistance;
  usable = false;
  if (zyn::Distance(end, from) >= halfway) return finish();
  const SenSys::SenseMemoryEntry* memory = senses.FindEntry(target, kAnySenseKind, 0);
  if (memory == nullptr || NpcNow() - memory->lastTime >= kTargetMemoryMs) return finish();
  query.targetPoint = memory->position;
  if (query.Test(&end) || zyn::Distance(end, from) > halfway) {
    usable = true;
    aim = memory->position;
  }
  return finish();
}

void NpcComponent::FireWeapon(zyn::Instance* weapon, const zyn::Instance* target) {
  if (instance == nullptr || !instance->IsNetMaster()) return;
  const zyn::Instance* aimAt = GetForcedNextAttackTarget();
  if (aimAt != nullptr) {
    forcedNextAttackTarget = {0, 0};
  } else {
    aimAt = target != nullptr ? target : GetAttackTarget() != nullptr ? GetAttackTarget() : GetTarget();
  }
  if (aimAt == nullptr) return;
  zyn::WeaponComponent* component = zyn::FindWeaponComponentInTree(weapon);
  if (component != nullptr && component->instance != nullptr) {
    zyn::Instance* firing = component->instance;
    zyn::WeaponShotParams shot;
    shot.target = aimAt->handle;
    const bool usable = ComputeShot(firing, shot);
    zyn::EventManager* events = zyn::GetEventManager();
    zyn::Instance* previous = zyn::GetInstance(liveProjectile);
    if (events != nullptr && previous != nullptr && IsProjectileActive(*previous))
      events->SendByName(zyn::ProjectileTimeoutEventListener::kEventName, previous, 0, nullptr, 0);
    const zyn::StateControl* controller = stateControl != nullptr ? stateControl->Controller(0) : nullptr;
    const bool linked =
        controller != nullptr && controller->CurrentStateListsValue(kLinkedWeaponEntry, kLinkedWeaponValue);
    if (events != nullptr)
      events->SendMessage(firing, linked ? kLinkedFireMessage : kFireMessage, reinterpret_cast<uintptr_t>(&shot));
    zyn::Instance* projectile = component->GetLoadedProjectile();
    if (!usable && projectile != nullptr) {
      zyn::QueueInstanceRemoval(*projectile);
      projectile = nullptr;
    }
    liveProjectile = zyn::HandleOf(projectile);
  }
  SetNpcBoolVariable(instance, kReadyForMobileAttack, false);
}
