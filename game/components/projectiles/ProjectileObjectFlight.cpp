// The projectile object's birth, its per-frame process and its launch, flight and trail states.
#include <cmath>
#include <cstddef>
#include <span>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/FamilyDespawn.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/projectiles/CatchDistance.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/components/projectiles/ProjectileObjectImpact.h"
#include "game/components/projectiles/ProjectileLaunchParts.h"
#include "game/components/projectiles/ThrownObjectContacts.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/thrown/ThrownFlight.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace projectile_flight {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
constexpr uint32_t kDegreesInTurn = 360;
constexpr uint32_t kAnimationChannel = 0;
constexpr uint32_t kPlayToEnd = 2;
/// The trail's width slope divides its arc height by a quarter of the start width squared.
constexpr float kWidthSlopeShare = 0.25f;
// Below this growth span TrailWidth skips its division and answers the end width.
constexpr float kSmallestEndWidthSpan = 0.00001f;
/// The trail timer re-arms 75 ms plus up to 49 ms ahead.
constexpr uint32_t kTrailTimerBaseMs = 75;
constexpr uint32_t kTrailTimerSpreadMs = 50;
/// The collision group a projectile's launcher-held entries belong to; off at launch.
constexpr int32_t kHeldCollisionGroup = 9;
/// The launcher's answer to this query is the object that catches its kind-7 projectiles.
constexpr uint32_t kCatchObjectQuery = 385;
/// What 0xB5615E4C tells the launcher when it caught its projectile.
constexpr uintptr_t kCaughtWord = 3;
/// The damage message a trail's hit sends: kind 1, no extra byte.
constexpr int32_t kTrailDamageKind = 1;
constexpr uint8_t kTrailDamageExtraByte = 255;

Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

void Play(Instance& instance, uint8_t animation) {
  if (animation != ThrownObjectFamilyData::kNoAnimation)
    GetFamilyAnimPlayer().PlayAnim(instance, kAnimationChannel, animation);
}

/// The body of a physical projectile, or null (a kinematic one, or no body yet).
PhysicsBody* BodyOfPhysical(const Instance& instance) {
  // Null has a meaning for the callers: Launch and ProjectileObjectProcess take it to say that the
  // motion record moves the projectile, so a physical one without a body is stepped kinematically.
  return IsPhysicalProjectile(instance) ? ProjectileComponent::BodyOf(&instance) : nullptr;
}

/// A physical projectile flies against gravity with mass x (this + lift) upward.
constexpr float kFlightLiftBase = 0.9492f;

// Scaling by the mass gives light and heavy bodies the same upward acceleration. Launch applies it
// once and ProjectileFlightState again on its ticks, so a change of lift takes effect from the
// next tick.
void Lift(PhysicsBody& body, float lift) { body.AddForce({0.0f, 0.0f, body.mass * (kFlightLiftBase + lift), 0.0f}); }

/// The rotation that turns unit vector `from` onto unit vector `to` (identity when opposite
/// vectors leave no single axis, or either is zero).
Quaternion RotationOnto(const Vector3& from, const Vector3& to) {
  // The cross product with 1 + dot as w is an unnormalised quaternion of the half angle, which
  // spares any trigonometry. From (1,0,0) to (0,1,0) it is (0,0,1,1), normalised to
  // (0,0,0.707,0.707): a quarter turn about z. Opposite vectors give length 0 and would divide by
  // zero without the test below.
  const Vector3 axis = Cross(from, to);
  const float w = 1.0f + Dot3(from, to);
  Quaternion q = {axis.x, axis.y, axis.z, w};
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(length > kNearZeroLane)) return {0.0f, 0.0f, 0.0f, 1.0f};
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

void RearmTrailTimer(ProjectileObjectState& state) {
  if ((state.data.projectileFlags & ThrownObjectFamilyData::kTrailTimer) == 0) return;
  const uint32_t now = GetShellNeighbour().GameClockMs();
  // The signed difference keeps the comparison right when the millisecond clock wraps: with the
  // timer at 0xFFFFFFF0 and the clock at 5 the difference is 21, so it counts as due.
  if (static_cast<int32_t>(now - state.nextTrailTimeMs) < 0) return;
  state.nextTrailTimeMs = now + kTrailTimerBaseMs + static_cast<uint32_t>(RuntimeRand()) % kTrailTimerSpreadMs;
}

