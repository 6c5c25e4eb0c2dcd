// The projectile's instance messages: the handler of its state, then the common handler.
#include <algorithm>
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/projectiles/ProjectileLife.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/components/projectiles/ProjectileRope.h"
#include "game/physics/families/projectiles/ProjectileShapeCallbacks.h"
#include "game/physics/collision/ContactMessages.h"

namespace zyn {

namespace {

constexpr float kZeroComponent = 1.0f / 16384.0f;
// The ricochet's random tilt, speed, lift of the spin impulse and the impulse's strength.
constexpr float kRicochetTiltLow = 0.707f, kRicochetTiltHigh = 3.0f;
constexpr float kRicochetSpeedLow = 5.0f, kRicochetSpeedHigh = 10.0f;
constexpr float kRicochetLiftLow = 5.0f, kRicochetLiftHigh = 10.0f;
constexpr float kRicochetImpulse = 25.0f;
// Flags under which a flying projectile takes no contacts (0x100: the first a pin sets).
constexpr uint32_t kContactsIgnored = ProjectileComponent::kIgnoreContacts | 0x100;
// How far below a sleeping released projectile something must lie for it to stay asleep.
constexpr float kGroundProbeDistance = 30.0f;

Vector3 ScaledVector(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

// The free body's direction: its velocity's, else the way it points.
Vector3 FlightDirection(const PhysicsBody& body, float* speed) {
  Vector3 v = body.linearVelocity;
  *speed = v.Length();
  Vector3 dir = {};
  if (v.IsNormalizable()) v.GetNormalized(&dir);
  if (std::fabs(dir.x) < kZeroComponent && std::fabs(dir.y) < kZeroComponent && std::fabs(dir.z) < kZeroComponent)
    dir = QuaternionRotate(body.orientation, Vector3{0.0f, -1.0f, 0.0f, 0.0f});
  return dir;
}

// Throws the body back off the impact surface; answers the horizontal reflected direction.
Vector3 Ricochet(PhysicsBody& body, const Vector3& dir, const Vector3& normal) {
  // -dir turned by pi about the normal: dir - 2 (n.dir) n; then kept horizontal.
  const float along = 2.0f * Dot3(normal, dir);
  Vector3 r = {dir.x - along * normal.x, dir.y - along * normal.y, 0.0f, 0.0f};
  if (r.HasLengthXY()) r.NormalizeXY();
  Vector3 d = {r.x, r.y, RandomFloatLcg(kRicochetTiltLow, kRicochetTiltHigh), 0.0f};
  d.Normalize();
  body.SetLinearVelocity(ScaledVector(d, RandomFloatLcg(kRicochetSpeedLow, kRicochetSpeedHigh)));
  const Vector3 at = {body.position.x, body.position.y,
                      body.position.z + RandomFloatLcg(kRicochetLiftLow, kRicochetLiftHigh), 0.0f};
  body.ApplyImpulseAtPoint(ScaledVector(d, kRicochetImpulse), at);
  return r;
}

void SetReleaseMass(PhysicsBody& body, float mass) {
  MassProperties properties;
  if (body.mass > 0.0f) {
    Matrix inertia = body.inertia;
    const float scale = mass / body.mass;
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) inertia.m[row][column] *= scale;
    properties.Set(mass, inertia);
  } else {
    properties.SetSphere(mass, 1.0f);
  }
  body.SetMassProperties(properties);
}

// The pending release turns the instance back into a dynamic body and sets its velocity.
void ReleasedTick(ProjectileComponent& projectile) {
  Instance* owner = projectile.owner;
  if (owner == nullptr) return;
  ProjectileNeighbours& neighbours = ProjectileNeighboursSlot().Get();
  if ((projectile.flags & ProjectileComponent::kReleasePending) == 0) {
    // Online a sleeping released body with nothing under it is woken to fall.
    PhysicsBody* body = projectile.Body();
    if (!neighbours.IsOffline() && body != nullptr && body->IsAsleep() &&
        !neighbours.HitsBelow(*owner, kGroundProbeDistance))
      body->Wake();
    return;
  }
  projectile.flags &= ~ProjectileComponent::kReleasePending;
  if (HierarchyComponent* link = HierarchyComponent::Of(owner); link != nullptr && owner->parent != nullptr)
    link->Detach();
  projectile.flags &= ~ProjectileComponent::kAttachedToObject;
  projectile.attachedTo = InstanceHandle{0, 0};
  owner->RemoveFromPhysicsWorld();
  owner->AddToPhysicsWorld(true);
  PhysicsBody* body = projectile.Body();
  // Without a data block the body keeps its velocity: nothing says how to release it.
  const ProjectileData* data = projectile.data;
  if (body != nullptr && data != nullptr) {
    float speed = 0.0f;
    const Vector3 dir = FlightDirection(*body, &speed);
    Vector3 push = dir;
    switch (projectile.releaseMode) {
      case ReleaseMode::kClampSpeed:
        push = ScaledVector(dir, std::clamp(speed, 0.0f, std::max(data->maxReleaseSpeed, 0.0f)));
        body->SetLinearVelocity(push);
        break;
      case ReleaseMode::kDrop:
        body->SetLinearVelocity(Vector3{});
        break;
      case ReleaseMode::kTimeOutNow:
        ProjectileTimeout(projectile);
        ReleaseProjectileRope(projectile);
        return;
      case ReleaseMode::kRicochet:
        push = Ricochet(*body, dir, projectile.impactNormal);
        body->SetLinearDamping(data->releaseDamping);
        break;
      default:
        break;
    }
    body->AddForceAtPoint(ScaledVector(push, -data->releasePush), body->position);
    if (data->releaseMass > 0.0f) SetReleaseMass(*body, data->releaseMass);
    body->SetLinearDamping(data->releaseDamping);
  }
  ReleaseProjectileRope(projectile);
}

// Flying: contacts are gathered; the first tick after the launch gives the body its velocity;
// every tick adds the step to the travelled distance.
bool FlyingHandler(ProjectileComponent& projectile, const ProjectileMessage& message) {
  if (message.id == kMsgCharacterContacts) {
    if ((projectile.flags & kContactsIgnored) == 0 && message.data != nullptr)
      QueueProjectileContacts(projectile, *static_cast<const ContactRecordsPayload*>(message.data), true);
    return false;
  }
  if (message.id != kMsgProjectileTick || projectile.owner == nullptr) return false;
  if ((projectile.flags & ProjectileComponent::kLaunched) != 0) {
    projectile.flags &= ~ProjectileComponent::kLaunched;
    if (projectile.Body() == nullptr) {
      projectile.owner->RemoveFromPhysicsWorld();
      projectile.owner->AddToPhysicsWorld(true);
    }
    if (PhysicsBody* body = projectile.Body()) {
      projectile.launchPosition = body->position;
      body->SetLinearVelocity(projectile.launchVelocity);
      body->Wake();  // a body asleep where it was placed keeps no velocity it is given
      // From now on its shapes meet the world as a projectile's.
      body->flags |= PhysicsBody::kPushAlongVelocity;
      for (PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody)
        shape->SetCollisionClass(kProjectileShapeClass);
    }
  }
  projectile.travelledDistance += Distance(projectile.lastPosition, projectile.owner->position);
  return false;
}

// Attached: the first tick after contacts were ignored puts the body back in the world.
bool AttachedHandler(ProjectileComponent& projectile, const ProjectileMessage& message) {
  if (message.id != kMsgProjectileTick || (projectile.flags & ProjectileComponent::kIgnoreContacts) == 0) return false;
  projectile.flags &= ~ProjectileComponent::kIgnoreContacts;
  if ((projectile.flags & (ProjectileComponent::kAttachedToObject | ProjectileComponent::kAttachedToWorld)) != 0 &&
      projectile.owner != nullptr) {
    projectile.owner->RemoveFromPhysicsWorld();
    projectile.owner->AddToPhysicsWorld(true);
  }
  return false;
}

// Stopped: a replicated projectile goes on the tick in a networked game.
bool StoppedHandler(ProjectileComponent& projectile, const ProjectileMessage& message) {
  if (message.id == kMsgProjectileTick && projectile.netHandle != 0 && !ProjectileNeighboursSlot().Get().IsOffline()) {
    KillProjectileInstance(projectile);
    return true;
  }
  return false;
}

// Dead: the body leaves the world on the tick; the end of its animation kills it.
bool DeadHandler(ProjectileComponent& projectile, const ProjectileMessage& message) {
  if (projectile.owner == nullptr) return false;
  if (message.id == kMsgProjectileTick) {
    if (projectile.Body() != nullptr) projectile.owner->RemoveFromPhysicsWorld();
    return true;
  }
  if (message.id == kMsgAnimationDone) {
    KillProjectileInstance(projectile);
    return true;
  }
  return false;
}

void CommonHandler(ProjectileComponent& projectile, const ProjectileMessage& message) {
  switch (message.id) {
    case kMsgProjectileRelease:
      if (reinterpret_cast<uintptr_t>(message.data) == kReleaseMessageWord) ReleaseProjectileWithDataMode(projectile);
      break;
    case kMsgProjectileContacts:
      if (message.data != nullptr)
        QueueProjectileContacts(projectile, *static_cast<const ContactRecordsPayload*>(message.data), false);
      break;
    case kMsgProjectileTimeout:
      ProjectileTimeout(projectile);
      break;
    case kMsgAnimHoldEnd:
      if (projectile.owner != nullptr) ProjectileNeighboursSlot().Get().HoldAnimationEnd(*projectile.owner);
      break;
    case kMsgBodyWake:
      if (PhysicsBody* body = projectile.Body()) {
        if (message.data != nullptr)
          body->Wake();
        else
          body->Sleep();
      }
      break;
    default:
      break;
  }
}

}  // namespace

void HandleProjectileMessage(ProjectileComponent& projectile, const ProjectileMessage& message) {
  bool handled = false;
  switch (projectile.state) {
    case ProjectileState::kIdle:
      if (message.id == kMsgProjectileContacts) return;  // contacts are dropped while idle
      break;
    case ProjectileState::kFlying:
      handled = FlyingHandler(projectile, message);
      break;
    case ProjectileState::kAttached:
      handled = AttachedHandler(projectile, message);
      break;
    case ProjectileState::kStopped:
      handled = StoppedHandler(projectile, message);
      break;
    case ProjectileState::kDead:
      handled = DeadHandler(projectile, message);
      break;
    case ProjectileState::kPulling:
      break;
    case ProjectileState::kReleased:
      if (message.id == kMsgProjectileTick) ReleasedTick(projectile);
      break;
  }
  if (!handled) CommonHandler(projectile, message);
}

}  // namespace zyn
