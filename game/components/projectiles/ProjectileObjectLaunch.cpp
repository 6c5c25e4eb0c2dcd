// Spawning a projectile object at its launcher and the velocity it leaves with.
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/components/families/FamilyDespawn.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/components/projectiles/ProjectileLaunchParts.h"
#include "game/physics/families/projectiles/LaunchVelocity.h"
#include "game/physics/families/thrown/ThrownFlight.h"

namespace zyn {
namespace projectile_launch {

/// Spawn fills in these launch-record values.
constexpr int32_t kSpawnTargetSegment = 1;
constexpr int32_t kSpawnSecondHitValue = -1;
/// A player character fires opposite its camera's heading.
constexpr float kHalfTurn = 3.14159265f;

// Looks the id up in the object table and compares its family tag with kProjectileFamilies. An
// unknown id, or a record that isn't resident, answers false, so LaunchProjectile gives up before
// anything is born.
bool IsProjectileKind(uint32_t objectId) {
  const ObjectRecord* record = FindObjectRecord(objectId);
  // A record cut short of its family tag names no family.
  if (record == nullptr || record->state != kObjectResident || record->facts.familyRecordSize < sizeof(ObjectFamilyTag))
    return false;
  const uint32_t family = FamilyOfRecord(record->facts.familyRecord);
  for (const uint32_t projectileFamily : kProjectileFamilies)
    if (family == projectileFamily) return true;
  return false;
}

// A kind that is one per launcher leaves only the newest live.
void RemoveOlderOfKind(const Instance& born, const Instance* launcher) {
  // The newborn is skipped by address, since it shares its object data with the ones being looked
  // for. Objects already dying are left alone so they aren't removed twice.
  for (Instance& other : UsedInstances()) {
    if (&other == &born || other.objectData != born.objectData || other.IsDying()) continue;
    const ProjectileObjectState* state = FindProjectileObjectState(&other);
    // Ownership is matched by the launcher's handle, so the same kind fired by another launcher
    // stays live.
    if (state != nullptr && launcher != nullptr && state->launcher == launcher->handle) RemoveProjectile(other);
  }
}

// Moves the aim along a straight line at constant velocity: aim x 10 with target velocity x 4 over
// 0.5 gives 12.
Vector3 Lead(const Vector3& aim, const Vector3& targetVelocity, float time) {
  return {aim.x + targetVelocity.x * time, aim.y + targetVelocity.y * time, aim.z + targetVelocity.z * time, 0.0f};
}

float GravityOf(const Instance& projectile, const ProjectileLaunchRecord& record) {
  // Zero is a real choice here and gives a flight without gravity. Only a negative value, such as
  // the record's default of -1, falls through to the object data.
  if (record.gravity >= 0.0f) return record.gravity;
  const ThrownObjectFamilyData* data = ProjectileDataOf(projectile);
  return data != nullptr ? static_cast<float>(data->defaultGravity) * ThrownObjectFamilyData::kGravityUnit : 0.0f;
}

// Inverts the fall equation, with gravity pulling towards -z. The time must be above zero because
// it divides. With equal heights, time 2 and gravity 10, the upward speed is 10: the climb of 20
// is cancelled by a drop of 20 on arrival.
Vector3 SolveBallisticForTime(const Vector3& from, const Vector3& aim, float time, float gravity) {
  return {(aim.x - from.x) / time, (aim.y - from.y) / time, (aim.z - from.z) / time + gravity * time * 0.5f, 0.0f};
}

Vector3 SolveBallisticForSpeed(const Vector3& from, const Vector3& aim, const Vector3& targetVelocity, float speed,
                               float gravity) {
  // Lead the target by the time a straight shot would take.
  const float distance = Distance(from, aim);
  // Distance 20 at speed 10 leads the target by 2. A speed of zero gives no lead instead of a
  // division by zero.
  const float time = speed > 0.0f ? distance / speed : 0.0f;
  return SolveLaunchVelocity(from, Lead(aim, targetVelocity, time), speed, gravity);
}

}  // namespace projectile_launch

// Picks the aim in order: the target's bone, the aim point, the target's origin, and with none of
// these the launcher's heading. An aimed shot is then solved for a flight time or for a speed,
// starting from the projectile's current position, so the projectile must already be placed.
Vector3 ComputeLaunchVelocity(Instance& launcher, Instance& projectile, const ProjectileLaunchRecord& record,
                              const Vector3* aimPoint) {
  using namespace projectile_launch;
  ProjectileLaunchParts& parts = GetProjectileLaunchParts();
  Vector3 aim = {};
  Vector3 targetVelocity = {};
  if (record.target != nullptr) {
    if (record.targetBone >= 0) {
      aim = parts.BonePosition(*record.target, record.targetBone);
      // Only a bone aim reads the target's velocity. For the other aims it stays zero and Lead
      // returns the point unchanged.
      GetTargetVelocity(record.target, &targetVelocity);
    } else {
      aim = aimPoint != nullptr ? *aimPoint : record.target->position;
    }
  } else if (aimPoint != nullptr) {
    aim = *aimPoint;
  } else {
    const bool player = (launcher.flags & Instance::kPlayerFlag) != 0;
    const float heading = parts.LaunchHeading(launcher) + (player ? kHalfTurn : 0.0f);
    // Heading zero points along -y, hence the negative speed. This branch returns without using
    // gravity, lift or flight time.
    Vector3 v = RotateVectorAboutZ({0.0f, -record.launchSpeed, 0.0f, 0.0f}, heading);
    if (player) v += parts.LauncherVelocity(launcher);
    v.w = 0.0f;
    return v;
  }
  const float gravity = GravityOf(projectile, record);
  // A flight time above zero wins over launchSpeed. Zero and negative times go to the speed solve,
  // which keeps zero out of the divisor.
  if (record.flightTime > 0.0f) return SolveBallisticForTime(projectile.position, Lead(aim, targetVelocity, record.flightTime),
                                                             record.flightTime, gravity);
  // Lift counts against gravity in this solve only: gravity 10 with lift 3 is solved as 7.
  return SolveBallisticForSpeed(projectile.position, aim, targetVelocity, record.launchSpeed, gravity - record.lift);
}

// Gives birth to the object, fills its state, completes the record and sends the launch message.
// The caller's record is changed: velocity and launcher are overwritten, and position is filled if
// it was zero. Null means that nothing was launched or that the object died during launch.
Instance* LaunchProjectile(Instance* launcher, Instance* aimOwner, uint32_t objectId, int32_t bone,
                           ProjectileLaunchRecord& record, const Vector3* aimPoint, bool fromOwnBone) {
  using namespace projectile_launch;
  if (launcher == nullptr || !IsProjectileKind(objectId)) return nullptr;
  Instance* owner = aimOwner != nullptr ? aimOwner : launcher;
  ProjectileLaunchParts& parts = GetProjectileLaunchParts();
  const bool moved = fromOwnBone && owner != launcher;
  // When the shot leaves from the launcher's own bone but another instance owns the aim, the
  // object is born at the owner's bone 0 and then moved. The bone index belongs to the launcher in
  // that case.
  Instance* born = parts.BirthAtBone(*owner, moved ? 0 : bone, objectId);
  if (born == nullptr) return nullptr;
  if (moved) {
    born->position = parts.BonePosition(*launcher, bone);
    born->position.w = 0.0f;
  }
  ProjectileObjectState* state = FindProjectileObjectState(born);
  // Without its family data the newborn can't fly, so it is removed here and not left in the
  // world.
  if (state == nullptr || !state->hasData) {
    RemoveProjectile(*born);
    return nullptr;
  }
  if ((state->data.projectileFlags & ThrownObjectFamilyData::kOneLivePerLauncher) != 0)
    RemoveOlderOfKind(*born, launcher);
  for (float& limit : state->motionLimits) limit = kProjectileMotionLimit;
  // The loop above sets the fourth limit too, so this reset has to follow it.
  state->motionLimits[3] = 0.0f;
  state->launchBone = bone;
  state->launcher = launcher->handle;
  born->spawner = launcher;
  if (HierarchyComponent* links = HierarchyComponent::Of(born); links != nullptr && links->parent != nullptr)
    links->Detach();
  // Needs the final position, so it stays below the move to the launcher's bone.
  record.velocity = ComputeLaunchVelocity(*launcher, *born, record, aimPoint);
  record.launcher = launcher;
  // A zero position counts as not given. SpawnProjectile never sets one, so its shots start where
  // the object was born.
  if (record.position.IsZero()) record.position = born->position;
  Instance::SendMessage(born, projectile_message::kLaunch, &record);
  // Handling the launch message can already end the object, so callers don't receive a dying one.
  return born->IsDying() ? nullptr : born;
}

// Builds the launch record from the request. Fields not assigned here, such as blastFalloff and
// reactions[0], keep the record's defaults. The record is local to this call, so a receiver of the
// launch message must copy what it wants to keep.
Instance* SpawnProjectile(const ProjectileSpawnRequest& request) {
  ProjectileLaunchRecord record;
  record.damage = request.damage;
  record.damageExtra = request.damageExtra;
  record.blastRadius = request.blastRadius;
  record.reactions[1] = request.reactions[1];
  record.reactions[2] = request.reactions[2];
  record.lift = request.lift;
  record.furtherHitValue = request.furtherHitValue;
  record.gravity = request.gravity;
  record.target = request.target;
  record.homingStrength = request.homingStrength;
  record.targetBone = request.targetBone;
  record.launchSpeed = request.launchSpeed;
  record.targetSegment = projectile_launch::kSpawnTargetSegment;
  record.damageScale = 1.0f;
  // Being negative, this makes an aimed shot solve for launchSpeed.
  record.flightTime = -1.0f;
  record.hitValues[1] = projectile_launch::kSpawnSecondHitValue;
  return LaunchProjectile(request.launcher, request.aimOwner, request.objectId, request.bone, record, request.aimPoint,
                          request.fromOwnBone);
}

}  // namespace zyn