// A player character's shot checks the path from the bone that carried it to the projectile:
// a wall in between turns the shot back off the wall.
void CheckLauncherRay(Instance& projectile, ProjectileObjectState& state, ProjectileLaunchRecord& record) {
  // The detach and the group rule serve every launcher; the ray further down is for player
  // characters alone. Launch skips this whole function for kinds flagged kSkipLauncherRay.
  if (HierarchyComponent* links = HierarchyComponent::Of(&projectile); links != nullptr && links->parent != nullptr)
    links->Detach();
  // What only held it in the launcher's hand stops colliding once it flies.
  if (CollideComponent* collide = FindCollideComponent(&projectile)) collide->AddGroupRule(false, kHeldCollisionGroup);
  Instance* launcher = record.launcher;
  if (launcher == nullptr || (launcher->flags & Instance::kPlayerFlag) == 0) return;
  ProjectileLaunchParts& parts = GetProjectileLaunchParts();
  ProjectileRayHit hit;
  if (!parts.CastRay(parts.BonePosition(*launcher, state.launchBone), projectile.position, kLauncherRayMask, launcher,
                     &hit))
    return;
  // A trail keeps the obstacle as its own hit, so StepTrail ends it on its first step instead of
  // letting it grow. When the ray met no instance just the flag is set, as there is nobody to
  // damage.
  if (state.hasTrail) {
    state.trail.hit = true;
    if (hit.instance != nullptr) {
      state.trail.hitPoint = hit.point;
      state.trail.hitInstance = hit.instance->handle;
    }
  }
  const Vector3& n = hit.normal;
  // Mirrors the velocity about the surface, v - 2(v.n)n, which needs a unit normal. With v =
  // (8,0,0) and n = (-1,0,0), along is -16, the mirrored velocity is (-8,0,0) and the bounce share
  // leaves (-2,0,0). The result is written into the caller's record, where LaunchVelocityOf picks
  // it up.
  const float along = 2.0f * Dot3(record.velocity, n);
  record.velocity = Scale(Sub(record.velocity, Scale(n, along)), kLauncherRayBounce);
}

void CopyLaunchValues(ProjectileObjectState& state, const ProjectileLaunchRecord& record) {
  const ThrownObjectFamilyData& data = state.data;
  state.damage = record.damage;
  state.damageExtra = record.damageExtra;
  state.blastRadius = record.blastRadius;
  state.blastFalloff = record.blastFalloff;
  // Positive values in the object's data win over the launcher's; zero or less leaves the record's
  // value standing. Mode 1 can replace both falloff and radius, trail mode the falloff alone, so a
  // trail's radius, which is also its reach in StepTrail, comes from the record.
  if (data.mode == 1) {
    if (data.blastFalloffMode1 > 0) state.blastFalloff = data.blastFalloffMode1;
    if (data.blastRadiusMode1 > 0) state.blastRadius = data.blastRadiusMode1;
  } else if (data.mode == ThrownObjectFamilyData::kTrailMode && data.blastFalloffMode2 > 0) {
    state.blastFalloff = data.blastFalloffMode2;
  }
  state.damageKinds[0] = record.damageKinds[0];
  state.damageKinds[1] = record.damageKinds[1];
  state.lift = record.lift;
  // A negative gravity in the record asks for the data's default, while zero is a real value and
  // gives a straight flight.
  state.gravity = record.gravity < 0.0f ? static_cast<float>(data.defaultGravity) * ThrownObjectFamilyData::kGravityUnit
                                        : record.gravity;
  state.damageScale = record.damageScale;
  for (int i = 0; i < 3; ++i) state.reactions[i] = record.reactions[i];
  state.hitValues[0] = record.hitValues[0];
  state.hitValues[1] = record.hitValues[1];
  state.furtherHitValue = record.furtherHitValue;
  // Kept as a handle because the launcher may go before the projectile does; later users resolve
  // it again and check for null. It replaces the spawner that ProjectileObjectInit entered.
  state.launcher = record.launcher != nullptr ? record.launcher->handle : InstanceHandle{0, 0};
  state.startPosition = record.position;
}

