// The projectile's steps on arrival: attach, pin, probe a grab, detonate, spawn, its control
// messages and the shape lookup.
#include <cstring>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/collision/StaticShapeList.h"
#include "engine/core/math/Scalar.h"
#include "game/physics/families/reactions/ExplosionDamage.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileFamilyData.h"
#include "game/physics/families/projectiles/ProjectileParts.h"
#include "game/physics/families/spawning/SpawnFromRecord.h"

namespace zyn {

namespace {

/// The axis along which an attached projectile sits off its attach point.
constexpr Vector3 kAttachAxis = {0.0f, -1.0f, 0.0f, 0.0f};
/// Primitive flag bits an attached projectile clears: contacts (first byte), and the second
/// byte's bit 1.
constexpr uint8_t kContactBit = 0x01;
constexpr uint8_t kSecondByteBit = 0x02;
/// Segment byte of an attach descriptor.
constexpr uint32_t kAttachInfoSegment = 3;
/// Game-flag answers that let an NPC be grabbed.
constexpr int32_t kGrabNoRule = -1;
constexpr int32_t kGrabAllowed = 9;
constexpr int32_t kDetonationDamageType = 1;

/// Truncation to 16 bits as the explosion takes its knock-back fields (saturating; NaN 0).
int16_t TruncateToInt16(float value) {
  // NaN is the only value unequal to itself. All three tests must precede the cast, because
  // converting a NaN or an out-of-range float to an integer is undefined in C++. 40000.0 gives
  // 32767, and -12.7 gives -12.
  if (!(value == value)) return 0;
  if (value >= 32767.0f) return INT16_MAX;
  if (value <= -32768.0f) return INT16_MIN;
  return static_cast<int16_t>(value);
}

// A shape with no user record, or a record with no primitive, matches nothing, whatever groups are
// asked for. The sub-group comes before the group in the arguments.
bool ShapeHasGroups(const PhysicsShape* shape, int32_t subGroup, int32_t group) {
  const ShapeUserRecord* user = GetShapeUserRecord(shape);
  if (user == nullptr || user->primitive == nullptr) return false;
  return CollisionPrimRef::GetGroup(*user->primitive) == group &&
         CollisionPrimRef::GetSubGroup(*user->primitive) == subGroup;
}

// Does nothing without a body; with one it dereferences the owner, which must then be set.
void RemovePhysics(const ProjectileComponent& projectile) {
  if (projectile.Body() != nullptr) GetMultibodyClient().RemoveInstance(*projectile.owner);
}

}  // namespace

// Switches contacts off if the tuning asks, places and attaches a pending projectile, then tells
// the network. The result says only that the hit target resolves and is held by this station; it
// does not say that an attach took place on this call.
bool ProjectileComponent::UpdateAttachment(const ProjectileAttachRecord& record, bool notify) {
  ProjectileParts& parts = ProjectilePartsSlot().Get();
  CollideComponent* collide = FindCollideComponent(owner);
  if (tuning != nullptr && tuning->collisionOffWhileAttached != 0 && collide != nullptr &&
      (collide->flags & CollideComponent::kCollisionOff) == 0) {
    if (CollisionSet* set = collide->GetCurrentCollisionSet()) {
      for (uint32_t i = 0; i < set->count; ++i) {
        // Only the one bit is cleared in each tag, so a tag0 of 0x81 becomes 0x80 and the other
        // bits survive. Running this again on a later call changes nothing more.
        set->entries[i].tag0 = static_cast<uint8_t>(set->entries[i].tag0 & ~kContactBit);
        set->entries[i].tag1 = static_cast<uint8_t>(set->entries[i].tag1 & ~kSecondByteBit);
      }
    }
  }
  Instance* hit = GetInstance(hitTarget);
  if ((flags & kAttachPending) != 0 && hit != nullptr && !parts.HeldElsewhere(*hit)) {
    Vector3 at = record.position;
    // The body's position wins over the recorded one; the record serves only a hit target without
    // a body.
    if (const PhysicsBody* body = BodyOf(hit)) at = body->position;
    const float offset = tuning != nullptr ? tuning->attachOffset : 0.0f;
    // The offset follows the projectile's own rotation: unrotated, an attachOffset of 10 puts it
    // 10 units down the y axis from the attach point.
    const Vector3 along = QuaternionRotate(owner->GetRotationQuaternion(), kAttachAxis);
    // Placing has to come before attaching, since AttachToSegment keeps the offset the projectile
    // has at that moment.
    parts.Place(*owner, {at.x + along.x * offset, at.y + along.y * offset, at.z + along.z * offset, 0.0f});
    Instance* pinned = GetInstance(pinnedTo);
    // The segment attach needs both the descriptor and a pinned instance that still resolves; if
    // either is absent, the state machine's own attach is used.
    if (attachInfo != nullptr && pinned != nullptr) {
      parts.AttachToSegment(*owner, *pinned, attachInfo[kAttachInfoSegment]);
    } else {
      parts.Attach(*this);
    }
  }
  const bool held = hit != nullptr && parts.HeldHere(*hit);
  // Sent after the placement above, so the message carries the final position and rotation.
  if (notify && netHandle != 0 && held) {
    parts.NotifyNetworkHit(netHandle, *hit, static_cast<uint8_t>(record.segment), owner->position,
                           owner->GetRotationQuaternion());
  }
  return held;
}

// The message is handed back unchanged whether or not it was acted on.
uint32_t ProjectileComponent::HandleControl(uint32_t message) {
  if (message == kEventControlProcess) {
    RemovePhysics(*this);
  } else if (message == kEventAnimationDone && owner != nullptr) {
    // An owner already queued for removal, or whose parent is, must not be killed a second time.
    const bool queued = (owner->flags & Instance::kQueuedForRemoval) != 0 ||
                        (owner->parent != nullptr && (owner->parent->flags & Instance::kQueuedForRemoval) != 0);
    if (!queued) KillInstance(*owner);
  }
  return message;
}

// The blast needs positive damage and a nonzero radius, but the physics is removed on every path,
// including for a projectile without tuning.
void ProjectileComponent::Detonate() {
  if (tuning != nullptr && tuning->explosionDamage > 0.0f && tuning->explosionRadius != 0.0f) {
    // Set before noExplosion is looked at, so a projectile whose blast is suppressed still counts
    // as exploded.
    flags |= kExploded;
    if (tuning->noExplosion == 0) {
      ProjectilePartsSlot().Get().ClearIntroParent(*owner);
      // The hit target is not the directly hit instance: it is affected only within the radius.
      ExplosionParams blast{};
      blast.source = owner;
      blast.centreDamage = tuning->explosionDamage;
      blast.radius = tuning->explosionRadius;
      blast.centreStrength = TruncateToInt16(tuning->knockBackStrength);
      blast.angleDegrees = TruncateToInt16(tuning->knockBackAngle);
      blast.damageType = kDetonationDamageType;
      blast.edgeDamage = tuning->edgeDamage;
      blast.edgeStrength = tuning->edgeStrength;
      ApplyExplosionDamage(blast);
    }
  }
  RemovePhysics(*this);
}

// Handles at most one pending record per call, lowest index first. With records 0 and 1 both
// pending, the first call takes 0 and the next takes 1.
void ProjectileComponent::SpawnPending() {
  for (uint32_t i = 0; i < kProjectileSpawnRecords; ++i) {
    if ((flags & kSpawnPending[i]) == 0) continue;
    // Cleared before the spawn, so a request whose record or owner is null is dropped instead of
    // blocking the later ones.
    flags &= ~kSpawnPending[i];
    const SpawnRecord* record = tuning != nullptr ? tuning->spawnRecords[i].Get() : nullptr;
    if (record != nullptr && owner != nullptr) SpawnFromRecord(*record, *owner);
    return;
  }
}

// Looks back along the flight path from the probe's start and offers the grab to the target if the
// surface found is within the angle limit. It needs a target with an NPC component and a
// projectile with a body. `distance` is written once the ray hits, even if the grab is then
// refused, and is left untouched on earlier exits.
bool ProjectileComponent::ProbeGrab(const GrabProbe& probe, float length, float angleLimitDegrees, float* distance) {
  ProjectileParts& parts = ProjectilePartsSlot().Get();
  Instance* grabbed = GetInstance(probe.target);
  const PhysicsBody* body = Body();
  if (grabbed == nullptr || !parts.HasNpc(*grabbed) || body == nullptr) return false;
  // Reversed velocity: flying at (0, 0, -30) gives (0, 0, 1), so a length of 50 ends 50 units
  // above the start. At rest the direction is zero and the ray has no length.
  Vector3 dir = {-body->linearVelocity.x, -body->linearVelocity.y, -body->linearVelocity.z, 0.0f};
  dir.NormalizeOrZero();
  const Vector3 end = {probe.start.x + dir.x * length, probe.start.y + dir.y * length,
                       probe.start.z + dir.z * length, 0.0f};
  SimpleRayHit hit;
  if (!RayCastGameWorld(kGrabProbeMask, probe.start, end, &hit, nullptr)) return false;
  *distance = Distance(hit.hit.point, probe.start);
  // The comparison is strict and negated: with a limit of 45 degrees, exactly 45 is refused, and
  // so is an angle that comes out as NaN.
  if (!(AngleBetweenVectors(hit.hit.normal, dir) < angleLimitDegrees * kRadiansPerDegree)) return false;
  const uint8_t group = probe.primitive != nullptr ? CollisionPrimRef::GetGroup(*probe.primitive) : 0;
  return parts.TakeGrab(*grabbed, *owner, probe.part, probe.primitive, group);
}

// Freezes the projectile where it struck, keeping its motion in the pin fields. Without a body,
// pinVelocity and pinSpin keep their earlier values, while the flags, position and handle are
// still recorded.
void ProjectileComponent::Pin(const PinHit& hit, float pinFactor, float value) {
  ProjectileParts& parts = ProjectilePartsSlot().Get();
  pinValue = value;
  if (PhysicsBody* body = Body()) {
    // Copied before the body is stopped, or the stored velocity would be zero. (10, 0, -20) with a
    // factor of 0.5 is kept as (5, 0, -10); the spin is kept unscaled.
    const Vector3 v = body->linearVelocity;
    pinVelocity = {v.x * pinFactor, v.y * pinFactor, v.z * pinFactor, 0.0f};
    pinSpin = body->angularVelocity;
    body->SetLinearVelocity({});
    body->SetAngularVelocity({});
  }
  flags |= kPinned;
  pinFlags |= kPinRecorded;
  pinNormal = hit.normal;
  pinPosition = hit.position;
  Instance* struck = GetInstance(hit.struck);
  pinSegment = struck != nullptr ? parts.SegmentAt(*struck, hit.position) : 0;
  // The handle is stored even when it no longer resolves. UpdateAttachment reads it to choose the
  // segment attach, and ProjectilePairFilter refuses contacts with the instance it names.
  pinnedTo = hit.struck;
  if (struck != nullptr) Instance::SendMessage(struck, kEventActionPinned, nullptr);
  if (netHandle != 0) parts.RefreshNetwork(netHandle);
  // Raised last, so listeners find the pin fields already filled in.
  GetEventManager()->SendByName(kPinnedTransitionEvent, owner, 0, nullptr, 0);
}

// The hit target's permission is asked first, and a 0 there refuses whatever `other` is. An NPC in
// `other` must then agree as well.
bool ProjectileComponent::CanGrab(Instance* other, const CollisionPrimRef* primitive) {
  ProjectileParts& parts = ProjectilePartsSlot().Get();
  Instance* hit = GetInstance(hitTarget);
  if (hit == nullptr || parts.GrabPermission(*hit) == 0) return false;
  // With no NPC on the other side there is nobody else to ask, so the hit target's permission is
  // enough.
  if (other == nullptr || !parts.HasNpc(*other)) return true;
  if (!parts.NpcAllowsGrab(*other)) return false;
  const int32_t answer = parts.GameFlagGrabAnswer(*other, *owner, primitive);
  // Only -1 and 9 pass; an answer of 0, for example, refuses.
  return answer == kGrabNoRule || answer == kGrabAllowed;
}

// Searches the collide component's own shapes before those on the body, and returns the first
// match. If both hold a matching shape the body's is never reached; null means neither does.
PhysicsShape* ProjectileComponent::FindShape(Instance& instance, int32_t subGroup, int32_t group) {
  const CollideComponent* collide = FindCollideComponent(&instance);
  if (collide != nullptr && collide->ownShapes != nullptr) {
    const StaticShapeList& list = *collide->ownShapes;
    for (uint32_t i = 0; i < list.count; ++i) {
      if (ShapeHasGroups(list.shapes[i], subGroup, group)) return list.shapes[i];
    }
  }
  if (const PhysicsBody* body = BodyOf(&instance)) {
    for (PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) {
      if (ShapeHasGroups(shape, subGroup, group)) return shape;
    }
  }
  return nullptr;
}

}  // namespace zyn
