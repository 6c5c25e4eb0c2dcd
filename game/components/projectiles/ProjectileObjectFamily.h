#pragma once
// The projectile objects of families 21 and 48: a launcher spawns one at its bone with a launch
// record; its launch state takes the record (damage, speed, placement) and moves it to flight
// (or, in trail mode, to a ground-following trail); each frame the family's process drives the
// states, the kinematic motion and the orientation; impacts damage, stick, stop or remove it,
// and its lifetime or the expiring state takes it out at last.
//
//   zyn::Instance* arrow = zyn::SpawnProjectile(request);     // null: not a family 21/48 kind
//   ...each frame the family runs ProjectileObjectProcess
//   zyn::Instance::SendMessage(arrow, projectile_message::kHit, post);   // a contact
//
// Main thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/components/projectiles/ProjectileObjectState.h"

namespace zyn {

class Instance;
class ProjectileObjectParts;
class ThrownObjectParts;
struct ThrownObjectFamilyData;

inline constexpr uint32_t kProjectileFamilies[] = {21, 48};
/// The motion record's limits a new projectile gets.
inline constexpr float kProjectileMotionLimit = 2500.0f;
/// The launcher ray's collision mask and the drop placement's.
inline constexpr uint32_t kLauncherRayMask = 0x2418C7;
inline constexpr uint32_t kDropRayMask = 3;
/// The ray a kinematic projectile sweeps along each step: it meets objects and the ground
/// alike (the thrown objects' ground probe uses the same).
inline constexpr uint32_t kFlightRayMask = 0x1241083;
/// The drop placement's tries and the reach of its vertical ray above and below.
inline constexpr int kDropTries = 3;
inline constexpr float kDropRayReach = 640.0f;
/// A ray that hits between the launcher and the projectile turns the shot back this much.
inline constexpr float kLauncherRayBounce = 0.25f;

/// One pair of a contact list (the contact messages' data). Runtime only.
struct ProjectileContactPair {
  Instance* sides[2];
  bool hasBodies;
};
struct ProjectileContactList {
  const ProjectileContactPair* pairs;
  uint32_t count;
};

/// What a launcher asks of SpawnProjectile.
struct ProjectileSpawnRequest {
  Instance* launcher = nullptr;
  Instance* aimOwner = nullptr;  ///< whose bone it starts at; the launcher when null
  const Vector3* aimPoint = nullptr;  ///< null: the target's, else the facing
  int32_t bone = -1;
  uint32_t objectId = 0;
  float launchSpeed = 0.0f;
  float damage = 0.0f;
  int32_t damageExtra = 0;
  int32_t blastRadius = 0;
  uint16_t reactions[3] = {};
  float lift = 0.0f;
  int32_t furtherHitValue = 0;
  float gravity = -1.0f;
  Instance* target = nullptr;
  float homingStrength = 0.0f;
  int16_t targetBone = ProjectileLaunchRecord::kTargetOrigin;
  bool fromOwnBone = false;  ///< start at bone 0 of a distinct aim owner, then at the launcher's bone
};

/// Builds a launch record from the request and launches; the new projectile or null.
Instance* SpawnProjectile(const ProjectileSpawnRequest& request);
/// Spawns the object at the aim owner's bone (families 21 and 48 only; a kind flagged one per
/// launcher removes the launcher's older ones), computes its velocity and sends it the launch
/// message with the record. Null when the kind is of another family or the birth fails.
Instance* LaunchProjectile(Instance* launcher, Instance* aimOwner, uint32_t objectId, int32_t bone,
                           ProjectileLaunchRecord& record, const Vector3* aimPoint, bool fromOwnBone);
/// The launch velocity: the ballistic solution to the aim point (a target's bone, the given
/// point or the target's origin) leading the target's velocity, or without any aim the launch
/// speed along the launcher's heading (plus a player's own velocity).
Vector3 ComputeLaunchVelocity(Instance& launcher, Instance& projectile, const ProjectileLaunchRecord& record,
                              const Vector3* aimPoint);

/// The family's data record as the state holds it; null without a valid one.
const ThrownObjectFamilyData* ProjectileDataOf(const Instance& instance);
/// True for a physical object (its object data's kind flag 0x40).
bool IsPhysicalProjectile(const Instance& instance);

/// Both init slots: birth sets up the state and the launch state; teardown frees nothing more.
void ProjectileObjectInit(Instance* instance, void* frameTiming);
/// Each frame: stop requests, the tick, motion and orientation, pending states.
void ProjectileObjectProcess(Instance* instance, void* frameTiming);

uintptr_t ProjectileLaunchState(Instance* instance, const StateMessage& message);
uintptr_t ProjectileFlightState(Instance* instance, const StateMessage& message);
uintptr_t ProjectileTrailState(Instance* instance, const StateMessage& message);
uintptr_t ProjectileStuckState(Instance* instance, const StateMessage& message);
/// After a stop: holds still; the lifetime (when the data gives one) takes it out.
uintptr_t ProjectileStoppedInPlaceState(Instance* instance, const StateMessage& message);
/// Removes the projectile on its next tick.
uintptr_t ProjectileExpiringState(Instance* instance, const StateMessage& message);
/// Flies back to the launcher and goes once there (or when the launcher is gone).
uintptr_t ProjectileReturningState(Instance* instance, const StateMessage& message);
/// Bounced off what it stuck in: flies on under gravity.
uintptr_t ProjectileRicochetState(Instance* instance, const StateMessage& message);
/// Lies where it landed.
uintptr_t ProjectileLandedState(Instance* instance, const StateMessage& message);

/// The parts that put the impact routine (ProjectileImpact) and the thrown-object flight to
/// work on these projectiles' own state; the registration installs both.
ProjectileObjectParts& ProjectileObjectImpactParts();
ThrownObjectParts& ProjectileThrownObjectParts();
/// What a stopped or stuck projectile does next, by its object impact kind.
void ProjectileFinish(Instance& projectile);
/// The messages every state falls back to.
uintptr_t ProjectileCommonHandler(Instance& projectile, const StateMessage& message);
bool IsProjectileInFlight(const Instance& projectile);
/// The trail's velocity while the trail state runs, else the motion record's.
Vector3 GetProjectileVelocity(const Instance& projectile);
/// Takes the projectile out of the world.
void RemoveProjectile(Instance& projectile);

/// The kinematic step: homing, then position += v t + a t^2 / 2, v += a t.
void ProjectileKinematicStep(Instance& projectile, float frames);
/// Keeps a flying projectile flagged to orient along its velocity turned that way.
void ProjectileOrientation(Instance& projectile);

/// Registers families 21 and 48 and installs the thrown-object parts they fly by.
void RegisterProjectileObjectFamilies();

}  // namespace zyn