// Up to three random spots around the centre; the first with ground under it takes the object.
void DropPlace(Instance& projectile, ProjectileObjectState& state, const ProjectileLaunchRecord& record) {
  state.velocity = {};
  state.acceleration = {};
  state.lift = 0.0f;
  Vector3 centre = record.position;
  if (record.target != nullptr) {
    Vector3 toward = Sub(record.target->position, centre);
    // Height is dropped before normalising, so the offset keeps its full length on the horizontal
    // plane. A target straight above or below gives a zero direction and leaves the centre where
    // it is.
    toward.z = 0.0f;
    toward.NormalizeOrZero();
    centre = Add(centre, Scale(toward, static_cast<float>(state.data.dropOffset)));
  }
  ProjectileLaunchParts& parts = GetProjectileLaunchParts();
  for (int attempt = 0; attempt < kDropTries; ++attempt) {
    const float angle = static_cast<float>(static_cast<uint32_t>(RuntimeRand()) % kDegreesInTurn) * kDegreesToRadians;
    // The radius is drawn evenly between 0 and dropRadius, not evenly over the disc, so spots
    // gather towards the centre. A draw of half the maximum with a dropRadius of 200 lands 100
    // away.
    const float radius = static_cast<float>(RuntimeRand()) * (1.0f / static_cast<float>(kRuntimeRandMax)) *
                         static_cast<float>(state.data.dropRadius);
    const Vector3 spot = {centre.x + Cos(angle) * radius, centre.y + Sin(angle) * radius, centre.z, 0.0f};
    ProjectileRayHit hit;
    // Starting above the spot lets the ray find ground that lies higher than the centre as well as
    // lower.
    if (parts.CastRay({spot.x, spot.y, spot.z + kDropRayReach, 0.0f}, {spot.x, spot.y, spot.z - kDropRayReach, 0.0f},
                      kDropRayMask, &projectile, &hit)) {
      projectile.position = hit.point;
      projectile.position.w = 0.0f;
      SetStateHandler(projectile, &ProjectileLandedState, 0);
      return;
    }
  }
  // Without ground under any of the tries the object has nowhere to lie, so it is taken out
  // instead of being left in its launch state.
  RemoveProjectile(projectile);
}

Vector3 LaunchVelocityOf(const Instance& projectile, const ProjectileLaunchRecord& record) {
  if (record.fireAlongFacing == 0) return record.velocity;
  const Quaternion facing = projectile.GetRotationQuaternion();
  const Vector3 v = record.velocity;
  // A record velocity purely along y is read as a local one and keeps its sign. Anything else
  // gives just its speed, sent along local -y, the projectile's nose: (3,0,4) becomes (0,-5,0)
  // before the facing turns it. A shot bounced by CheckLauncherRay can therefore lose its new
  // direction here but keeps its reduced speed.
  const Vector3 local = v.x == 0.0f && v.z == 0.0f ? Vector3{0.0f, v.y, 0.0f, 0.0f} : Vector3{0.0f, -v.Length(), 0.0f, 0.0f};
  return QuaternionRotate(facing, local);
}

void TakeHoming(ProjectileObjectState& state, const ProjectileLaunchRecord& record) {
  // The negated test also turns away a NaN strength. Without homing the target handle is left
  // alone, and ProjectileKinematicStep steers only while that handle resolves.
  if (record.target == nullptr || !(record.homingStrength > 0.0f)) {
    state.homingOrigin = record.position;
    return;
  }
  state.targetHandle = record.target->handle;
  state.targetSegment = record.targetSegment;
  state.homingStrength = record.homingStrength;
  // A record without a positive time leaves the state's own homing time in force.
  if (record.homingTimeMs > 0) state.homingTimeMs = record.homingTimeMs;
  state.homingLimit = record.homingLimit;
}

