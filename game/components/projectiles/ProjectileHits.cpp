// The three paths of an applied contact (world, object, character), the stick (joint or
// parenting), the pin of an NPC to a wall with its pull, and the network's attachment.
#include <cmath>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/projectiles/ProjectileImpactParts.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/components/projectiles/ProjectileResponses.h"
#include "game/physics/families/projectiles/ProjectileParts.h"

namespace zyn {

namespace {

// Rope-arrow values of the shooter for a world hit and the events of the attachments.
constexpr float kWorldHitMass = 99999.0f;
constexpr uint32_t kSpecialHolderFlag = 0x4000;  ///< object flag of what keeps a projectile specially
constexpr uint32_t kAlignedStickFlag = 0x200;    ///< object data flag: an aligned stick may hold
// The mass of a pin pull without a body.
constexpr float kPullMassWithoutBody = 10.0f;
// A pin pull that has come to rest against its wall.
constexpr float kPullRestSpeed = 1.0f / 16384.0f;
// The mask of the pin's wall ray.
constexpr uint32_t kPinWallMask = 0xC7241B83;

// An unset handle gives null without any lookup. Callers test the result, because a shooter or hit
// instance may not resolve when the contact is applied.
Instance* HitResolve(const InstanceHandle& handle) { return handle.IsSet() ? GetInstance(handle) : nullptr; }

// Does nothing without an owner, so the paths that end a flight may call it without a check of
// their own. The same holds for HitScript.
void HitTransition(ProjectileComponent& projectile, int number) {
  if (projectile.owner != nullptr) SendObjectTransition(*projectile.owner, number, nullptr, 0);
}

void HitScript(ProjectileComponent& projectile, const char* name) {
  if (projectile.owner != nullptr) ProjectileNeighboursSlot().Get().RaiseScriptEvent(*projectile.owner, name);
}

// The payload is one 32-bit value or nothing: the size sent is 4 bytes with data and 0 without. A
// null target is accepted, so callers can pass an unresolved shooter straight in.
void HitSendTo(Instance* target, const char* name, const uint32_t* data) {
  EventManager* events = GetEventManager();
  if (target == nullptr || events == nullptr) return;
  events->SendByName(name, target, data != nullptr ? static_cast<int32_t>(sizeof(*data)) : 0, data, 0);
}

// Writes three variables that belong to the shooter instance, found by name symbol together with
// the handle's slot index and unique id. Callers set them before they send
// evRopeProjectileAttached, so whoever handles that event can already read the values of this hit.
void SetShooterVariables(Instance& shooter, float mass, bool enemy, bool tough) {
  const auto variable = [&](const char* name) {
    Symbol symbol;
    Symbol::FromName(symbol, name, true);
    return VariableRef(VariableRef::kInstance, symbol, shooter.handle.slotIndex, shooter.handle.uniqueId);
  };
  variable("playerropearrowhitmass").SetFloat(mass);
  variable("playerropearrowhitenemy").SetBool(enemy ? 1 : 0);
  variable("playerropearrowtoughpull").SetBool(tough ? 1 : 0);
}

// An instance without a rigid body reports mass 0, while a world hit reports kWorldHitMass. The
// rope variables therefore tell a bodyless object apart from the world.
float BodyMass(const Instance* instance) {
  const PhysicsBody* body = ProjectileComponent::BodyOf(instance);
  return body != nullptr ? body->mass : 0.0f;
}

// Keeps the velocity stored in the contact, not the body's present one, which may have changed by
// the time the contact is applied. A world hit passes a null instance.
void HitRecordImpact(ProjectileComponent& projectile, uint32_t kind, Instance* instance, const QueuedContact& contact) {
  projectile.impactKind = kind;
  projectile.impactInstance = HandleOf(instance);
  projectile.impactPoint = contact.point;
  projectile.impactNormal = contact.normal;
  projectile.impactVelocity = contact.velocity;
}

// Shared by the object and character paths; world hits don't come here, so a projectile that
// touched the world first can still count at its first instance. The test for an empty list must
// stay ahead of the push_back, or no hit would be counted.
void NoteHit(ProjectileComponent& projectile, Instance& hit, const QueuedContact& contact) {
  HitRecordImpact(projectile, kImpactOnInstance, &hit, contact);
  // A projectile counts once, at the first instance it strikes.
  if (projectile.hitInstances.empty() && GetShootingPlayer(projectile) != nullptr) ++PlayerProjectileHits();
  // This raw pointer is more than a record: ProjectileHitCharacter compares it with the next
  // victim, and UpdateProjectilePinPull takes it as the victim of the pull.
  projectile.lastContact = &hit;
  // hitInstances and hitPrimitives grow together, so the same index in both describes one hit. A
  // null primitive is pushed too, which keeps them in step.
  projectile.hitInstances.push_back(hit.handle);
  projectile.hitPrimitives.push_back(contact.hitPrimitive);
}

// The stuck projectile holds still where it is.
void HoldBody(ProjectileComponent& projectile) {
  if (PhysicsBody* body = projectile.Body()) {
    body->SetLinearVelocity({});
    body->SetAngularVelocity({});
  }
}

// Makes the projectile a child of the hit instance (or fixes it in the world) at the point.
void AttachToHit(ProjectileComponent& projectile, Instance* hit, const Vector3& point, bool notify) {
  // The body is stopped before anything is attached, so no leftover velocity carries the
  // projectile off the point. A null hit means the world: the owner is only placed, with no
  // hierarchy link and no network notice, even when notify is true.
  Instance* owner = projectile.owner;
  ProjectileParts& parts = ProjectilePartsSlot().Get();
  HoldBody(projectile);
  if (hit == nullptr) {
    parts.Place(*owner, point);
    return;
  }
  // An existing hierarchy component is reused and one is created only when missing. If creation
  // fails too, the parenting is skipped but the network notice below still goes out.
  HierarchyComponent* link = HierarchyComponent::Of(owner);
  if (link == nullptr) link = HierarchyComponent::Create(*owner);
  const int32_t segment = parts.SegmentAt(*hit, point);
  if (link != nullptr) link->AttachAtBoneKeepingOffset(hit, segment, kSegmentBone, 0);
  // Only a projectile with a network handle is announced. The segment is sent as a single byte,
  // with the owner's position and an identity rotation.
  if (notify && projectile.netHandle != 0)
    parts.NotifyNetworkHit(projectile.netHandle, *hit, static_cast<uint8_t>(segment), owner->position,
                           Quaternion{0.0f, 0.0f, 0.0f, 1.0f});
}

// Removal callback that JoinBodies puts on the joint. Clearing stickJoint matters beyond the
// dangling pointer: StickInObject and AttachProjectileFromNetwork both refuse to attach while it
// is set.
void ForgetJoint(void* user, PhysicsJoint*) {
  auto* projectile = static_cast<ProjectileComponent*>(user);
  projectile->stickJoint = nullptr;
  projectile->jointOwner = nullptr;
}

// Joins the projectile's body to the hit body at the point; false when no joint is left.
bool JoinBodies(ProjectileComponent& projectile, PhysicsBody& hitBody, PhysicsBody& ownBody, const Vector3& point) {
  // The joint comes from the world of the projectile's own body. A body outside any world, or a
  // world with no joint to give, ends in false with the projectile's joint fields untouched.
  PhysicsWorld* world = ownBody.world;
  PhysicsJoint* joint = world != nullptr ? world->AllocJoint() : nullptr;
  if (joint == nullptr) return false;
  joint->SetupFixed(&hitBody, &ownBody, point);
  joint->flags &= ~PhysicsJoint::kKeepColliding;
  // user and removalCallback belong together: ForgetJoint casts user back to ProjectileComponent,
  // so nothing else may be stored there while this callback is set.
  joint->user = &projectile;
  joint->removalCallback = &ForgetJoint;
  projectile.stickJoint = joint;
  projectile.jointOwner = projectile.owner;
  return true;
}

// The state is written after ReleaseProjectile, so kReleased stands whatever the release left
// there. The script event and then the transition follow, so both are raised with the projectile
// already in its final state.
void HitBreak(ProjectileComponent& projectile) {
  ReleaseProjectile(projectile, ReleaseMode::kRicochet);
  projectile.state = ProjectileState::kReleased;
  HitScript(projectile, "OnProjectileReleased");
  HitTransition(projectile, kProjectileBrokeTransition);
}

// The release mode is set before the kill and the state after it. The component must therefore
// still be valid when KillProjectileInstance returns.
void HitKill(ProjectileComponent& projectile) {
  projectile.releaseMode = ReleaseMode::kTimeOutNow;
  KillProjectileInstance(projectile);
  projectile.state = ProjectileState::kDead;
}

// Needs a valid owner, unlike the two notices it sends. Zeroing trailEffect keeps a later bounce
// from asking for the same effect to be removed again. The projectile's state is left alone, so it
// flies on.
void HitMiss(ProjectileComponent& projectile) {
  ProjectileNeighboursSlot().Get().RemoveAttachedEffect(*projectile.owner, projectile.trailEffect);
  projectile.trailEffect = 0;
  HitScript(projectile, "OnProjectileMissed");
  HitTransition(projectile, kProjectileMissedTransition);
}

// The elastic push of the projectile on the hit body: on a ragdoll body at once, otherwise
// through the impulse queue.
void HitPush(ProjectileComponent& projectile, Instance& hit, PhysicsBody& hitBody, const PhysicsBody& ownBody,
          const Vector3& velocity, const Vector3& point, bool ragdoll, float frameTime) {
  // Takes the hit body's velocity after a one-dimensional elastic collision, applied to each axis,
  // and turns the change into an impulse. With mp 1, mh 3, a projectile at 20 and a resting
  // target, a and b are both 0.5 and the change is 10. At frameTime 1 and impactImpulseScale 1,
  // scale is 3 / 30 = 0.1, so the impulse is 1.
  const float mp = ownBody.mass, mh = hitBody.mass;
  // Written as a negated comparison so that a NaN mass is turned away along with a zero sum, which
  // would otherwise be divided by below.
  if (!(mp + mh > 0.0f) || projectile.data == nullptr) return;
  const Vector3 vh = hitBody.linearVelocity;
  const float a = 2.0f * mp / (mp + mh), b = (mh - mp) / (mp + mh);
  const float scale = mh * (frameTime / 30.0f) * projectile.data->impactImpulseScale;
  const Vector3 impulse = {(a * velocity.x + b * vh.x - vh.x) * scale, (a * velocity.y + b * vh.y - vh.y) * scale,
                           (a * velocity.z + b * vh.z - vh.z) * scale, 0.0f};
  // A ragdoll body was found at the contact point and isn't the instance's own body. It is pushed
  // directly, since QueueImpulse receives only the instance and not the body.
  if (ragdoll) {
    hitBody.Wake();
    hitBody.ApplyImpulseAtPoint(impulse, point);
  } else {
    ProjectileImpactPartsSlot().Get().QueueImpulse(hit, HitResolve(projectile.shooter), point, impulse);
  }
}

// Turns the projectile's +z axis along the normal.
void AlignToNormal(Instance& owner, const Vector3& normal) {
  // The shortest turn from +z to the normal leaves the roll about the normal to the math. The
  // result goes through Euler angles because that is what SetRotation takes.
  Quaternion turn;
  turn.FromTwoVectors(Vector3{0.0f, 0.0f, 1.0f, 0.0f}, normal);
  Euler rotation;
  rotation.FromQuaternion(turn);
  owner.SetRotation(rotation);
}

// Where the pin's wall lies along the flight from the contact; negative for no wall.
float PinWallDistance(ProjectileComponent& projectile, Instance& victim, const QueuedContact& contact) {
  // Reads the data without a test, so TryPin must have checked it first. Only NPCs can be pinned.
  // With maxPinDistance 5 and a contact at x = 10 flying along +x, the ray ends at x = 15, and a
  // wall at 13 gives 3.
  const ProjectileData& data = *projectile.data;
  if ((victim.flags & Instance::kNpcFlag) == 0) return -1.0f;
  Vector3 dir = contact.velocity;
  dir.NormalizeOrZero();
  // A contact without velocity has no flight direction to search along, so it can't pin.
  if (dir.IsZero()) return -1.0f;
  const Vector3 end = {contact.point.x + dir.x * data.maxPinDistance, contact.point.y + dir.y * data.maxPinDistance,
                       contact.point.z + dir.z * data.maxPinDistance, 0.0f};
  SimpleRayHit hit;
  if (!RayCastGameWorld(kPinWallMask, contact.point, end, &hit, &victim)) return -1.0f;
  const Vector3 back = {-dir.x, -dir.y, -dir.z, 0.0f};
  // The wall normal is compared with the reversed flight, so a head-on wall measures 0 degrees.
  // With maxPinAngle 30, a wall turned 45 degrees away is refused, and so is one at exactly 30.
  // The negated comparison also refuses a NaN angle.
  if (!(AngleBetweenVectors(hit.hit.normal, back) < data.maxPinAngle * kRadiansPerDegree)) return -1.0f;
  if (!ProjectileHitRulesSlot().Get().PinAllowed(victim, contact.hitPrimitive)) return -1.0f;
  return Distance(hit.hit.point, contact.point);
}

// Pins the victim when the data enables it and a wall is in reach; true when it did.
bool TryPin(ProjectileComponent& projectile, Instance& victim, const QueuedContact& contact) {
  if (projectile.data == nullptr || projectile.data->pinEnabled == 0) return false;
  const float wall = PinWallDistance(projectile, victim, contact);
  // Only negative values mean no wall; a distance of 0, with the wall right at the contact, still
  // pins.
  if (wall < 0.0f) return false;
  projectile.Pin({contact.point, contact.normal, victim.handle}, projectile.data->pinSpeedScale, wall);
  // Copied after Pin has run and kept for later: UpdateProjectilePinPull gives these values to the
  // impale and the body once the pull really starts.
  projectile.pullVelocity = projectile.pinVelocity;
  projectile.pullSpin = projectile.pinSpin;
  return true;
}

// Serves the kStick, kGrapple and kRope responses, whose attachment is the same and whose messages
// differ. kStick sends none.
void StickInWorld(ProjectileComponent& projectile, const QueuedContact& contact, uint32_t response, bool snap) {
  ProjectileImpactParts& parts = ProjectileImpactPartsSlot().Get();
  Instance* shooter = HitResolve(projectile.shooter);
  if (snap) ProjectilePartsSlot().Get().Place(*projectile.owner, contact.point);
  // Applies only to an NPC shooter that is itself in an active impale, with a pinning projectile:
  // the impale's rope is then anchored at this contact.
  if (projectile.data != nullptr && projectile.data->pinEnabled != 0 && shooter != nullptr &&
      (shooter->flags & Instance::kNpcFlag) != 0 && parts.ImpaleActive(*shooter))
    parts.AttachImpaleRope(*shooter, contact.point, contact.normal);
  // The point and the world flag are in place before SetProjectileState enters kAttached, so code
  // run by that change sees where and to what the projectile is fixed.
  projectile.attachPoint = contact.point;
  projectile.flags |= ProjectileComponent::kAttachedToWorld;
  AttachToHit(projectile, nullptr, contact.point, true);
  SetProjectileState(projectile, ProjectileState::kAttached);
  if (response == ProjectileResponse::kGrapple) HitSendTo(shooter, "evGrappleProjectileAttachedToTerrain", nullptr);
  // The variables come before the event, so its handler reads the world mass of 99999 and not the
  // values of an earlier hit.
  if (response == ProjectileResponse::kRope && shooter != nullptr) {
    SetShooterVariables(*shooter, kWorldHitMass, false, false);
    HitSendTo(shooter, "evRopeProjectileAttached", nullptr);
  }
}

// The stick into an object; false when the call ends without the owner's notice.
bool StickInObject(ProjectileComponent& projectile, Instance& hit, const QueuedContact& contact, uint32_t response) {
  // Attaches by a fixed joint when both sides have bodies and the data allows it, otherwise by
  // parenting. A false result makes ProjectileHitObject return at once, so neither the stick
  // events nor the owner's notice follow.
  Instance* owner = projectile.owner;
  // A projectile can't stick to itself, and one that already hangs on a joint isn't joined a
  // second time.
  if (&hit == owner || projectile.stickJoint != nullptr) return false;
  Instance* shooter = HitResolve(projectile.shooter);
  // Here the shooter is controlled elsewhere and the projectile has no network handle. If its data
  // holds a rope response anywhere, not just for this hit, the projectile is removed instead of
  // attached.
  if (shooter != nullptr && !shooter->IsNetMaster() && owner->netHandle == 0) {
    if (AnyProjectileResponse(projectile.data, ProjectileResponse::kRope)) {
      KillProjectileInstance(projectile);
      return false;
    }
  }
  // The flag test and the turn to the normal both apply only when the hit and the shooter have
  // network handles. Without them an aligned stick goes on like a plain one and keeps its flight
  // rotation.
  if (response == ProjectileResponse::kStickAligned && hit.netHandle != 0 && shooter != nullptr &&
      shooter->netHandle != 0) {
    if (hit.objectData == nullptr || (hit.objectData->flagWord & kAlignedStickFlag) == 0) {
      HitBreak(projectile);
      return false;
    }
    AlignToNormal(*owner, contact.normal);
  }
  // Replaces the attach timer with the data's special time; for other objects this function leaves
  // the timer as it was.
  if (hit.objectData != nullptr && (hit.objectData->flagWord & kSpecialHolderFlag) != 0 && projectile.data != nullptr) {
    projectile.flags |= ProjectileComponent::kStuckInSpecial;
    projectile.attachTimer = static_cast<float>(projectile.data->specialAttachTime);
  }
  projectile.attachPoint = contact.point;
  projectile.attachedTo = hit.handle;
  PhysicsBody* hitBody = ProjectileComponent::BodyOf(&hit);
  // True means only that the hit has no rigid body of its own. The lookup below may still find no
  // ragdoll body, and hitBody then stays null, which skips the push and leads to parenting.
  const bool ragdoll = hitBody == nullptr;
  if (ragdoll) hitBody = ProjectileImpactPartsSlot().Get().RagdollBodyAt(hit, contact.point);
  PhysicsBody* ownBody = projectile.Body();
  // Grapples and ropes give no push on attaching. The fixed frame time of 1 makes the factor in
  // HitPush 1/30.
  if (response != ProjectileResponse::kGrapple && response != ProjectileResponse::kRope && hitBody != nullptr &&
      ownBody != nullptr)
    HitPush(projectile, hit, *hitBody, *ownBody, contact.velocity, contact.point, ragdoll, 1.0f);
  bool attached = true;
  if (projectile.data != nullptr && projectile.data->attachWithoutJoint == 0 && hitBody != nullptr &&
      ownBody != nullptr) {
    // A joint stick is known by stickJoint and doesn't set kAttachedToObject; that flag marks the
    // parented case below. Only a failed joint keeps the projectile out of kAttached, as parenting
    // leaves attached true.
    attached = JoinBodies(projectile, *hitBody, *ownBody, contact.point);
  } else {
    projectile.flags |= ProjectileComponent::kAttachedToObject;
    AttachToHit(projectile, &hit, contact.point, true);
  }
  if (attached) SetProjectileState(projectile, ProjectileState::kAttached);
  return true;
}

// Runs after StickInObject has succeeded. kStick and kStickAligned match no branch and send
// nothing.
void ObjectStickEvents(ProjectileComponent& projectile, Instance& hit, uint32_t response) {
  ProjectileImpactParts& parts = ProjectileImpactPartsSlot().Get();
  Instance* shooter = HitResolve(projectile.shooter);
  const bool grapplePoint = parts.IsGrapplePoint(hit);
  if (response == ProjectileResponse::kGrapple) {
    HitSendTo(shooter, grapplePoint ? "evGrappleProjectileAttachedToGrapplePoint" : "evGrappleProjectileAttachedToOtherObject",
           nullptr);
  } else if (response == ProjectileResponse::kTrapeze) {
    const char* name =
        grapplePoint ? "evTrapezeProjectileAttachedToGrapplePoint" : "evTrapezeProjectileAttachedToOtherObject";
    HitSendTo(shooter, name, nullptr);
    // A trapeze hit on a child object is reported to its parent, and to the object itself only
    // when it has none.
    HitSendTo(hit.parent != nullptr ? hit.parent : &hit, name, nullptr);
  } else if (response == ProjectileResponse::kRope) {
    // Each side receives the other's intro id: the shooter learns what was hit and the hit object
    // learns who shot.
    const uint32_t hitIntro = IntroIdOfInstance(&hit);
    if (shooter != nullptr) {
      SetShooterVariables(*shooter, BodyMass(&hit), false, (projectile.flags & ProjectileComponent::kToughPull) != 0);
      // The variables are written for any resolved shooter, but its event goes out only where the
      // shooter is net master. The hit object's event below doesn't depend on that.
      if (shooter->IsNetMaster()) HitSendTo(shooter, "evRopeProjectileAttached", &hitIntro);
    }
    const uint32_t shooterIntro = IntroIdOfInstance(shooter);
    HitSendTo(&hit, "evRopeProjectileAttachedOnAttachable", &shooterIntro);
  }
}

}  // namespace

// Index 0 of impactEffects and kSpawnPending stands for the world, 1 for objects and 2 for
// characters. The effect is only marked pending here.
void ProjectileHitWorld(ProjectileComponent& projectile, const QueuedContact& contact, bool snap) {
  if (projectile.data != nullptr && projectile.data->impactEffects[0] != nullptr)
    projectile.flags |= ProjectileComponent::kSpawnPending[0];
  HitRecordImpact(projectile, kImpactOnWorld, nullptr, contact);
  const uint32_t response = ProjectileResponseToWorld(projectile);
  const bool attachable = (projectile.flags & ProjectileComponent::kRopeAttachable) != 0;
  // Responses without a case, such as kBounce, leave the projectile as it is, but the owner is
  // still notified. kStickAligned has no object to align to here and breaks the projectile just as
  // kShatter does.
  switch (response) {
    case ProjectileResponse::kStop:
      SetProjectileState(projectile, ProjectileState::kStopped);
      break;
    case ProjectileResponse::kRope:
      // A rope without kRopeAttachable doesn't hold in the world; it is let go in the mode its
      // data names.
      if (attachable)
        StickInWorld(projectile, contact, response, snap);
      else
        ReleaseProjectileWithDataMode(projectile);
      break;
    case ProjectileResponse::kStick:
    case ProjectileResponse::kGrapple:
      StickInWorld(projectile, contact, response, snap);
      break;
    case ProjectileResponse::kShatter:
    case ProjectileResponse::kStickAligned:
      HitBreak(projectile);
      break;
    case ProjectileResponse::kDestroy:
      HitKill(projectile);
      break;
    default:
      break;
  }
  NotifyProjectileOwner(projectile, false);
}

// One count for the whole process, zero until the first hit. It is returned by reference so that
// NoteHit can raise it in place.
uint64_t& PlayerProjectileHits() {
  static uint64_t hits = 0;
  return hits;
}

// A hit instance that no longer resolves drops the contact entirely: nothing is recorded and the
// owner isn't told.
void ProjectileHitObject(ProjectileComponent& projectile, const QueuedContact& contact) {
  Instance* hit = HitResolve(contact.hitInstance);
  if (hit == nullptr) return;
  NoteHit(projectile, *hit, contact);
  if (projectile.data != nullptr && projectile.data->impactEffects[1] != nullptr)
    projectile.flags |= ProjectileComponent::kSpawnPending[1];
  const uint32_t response = ProjectileResponseToObject(projectile, *hit, contact.hitPrimitive);
  projectile.hitPrimitive = contact.hitPrimitive;
  const bool attachable = (projectile.flags & ProjectileComponent::kRopeAttachable) != 0;
  switch (response) {
    // Ends the trail and reports a miss without changing state or velocity here.
    case ProjectileResponse::kBounce:
      HitMiss(projectile);
      break;
    case ProjectileResponse::kStop:
      SetProjectileState(projectile, ProjectileState::kStopped);
      break;
    case ProjectileResponse::kDestroy:
      HitKill(projectile);
      break;
    case ProjectileResponse::kShatter:
      projectile.releaseMode = ReleaseMode::kRicochet;
      HitBreak(projectile);
      break;
    case ProjectileResponse::kRope:
      // A rope that can't hold still shoves the object, as StickInObject would not for a rope. The
      // push uses the body's current velocity, not the contact's, and is skipped unless both sides
      // have rigid bodies. An attachable rope falls through to the stick below.
      if (!attachable) {
        PhysicsBody* hitBody = ProjectileComponent::BodyOf(hit);
        PhysicsBody* ownBody = projectile.Body();
        if (hitBody != nullptr && ownBody != nullptr)
          HitPush(projectile, *hit, *hitBody, *ownBody, ownBody->linearVelocity, contact.point, false, 1.0f);
        ReleaseProjectileWithDataMode(projectile);
        break;
      }
      [[fallthrough]];
    case ProjectileResponse::kStick:
    case ProjectileResponse::kGrapple:
    case ProjectileResponse::kTrapeze:
    case ProjectileResponse::kStickAligned:
      // The hit was already noted above and stays in the lists even when the stick is refused.
      if (!StickInObject(projectile, *hit, contact, response)) return;
      ObjectStickEvents(projectile, *hit, response);
      break;
    default:
      break;
  }
  NotifyProjectileOwner(projectile, false);
}

// Differs from the object path in that a bounce or stick may become a wall pin, and attachment is
// always by parenting, never by joint.
void ProjectileHitCharacter(ProjectileComponent& projectile, const QueuedContact& contact) {
  Instance* victim = HitResolve(contact.hitInstance);
  if (victim == nullptr) return;
  // A contact without a primitive keeps the one from an earlier hit.
  if (contact.hitPrimitive != nullptr) projectile.hitPrimitive = contact.hitPrimitive;
  if (projectile.data != nullptr && projectile.data->impactEffects[2] != nullptr)
    projectile.flags |= ProjectileComponent::kSpawnPending[2];
  // Must be worked out before NoteHit overwrites lastContact. Hitting A first gives false, B after
  // A gives true, and a second contact with B gives false again.
  const bool newVictim = projectile.lastContact != nullptr && projectile.lastContact != victim;
  NoteHit(projectile, *victim, contact);
  const uint32_t response = ProjectileResponseToCharacter(projectile, *victim, contact.hitPrimitive, newVictim);
  const bool attachable = (projectile.flags & ProjectileComponent::kRopeAttachable) != 0;
  switch (response) {
    case ProjectileResponse::kBounce:
      ProjectileNeighboursSlot().Get().RemoveAttachedEffect(*projectile.owner, projectile.trailEffect);
      projectile.trailEffect = 0;
      // The trail is gone either way. A pin reports the projectile as stuck; otherwise it counts
      // as missed, and a struck NPC is remembered in extraFlags.
      if (TryPin(projectile, *victim, contact)) {
        HitScript(projectile, "OnProjectileStuck");
        HitTransition(projectile, kProjectilePinnedTransition);
      } else {
        if ((victim->flags & Instance::kNpcFlag) != 0) projectile.extraFlags |= ProjectileComponent::kExtraStruckNpc;
        HitScript(projectile, "OnProjectileMissed");
        HitTransition(projectile, kProjectileMissedTransition);
      }
      break;
    case ProjectileResponse::kSlide:
      if (PhysicsBody* body = projectile.Body()) {
        const Vector3 v = body->linearVelocity;
        // Removes the part of the velocity along the normal and keeps the rest. With v = (3, 0,
        // -4) and normal (0, 0, 1), along is -4 and the result is (3, 0, 0). This holds for a
        // normal of length 1.
        const float along = Dot3(v, contact.normal);
        body->SetLinearVelocity({v.x - along * contact.normal.x, v.y - along * contact.normal.y,
                                 v.z - along * contact.normal.z, 0.0f});
      }
      break;
    case ProjectileResponse::kStop:
      SetProjectileState(projectile, ProjectileState::kStopped);
      break;
    case ProjectileResponse::kShatter:
      HitBreak(projectile);
      break;
    case ProjectileResponse::kDestroy:
      // The projectile goes at its next tick, through the release, rather than at once.
      projectile.releaseTimer = 2.0f;
      ReleaseProjectile(projectile, ReleaseMode::kTimeOutNow);
      projectile.state = ProjectileState::kReleased;
      break;
    case ProjectileResponse::kRope:
      if (!attachable) {
        ReleaseProjectileWithDataMode(projectile);
        HitSendTo(victim, "evRopeProjectile_NotAttached", nullptr);
        break;
      }
      [[fallthrough]];
    case ProjectileResponse::kStick: {
      Instance* shooter = HitResolve(projectile.shooter);
      // No stick into the instance that spawned the projectile or that already carries it, nor
      // without a shooter, which the rope code below dereferences. This return skips the owner's
      // notice, though NoteHit has already recorded the contact.
      if (victim == projectile.owner->spawner || projectile.owner->parent == victim || shooter == nullptr) return;
      // A pin takes the place of the ordinary attachment: no timer, parent or rope event is set
      // here, and UpdateProjectilePinPull attaches the projectile when the pull ends.
      if (TryPin(projectile, *victim, contact)) break;
      if (projectile.data != nullptr) projectile.attachTimer = static_cast<float>(projectile.data->characterAttachTime);
      projectile.attachPoint = contact.point;
      projectile.attachedTo = victim->handle;
      projectile.flags |= ProjectileComponent::kAttachedToObject;
      AttachToHit(projectile, victim, contact.point, true);
      SetProjectileState(projectile, ProjectileState::kAttached);
      if (response == ProjectileResponse::kRope) {
        // Same variables as an object hit, but with the enemy value true. The mass is 0 for a
        // victim without a rigid body.
        SetShooterVariables(*shooter, BodyMass(victim), true, (projectile.flags & ProjectileComponent::kToughPull) != 0);
        const uint32_t victimIntro = IntroIdOfInstance(victim), shooterIntro = IntroIdOfInstance(shooter);
        HitSendTo(shooter, "evRopeProjectileAttached", &victimIntro);
        HitSendTo(victim, "evRopeProjectileAttachedOnAttachable", &shooterIntro);
        if ((victim->flags & Instance::kNpcFlag) != 0)
          ProjectileImpactPartsSlot().Get().SetNpcRopeArrow(*victim, *projectile.owner);
      }
      break;
    }
    default:
      break;
  }
  NotifyProjectileOwner(projectile, false);
}

// Repeats an attachment decided elsewhere, so it records no hit, pushes nothing and raises none of
// the stick events. A null hit is valid and means the world.
void AttachProjectileFromNetwork(ProjectileComponent& projectile, Instance* hit, const Vector3& point, bool enterState) {
  Instance* owner = projectile.owner;
  if (owner == nullptr || projectile.data == nullptr || hit == owner || projectile.stickJoint != nullptr) return;
  // A point from the network must be a number.
  if (!point.IsFinite()) return;
  projectile.attachPoint = point;
  projectile.attachedTo = HandleOf(hit);
  PhysicsBody* hitBody = ProjectileComponent::BodyOf(hit);
  PhysicsBody* ownBody = projectile.Body();
  if (projectile.data->attachWithoutJoint == 0 && hitBody != nullptr && ownBody != nullptr) {
    // Without a joint the state isn't entered, even when enterState is true.
    if (!JoinBodies(projectile, *hitBody, *ownBody, point)) return;
  } else {
    // The owner must stand at the received point before it is parented, because the link keeps the
    // offset it finds. The false passed to AttachToHit stops a received attachment from being
    // announced again.
    ProjectilePartsSlot().Get().Place(*owner, point);
    projectile.flags |= hit != nullptr ? ProjectileComponent::kAttachedToObject : ProjectileComponent::kAttachedToWorld;
    AttachToHit(projectile, hit, point, false);
  }
  if (enterState) SetProjectileState(projectile, ProjectileState::kAttached);
}

// Runs a pin in two phases over repeated calls: first it waits for the victim's ragdoll and starts
// the impale, then it watches the pull until it ends. Nothing happens unless kPinRunning is set.
void UpdateProjectilePinPull(ProjectileComponent& projectile) {
  constexpr uint32_t kPinStarted = 0x100, kPinRunning = 0x200;
  constexpr uint32_t kPulling = 0x1;
  if ((projectile.flags & kPinRunning) == 0 || projectile.owner == nullptr || projectile.data == nullptr) return;
  Instance* victim = projectile.lastContact;
  ProjectileImpactParts& parts = ProjectileImpactPartsSlot().Get();
  PhysicsBody* body = projectile.Body();
  if ((projectile.flags & kPinStarted) != 0) {
    // kPinStarted is still set on this return, so the next call tries again until the ragdoll
    // exists.
    if (victim == nullptr || !parts.HasRagdoll(*victim)) return;
    // Cleared before the idle test, so the start is tried once. If the impale is busy, kPulling
    // stays unset and later calls leave at the check further down.
    projectile.flags &= ~kPinStarted;
    if (!parts.ImpaleIdle(*victim)) return;
    // Remembered for FinishImpale, which receives the mass from the start of the pull.
    projectile.pullMass = body != nullptr ? body->mass : kPullMassWithoutBody;
    parts.StartImpale(*victim, *projectile.owner, projectile.pinPosition, projectile.pinSegment, projectile.pullVelocity);
    projectile.pullProgress = projectile.travelledDistance;
    projectile.pinFlags |= kPulling;
    projectile.state = ProjectileState::kPulling;
    if (body != nullptr) {
      body->SetLinearVelocity(projectile.pullVelocity);
      body->SetAngularVelocity(projectile.pullSpin);
    }
    return;
  }
  if ((projectile.flags & ProjectileComponent::kAttachedToObject) != 0 || (projectile.pinFlags & kPulling) == 0) return;
  // The pull ends at the data's reach, or where the wall has stopped the pulled projectile.
  const float pulled = Distance(projectile.owner->position, projectile.pinPosition);
  // Without a body there is no motion to wait for, so the pull ends on the call after its start.
  // Squared lengths are compared to avoid a square root.
  const bool resting = body == nullptr || body->linearVelocity.LengthSquared() < kPullRestSpeed * kPullRestSpeed;
  // With maxPinDistance 5, a projectile pulled 3 and still moving goes on; it ends at 5, or at 3
  // if it has stopped.
  if (pulled < projectile.data->maxPinDistance && !resting) return;
  // Cleared before the victim is tested, so the ending runs once even when there is no victim.
  projectile.pinFlags &= ~kPulling;
  if (victim == nullptr) return;
  // Without an anchor nothing holds the projectile, so it is killed; otherwise it becomes attached
  // to the victim. FinishImpale follows in both cases, so the owner and component must outlast the
  // kill.
  if (!parts.ImpaleHasAnchor(*victim)) {
    KillProjectileInstance(projectile);
    projectile.state = ProjectileState::kDead;
  } else {
    projectile.attachedTo = victim->handle;
    projectile.flags |= ProjectileComponent::kAttachedToObject;
    SetProjectileState(projectile, ProjectileState::kAttached);
  }
  parts.FinishImpale(*victim, *projectile.owner, projectile.pullMass, projectile.pinPosition, projectile.pullVelocity);
  if (body != nullptr) {
    body->SetLinearVelocity({});
    body->SetAngularVelocity({});
  }
}

}  // namespace zyn