// The order matters. The launcher ray may change record.velocity, so it precedes LaunchVelocityOf;
// the values are copied before DropPlace, which clears the lift again, and before the lift and
// gravity are put to use. A drop placement ends here, with its state already chosen or the object
// removed.
void Launch(Instance& projectile, ProjectileObjectState& state, ProjectileLaunchRecord& record) {
  if ((state.data.projectileFlags & ThrownObjectFamilyData::kSkipLauncherRay) == 0)
    CheckLauncherRay(projectile, state, record);
  CopyLaunchValues(state, record);
  if ((state.data.projectileFlags & ThrownObjectFamilyData::kDropPlacement) != 0) {
    DropPlace(projectile, state, record);
    return;
  }
  const Vector3 v = LaunchVelocityOf(projectile, record);
  const Quaternion facing = projectile.GetRotationQuaternion();
  // Local +y points out of the projectile's tail. ProjectileOrientation later turns this direction
  // onto the reverse of the velocity, starting from the facing saved below.
  state.referenceDirection = QuaternionRotate(facing, {0.0f, 1.0f, 0.0f, 0.0f});
  state.baseOrientation = facing;
  TakeHoming(state, record);
  state.startVelocity = v;
  if (PhysicsBody* body = BodyOfPhysical(projectile)) {
    // The body flies it: the motion record stays still.
    body->linearVelocity = v;
    Lift(*body, state.lift);
  } else {
    state.velocity = v;
    state.acceleration = {0.0f, 0.0f, -state.gravity, 0.0f};
  }
  // Must be filled in before the handler is set, because the trail state's enter message takes its
  // direction from it.
  state.trail.velocity = v;
  SetStateHandler(projectile, state.data.mode == ThrownObjectFamilyData::kTrailMode ? &ProjectileTrailState
                                                                                    : &ProjectileFlightState, 0);
}

// A projectile its launcher catches: within the catch distance of the launcher's catch object
// the launcher is told and the projectile stops flying.
void CatchByLauncher(Instance& projectile, ProjectileObjectState& state) {
  Instance* launcher = GetInstance(state.launcher);
  if (launcher == nullptr) return;
  const auto* catcher = reinterpret_cast<const Instance*>(Instance::Query(launcher, kCatchObjectQuery));
  if (catcher == nullptr) return;
  // The distance must be strictly smaller. The check runs on the flight tick, ahead of the frame's
  // kinematic step, so it judges the position the previous frame ended at.
  if (!(Distance(projectile.position, catcher->position) < GetCatchDistance(projectile, *launcher))) return;
  Instance::SendMessage(launcher, projectile_message::kGrappleRelease, reinterpret_cast<const void*>(kCaughtWord));
  state.velocity = {};
}

// A trail that met something goes, and what it met takes the trail's damage.
void EndTrailAtHit(Instance& projectile, const ProjectileObjectState& state) {
  Instance* hit = GetInstance(state.trail.hitInstance);
  // The state is still read after this call, and ProjectileObjectProcess asks IsDying() once its
  // handlers have run, so removal must not free the instance or its state on the spot.
  RemoveProjectile(projectile);
  if (hit == nullptr || !(state.damage > 0.0f)) return;
  Vector3 direction = state.trail.velocity;
  direction.NormalizeOrZero();
  SendDamageMessage(hit, MakeDamageMessage(&projectile, state.damage * state.damageScale, kTrailDamageKind,
                                           state.damageKinds[0], state.damageKinds[1], &state.trail.hitPoint,
                                           &direction, kTrailDamageExtraByte, nullptr));
}

void InstallPending(Instance& projectile, ProjectileObjectState& state) {
  if (!state.pendingFlagged) return;
  // Cleared before the switch, so a change requested while the new handler is being set is kept
  // for the next frame. A pending handler equal to the current one is dropped and does not enter
  // its state again.
  state.pendingFlagged = false;
  if (state.pendingHandler != nullptr && state.pendingHandler != state.stateHandler)
    SetStateHandler(projectile, state.pendingHandler, 0);
}

void ApplyStopRequest(Instance& projectile, ProjectileObjectState& state) {
  if (state.stopRequest < 0) return;
  // A lifetime in the data takes precedence and starts counting from its full value; the animation
  // channel is touched only when there is none. The bodies go in either case, and resetting the
  // request at the end makes it act once.
  if (state.data.HasLifetime()) {
    state.lifetime = static_cast<float>(state.data.lifetimeWord);
    state.lifetimeRunning = true;
  } else if (state.stopRequest != ThrownObjectFamilyData::kNoAnimation) {
    GetFamilyAnimPlayer().SetChannelMode(projectile, kAnimationChannel, 0);
  }
  GetProjectileLaunchParts().RemoveBodies(projectile);
  state.stopRequest = ProjectileObjectState::kNoStopRequest;
}

// The trail's width grows linearly from the start to the end width over the growth share of
// the radius.
float TrailWidth(const ThrownObjectFamilyData& data, float travelled, float radius) {
  const float span = static_cast<float>(data.trailGrowthPercent) * radius / kPercent;
  if (!(span > kSmallestEndWidthSpan)) return data.trailEndWidth;
  // Past the span the share stays at 1. With a span of 200, a start width of 10 and an end width
  // of 30, a trail that has travelled 50 has share 0.25 and width 15.
  const float share = travelled < span ? travelled / span : 1.0f;
  return static_cast<float>(data.trailStartWidth) + (data.trailEndWidth - data.trailStartWidth) * share;
}

void StepTrail(Instance& projectile, ProjectileObjectState& state, float frames) {
  if (!state.hasTrail) {
    RemoveProjectile(projectile);
    return;
  }
  // Tested before the trail moves, so an obstacle found at launch ends it without any growth.
  if (state.trail.hit) {
    EndTrailAtHit(projectile, state);
    return;
  }
  ProjectileTrail& trail = state.trail;
  trail.current = Add(trail.current, Scale(trail.velocity, frames));
  const float radius = static_cast<float>(state.blastRadius);
  Vector3 run = Sub(trail.current, trail.start);
  const float travelled = run.Length();
  // Written as a negation so that a zero radius ends the trail on its first step. Overshoot is
  // pulled back onto the radius: 320 travelled with a radius of 300 scales the run by 300/320. The
  // test for travelled > 0 below keeps a trail that has not moved from dividing by zero.
  const bool ended = !(travelled < radius);
  if (ended && travelled > 0.0f) trail.current = Add(trail.start, Scale(run, radius / travelled));
  trail.width = TrailWidth(state.data, ended ? radius : travelled, radius);
  RearmTrailTimer(state);
  projectile.position = trail.current;
  if (ended) RemoveProjectile(projectile);
}

// A kinematic projectile keeps no contacts of its own: what lies along the step it just took
// is its impact, met at the point where the step reached it.
void SweepStep(Instance& projectile, ProjectileObjectState& state) {
  if (state.stateHandler != &ProjectileFlightState && state.stateHandler != &ProjectileRicochetState) return;
  ProjectileRayHit hit;
  // The ray covers the step just taken, so previousPosition must hold the point before the move;
  // ProjectileKinematicStep sets it right before adding the step.
  if (!GetProjectileLaunchParts().CastRay(projectile.previousPosition, projectile.position, kFlightRayMask, &projectile,
                                          &hit))
    return;
  // Meeting its own launcher is no impact: the projectile keeps the full step, and nothing else is
  // looked for along it.
  if (hit.instance != nullptr && hit.instance->handle == state.launcher) return;
  // Pulled back to the surface before the impact is told, so that the handlers find the projectile
  // where it struck and not beyond it.
  projectile.position = hit.point;
  projectile.position.w = 0.0f;
  // An instance goes through the current state's handler, which decides what a hit means; a hit
  // without an instance goes straight to the impact routine, with null standing for the world.
  if (hit.instance != nullptr) {
    Instance::SendMessage(&projectile, projectile_message::kHit, hit.instance);
  } else {
    ProjectileImpact(projectile, nullptr);
  }
}

// The object's tagged record, as far as its section holds it.
std::span<const std::byte> ObjectRecordBytes(const Instance& instance) {
  const ObjectData* data = instance.objectData;
  if (data == nullptr || data->familyRecord == nullptr) return {};
  return {static_cast<const std::byte*>(data->familyRecord), data->familyRecordSize};
}

}  // namespace projectile_flight

const ThrownObjectFamilyData* ProjectileDataOf(const Instance& instance) {
  const ProjectileObjectState* state = FindProjectileObjectState(&instance);
  // The pointer leads into the state itself, so it is good only as long as the state lives.
  return state != nullptr && state->hasData ? &state->data : nullptr;
}

bool IsPhysicalProjectile(const Instance& instance) {
  constexpr uint8_t kPhysicalObject = 0x40;
  return instance.objectData != nullptr && (instance.objectData->flags & kPhysicalObject) != 0;
}

ProjectileObjectState* FindProjectileObjectState(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  // Only the head of the user data is looked at. If an entry of another type sits there the answer
  // is null, and the state handlers then return 0 without doing anything.
  return dynamic_cast<ProjectileObjectState*>(instance->userData->head);
}

void RemoveProjectile(Instance& projectile) { Despawn(projectile); }

void ProjectileObjectInit(Instance* instance, void*) {
  if (instance == nullptr) return;
  // This function serves both birth and teardown; testing the removal flag before the allocation
  // keeps a teardown from pushing a second state.
  const ObjectComponent* object = GetObjectComponent(instance);
  // Teardown: the state goes with the user data; the trail holds no copied entries.
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) return;
  auto* state = new ProjectileObjectState();
  const char* why = nullptr;
  // A record that cannot be read leaves hasData false, and ProjectileObjectProcess then passes the
  // object by: no ticks, no motion, no lifetime.
  state->hasData = ReadThrownObjectFamilyData(projectile_flight::ObjectRecordBytes(*instance), &state->data, &why);
  state->hasTrail = state->hasData && state->data.mode == ThrownObjectFamilyData::kTrailMode;
  state->stateFlags = ProjectileObjectState::kInitialFlags;
  GetOrCreateUserDataComponent(*instance).Push(state);
  // Rays cast by others pass it by, and its object keeps its state.
  if (CollideComponent* collide = FindCollideComponent(instance)) collide->flags |= CollideComponent::kIgnoredByCast;
  if (ObjectComponent* kept = GetObjectComponent(instance)) kept->stateFlags |= ObjectComponent::kKeepsState;
  FamilyAnimPlayer& anim = GetFamilyAnimPlayer();
  if (anim.HasPlayer(*instance) || anim.CreatePlayer(*instance, 1)) {
    anim.PlayAnim(*instance, projectile_flight::kAnimationChannel, 0);
    anim.SetChannelMode(*instance, projectile_flight::kAnimationChannel, projectile_flight::kPlayToEnd);
    // A roll-over tells the projectile (0x43650338); an animation's end marks it finished and
    // sends "evAnimationDone", the flight-begin message its states answer.
    anim.SetCommandHandler(*instance, &FamilyAnimCommandHandlerSignal);
  }
  // Stands in as the launcher until a launch record names one.
  if (instance->spawner != nullptr) state->launcher = instance->spawner->handle;
  // Comes last because entering the launch state reads the launch animation from the data filled
  // in above.
  SetStateHandler(*instance, &ProjectileLaunchState, 0);
}

void ProjectileObjectProcess(Instance* instance, void*) {
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr || !state->hasData || instance->IsDying()) return;
  const float frames = GetShellNeighbour().FrameTime();
  if (state->stopped) {
    GetProjectileLaunchParts().RemoveBodies(*instance);
    state->stopped = false;
    // When stop and kill are both set, kill wins and the projectile expires on the tick sent
    // below. The stopped flag is cleared first, so the change of state happens once per stop.
    SetStateHandler(*instance, state->kill ? &ProjectileExpiringState : &ProjectileStoppedInPlaceState, 0);
    // A player's shot that stopped in place joins the player's ring of stopped projectiles.
    Instance* launcher = GetInstance(state->launcher);
    if (!state->kill && launcher != nullptr && (launcher->flags & Instance::kPlayerFlag) != 0)
      ProjectileNeighboursSlot().Get().PushStuckProjectile(*launcher, *instance);
  } else if (state->kill) {
    SetStateHandler(*instance, &ProjectileExpiringState, 0);
  }
  projectile_flight::ApplyStopRequest(*instance, *state);
  Instance::SendMessage(instance, projectile_message::kTick, nullptr);
  // A tick may remove the projectile, as the expiring state does, so motion and lifetime must not
  // run on a dying one.
  if (instance->IsDying()) return;
  // A projectile still waiting for its launch does not move, and a trail moves itself in
  // StepTrail; a kinematic step for either would be one too many.
  if (state->stateHandler != &ProjectileLaunchState && state->stateHandler != &ProjectileTrailState) {
    if (projectile_flight::BodyOfPhysical(*instance) == nullptr) ProjectileKinematicStep(*instance, frames);
    if (instance->IsDying() || ThrownObjectLifetime(*instance, frames)) return;
    ThrownObjectAttachmentTimer(*instance, frames);
    // Runs after the motion, so the projectile faces along the velocity this frame ended with.
    ProjectileOrientation(*instance);
  }
  if ((state->stateFlags & ProjectileObjectState::kFlightBeginNext) != 0) {
    // Cleared before the message goes out, so a handler can ask for another one on the next frame.
    state->stateFlags &= ~ProjectileObjectState::kFlightBeginNext;
    Instance::SendMessage(instance, projectile_message::kFlightBegin, nullptr);
  }
  projectile_flight::InstallPending(*instance, *state);
}

void ProjectileKinematicStep(Instance& projectile, float frames) {
  ProjectileObjectState* state = FindProjectileObjectState(&projectile);
  if (state == nullptr || !IsProjectileInFlight(projectile)) return;
  // The homing time runs down only while the target exists. The last share is used whole: with 20
  // ms left and a frame of 33 ms the projectile still steers this frame, then the time is set to 0
  // instead of going negative.
  if (state->homingTimeMs > 0 && GetInstance(state->targetHandle) != nullptr) {
    SteerFlyerToTarget(projectile);
    const auto elapsed = static_cast<int32_t>(GetShellNeighbour().FrameDurationMs());
    state->homingTimeMs = state->homingTimeMs > elapsed ? state->homingTimeMs - elapsed : 0;
  }
  using projectile_flight::Add;
  using projectile_flight::Scale;
  // Read after the steering, so a correction acts on this very step. Both updates use these old
  // values: with v = 10, a = -2 and 2 frames, the position gains 20 - 4 = 16 and the velocity
  // becomes 6.
  const Vector3 v = state->velocity;
  const Vector3 a = state->acceleration;
  projectile.previousPosition = projectile.position;
  projectile.position = Add(projectile.position, Add(Scale(v, frames), Scale(a, frames * frames * 0.5f)));
  state->velocity = Add(v, Scale(a, frames));
  projectile_flight::RearmTrailTimer(*state);
  projectile_flight::SweepStep(projectile, *state);
}

void ProjectileOrientation(Instance& projectile) {
  ProjectileObjectState* state = FindProjectileObjectState(&projectile);
  if (state == nullptr || (state->data.projectileFlags & ThrownObjectFamilyData::kOrientAlongVelocity) == 0 ||
      !IsProjectileInFlight(projectile))
    return;
  Vector3 back = projectile_flight::Scale(state->velocity, -1.0f);
  // A projectile flown by its body has a motion record that Launch leaves still, so unless
  // something else gives it a velocity it leaves here and its rotation is not overwritten.
  if (!back.IsNormalizable()) return;
  back.NormalizeOrZero();
  // Worked out from the orientation saved at launch and not from the last frame's, so rounding
  // errors do not build up over a long flight.
  const Quaternion turn = projectile_flight::RotationOnto(state->referenceDirection, back);
  Quaternion turned;
  QuaternionMultiply(&turned, turn, state->baseOrientation);
  QuaternionToEulerXYZr(&projectile.rotation, turned);
}

uintptr_t ProjectileLaunchState(Instance* instance, const StateMessage& message) {
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr) return 0;
  if (message.id == projectile_message::kEnter) {
    projectile_flight::Play(*instance, state->data.launchAnim);
    return 0;
  }
  if (message.id == projectile_message::kLaunch) {
    // The record belongs to the sender and may be changed during the launch, so it must be
    // writable. An empty argument leaves the projectile waiting in this state.
    if (message.argument != 0)
      projectile_flight::Launch(*instance, *state, *reinterpret_cast<ProjectileLaunchRecord*>(message.argument));
    return 0;
  }
  return ProjectileCommonHandler(*instance, message);
}

uintptr_t ProjectileFlightState(Instance* instance, const StateMessage& message) {
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr) return 0;
  switch (message.id) {
    case projectile_message::kEnter:
      projectile_flight::Play(*instance, state->data.flyAnim);
      return 0;
    case projectile_message::kHit:
      ProjectileImpact(*instance, reinterpret_cast<Instance*>(message.argument));
      return 0;
    case projectile_message::kContactList:
      if (const auto* list = reinterpret_cast<const ProjectileContactList*>(message.argument)) {
        // An impact can remove the projectile, so the remaining pairs are dropped once it is
        // dying. The projectile may stand on either side of a pair; the other side is what it
        // struck.
        for (uint32_t i = 0; i < list->count && !instance->IsDying(); ++i) {
          const ProjectileContactPair& pair = list->pairs[i];
          ProjectileImpact(*instance, pair.sides[0] == instance ? pair.sides[1] : pair.sides[0]);
        }
      }
      return 0;
    case projectile_message::kAccumulate:
      if (message.argument != 0) state->accumulated += *reinterpret_cast<const int16_t*>(message.argument);
      return 0;
    case projectile_message::kFlightBegin:
      if (state->hasTrail) SetStateHandler(*instance, &ProjectileTrailState, 0);
      return 0;
    case projectile_message::kTick:
      if (state->data.kind == ThrownObjectFamilyData::kGrappleKind) projectile_flight::CatchByLauncher(*instance, *state);
      // The lift is renewed here and the tick still goes on to the common handler, unlike in the
      // trail state, which keeps the tick to itself.
      if (PhysicsBody* body = projectile_flight::BodyOfPhysical(*instance)) projectile_flight::Lift(*body, state->lift);
      return ProjectileCommonHandler(*instance, message);
    case projectile_message::kCollisionReport:
      if (message.argument != 0) {
        const auto* report = reinterpret_cast<const ThrownContactReport*>(message.argument);
        // A toucher that no longer exists resolves to null and is handled like a hit on the world.
        ProjectileImpact(*instance, GetInstance(report->toucher));
      }
      return 0;
    default:
      return ProjectileCommonHandler(*instance, message);
  }
}

uintptr_t ProjectileTrailState(Instance* instance, const StateMessage& message) {
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr) return 0;
  if (message.id == projectile_message::kEnter) {
    ProjectileTrail& trail = state->trail;
    Vector3 direction = trail.velocity;
    direction.NormalizeOrZero();
    // A zero velocity gives a zero direction, so the trail then starts at the projectile itself
    // whatever the offset.
    trail.start = projectile_flight::Add(instance->position,
                                         projectile_flight::Scale(direction, state->data.trailStartOffset));
    trail.current = trail.start;
    const float startWidth = state->data.trailStartWidth;
    // Amounts to 4 x height / width squared: an arc height of 8 over a start width of 4 gives 8 /
    // (16 x 0.25) = 2. A zero start width would divide by zero, so it gets slope 0.
    trail.widthSlope = startWidth != 0.0f ? state->data.trailArcHeight / (startWidth * startWidth * projectile_flight::kWidthSlopeShare)
                                          : 0.0f;
    trail.width = startWidth;
    return 0;
  }
  if (message.id == projectile_message::kTick) {
    projectile_flight::StepTrail(*instance, *state, GetShellNeighbour().FrameTime());
    return 0;
  }
  return ProjectileCommonHandler(*instance, message);
}

}  // namespace zyn
