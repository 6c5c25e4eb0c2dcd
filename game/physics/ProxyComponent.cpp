/*
 * Makes a collision capsule follow its owner instance by motor force, so that contacts can hold it
 * back. A root proxy has a shape, a body and a motor joint; a chained proxy has its own shape on
 * the root's body and borrows the root's body and joint. Update picks the attach point, works out
 * the target from anchor, offset and orientation, and lets Drive turn the remaining gap into motor
 * speeds. OnContacts collects contacts in the root and adjusts the motor force; Drive reads the
 * counts and then clears them.
 */
#include "game/physics/ProxyComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/collision/ShapeGroupMasks.h"

namespace zyn {

namespace {

constexpr float kInertiaScale = 100.0f;
constexpr float kSleepLinearSpeed = 0.5f;
constexpr float kSleepAngularSpeed = 0.01f;
constexpr float kSleepDelay = 30.0f;
/// How fast the shape follows its attach point, per frame.
constexpr float kRadiusRate = 20.0f;
constexpr float kLengthRate = 40.0f;
constexpr float kTurnRate = 0.2f;
constexpr float kOffsetRate = 20.0f;
constexpr float kLongestDrive = 2.0f;
constexpr float kPushingForce = 1000.0f;
/// Attach-point value types a state property may carry.
constexpr uint32_t kAttachPointTypeA = 64;
constexpr uint32_t kAttachPointTypeB = 69;
constexpr uint16_t kCharacterFlags = Instance::kPlayerFlag | Instance::kNpcFlag;

// The translation sits in the fourth row of the matrix, not in the fourth column.
Vector3 Translation(const Matrix& m) { return Vector3{m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }

// This undoes a rotation only when the quaternion has unit length.
Quaternion Conjugate(const Quaternion& q) { return Quaternion{-q.x, -q.y, -q.z, q.w}; }

Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
  Quaternion out;
  QuaternionMultiply(&out, a, b);
  return out;
}

Quaternion Normalised(Quaternion q) {
  q.Normalize();
  return q;
}

// Stops at the goal instead of passing it: from 5 towards 12 by 4 gives 9, then 12. The step must
// not be negative, or the value would move away from the goal.
float MoveToward(float value, float goal, float step) {
  if (value < goal) return std::min(value + step, goal);
  return std::max(value - step, goal);
}

bool IsCapsule(const PhysicsShape* shape) {
  return shape != nullptr && shape->collisionEntry != nullptr && shape->collisionEntry->type == kEntryCapsule;
}

uint32_t GameTime() { return DamageServicesSlot().Get().GameTimeMs(); }

// A frame of dt frames in milliseconds; 0 for a step that is not a usable length.
uint32_t FrameMilliseconds(float dt) {
  constexpr float kLongestFrameMs = 60000.0f;
  const float ms = dt * 1000.0f / FrameTimeScale::kFramesPerSecond;
  // The comparison also fails for NaN, which gives 0, and the cap keeps an endless or huge step
  // within the range of the cast.
  return ms > 0.0f ? static_cast<uint32_t>(std::min(ms, kLongestFrameMs)) : 0u;
}

// Joins the object name and the low 16 bits of the birth serial, padded to two digits: "crate"
// with serial 7 becomes "crate07", and so does serial 65543. Names are therefore a help for
// reading, not unique keys.
void NameBody(PhysicsBody* body, const Instance& owner) {
  const char* objectName = owner.objectData != nullptr ? PeekObjectName(owner.objectData->objectId) : nullptr;
  if (objectName == nullptr) objectName = "";
  if (std::strlen(objectName) >= 128) {
    body->SetName("NAME TOO LONG");
    return;
  }
  char name[PhysicsBody::kNameSize];
  std::snprintf(name, sizeof(name), "%s%02u", objectName, static_cast<unsigned>(owner.birthSerial & 0xffffu));
  body->SetName(name);
}

}  // namespace

PhysicsWorld* ProxyWorld() { return GetMultibodyClient().World(); }

// A chained proxy just leaves its root. A root first makes its chained proxies leave, because they
// hold its body and joint pointers; each LeaveRoot unlinks the head of the list, which is what
// ends the loop. The shape is freed directly only when there is no body to remove.
ProxyComponent::~ProxyComponent() {
  if ((flags & kRoot) == 0) {
    LeaveRoot();
  } else {
    while (nextChained != nullptr) nextChained->LeaveRoot();
    if (body != nullptr) {
      // The shape's owner record lives in this component: no shape may point at it once the
      // component is gone, even when the world is locked and removes the body later.
      for (PhysicsShape* s = body->shapes; s != nullptr; s = s->nextOnBody) s->user = nullptr;
      if (PhysicsWorld* world = ProxyWorld()) world->RemoveBody(body);
    } else if (shape != nullptr) {
      FreeShape();
    }
  }
  body = nullptr;
  shape = nullptr;
  joint = nullptr;
}

// Runs again when a proxy joins or leaves a root: while joined it may use the root definition's
// values, and on leaving it gets its own back.
void ProxyComponent::LoadParameters(const ProxyDef& def) {
  mass = def.mass;
  forceBase = def.forceBase;
  speedForce = def.speedForce;
  speedSquaredForce = def.speedSquaredForce;
  extraParam = def.extraParam;
  wakeLevel = def.wakeLevel;
}

// Fails, with shape null, when there is no world or no shape to be had. It overwrites the shape
// pointer, so callers free the old shape first. recordOwner may differ from owner: JoinRoot passes
// the root's instance, so a contact on a chained shape is credited to the root's owner while the
// record still leads to this proxy.
bool ProxyComponent::MakeCapsule(Instance* recordOwner, float capsuleRadius, float capsuleLength,
                                 uint8_t collisionClass) {
  PhysicsWorld* world = ProxyWorld();
  shape = world != nullptr ? world->AllocShape() : nullptr;
  if (shape == nullptr) return false;
  shape->SetCapsule(capsuleRadius, capsuleLength, Vector3{}, Quaternion{0.0f, 0.0f, 0.0f, 1.0f});
  SetCollisionFlags(kCollidingFlags);
  userRecord = ShapeUserRecord{recordOwner, nullptr, nullptr, this};
  shape->SetOwner(&userRecord);
  shape->restitution = 0.0f;
  shape->friction = 0.0f;
  shape->SetCollisionClass(collisionClass);
  return true;
}

// The shape's link to userRecord is cut before the shape goes back to the world, since that record
// lives inside this component.
void ProxyComponent::FreeShape() {
  if (shape == nullptr) return;
  shape->user = nullptr;
  if (PhysicsWorld* world = ProxyWorld()) world->FreeShape(shape);
  shape = nullptr;
}

void ProxyComponent::SetCollisionFlags(uint8_t value) {
  if (shape != nullptr && shape->collisionEntry != nullptr) shape->collisionEntry->SetFlags(value);
}

// Axes 0 and 1 share one limit and axis 2 has its own. A chained proxy's joint is the root's, so a
// call from any member of the chain changes the limits for the whole chain.
void ProxyComponent::SetMotorForces(float force01, float force2) {
  if (joint == nullptr) return;
  joint->motorMaxForce[0] = joint->factor1 * force01;
  joint->motorMaxForce[1] = joint->factor1 * force01;
  joint->motorMaxForce[2] = joint->factor1 * force2;
}

// Only a definition that is not chained gets a shape here and becomes a root. A chained one passes
// through Init without shape or body and gets its shape in JoinRoot.
void ProxyComponent::Create(Instance* ownerInstance, const ProxyDef* def) {
  if (def != nullptr && def->chained == 0) {
    FreeShape();
    const ProxyAttachPoint* point = def->defaultPoint.Get();
    if (MakeCapsule(ownerInstance, point != nullptr ? point->radius : 0.0f, point != nullptr ? point->length : 0.0f,
                    def->collisionClass)) {
      flags |= kRoot;
    }
  }
  Init(ownerInstance, def);
}

// Copies the definition's settings and, for a root with a shape, builds the body and the motor
// joint. With no definition only the owner and the touch times are set. If a body or joint cannot
// be had, it returns without shape, body or attach point, and later updates then merely set
// shapePosition to the target.
void ProxyComponent::Init(Instance* ownerInstance, const ProxyDef* def) {
  owner = ownerInstance;
  definition = def;
  lastTouchTime = touchStartTime = GameTime();
  if (def == nullptr) return;
  // The three flag bytes map to these bits in order, so a non-zero flagBytes[1] sets 0x100. Bits
  // are added here and never taken away.
  static constexpr uint32_t kDefinitionFlags[3] = {0x8, 0x100, 0x200};
  for (int i = 0; i < 3; ++i) {
    if (def->flagBytes[i] != 0) flags |= kDefinitionFlags[i];
  }
  const ProxyAttachPoint* point = def->defaultPoint.Get();
  radius = targetRadius = point != nullptr ? point->radius : 0.0f;
  length = targetLength = point != nullptr ? point->length : 0.0f;
  targetOrientation = frameOrientation;
  LoadParameters(*def);
  userRecord = ShapeUserRecord{owner, nullptr, nullptr, this};
  if ((flags & kRoot) != 0 && shape != nullptr) {
    PhysicsWorld* world = ProxyWorld();
    body = world->AllocBody();
    if (body == nullptr) {
      FreeShape();
      return;
    }
    MassProperties record;
    if (IsCapsule(shape)) {
      record.SetCapsule(mass, radius, length);
    } else {
      record.SetSphere(mass, shape->collisionEntry != nullptr ? shape->collisionEntry->radius : radius);
    }
    uint32_t masks[3] = {};
    if (owner != nullptr) GetMultibodyInstanceLinks().GetGroupMasks(*owner, masks);
    SetShapeGroupMasks(shape, masks);
    // With a hundred times the inertia, the same torque turns the body a hundredth as fast. The
    // scaling has to be done before SetMassProperties reads the record.
    MatrixScaleAll(&record.inertia, record.inertia, kInertiaScale);
    body->SetMassProperties(record);
    body->AttachShape(shape);
    body->SetLinearDamping(0.0f);
    body->SetAngularDamping(0.0f);
    body->owner = owner;
    if (owner != nullptr) NameBody(body, *owner);
    body->sleepLinearSpeed = kSleepLinearSpeed;
    body->sleepAngularSpeed = kSleepAngularSpeed;
    body->sleepDelay = kSleepDelay;
    body->canSleep = 0;
    body->wakeLevel = wakeLevel;
    joint = world->AllocJoint();
    // The shape is already attached to the body passed to RemoveBody, so its pointer is dropped
    // here and not freed separately.
    if (joint == nullptr) {
      world->RemoveBody(body);
      body = nullptr;
      shape = nullptr;
      return;
    }
    joint->SetupOrientationLock(nullptr, body, body->position);
    for (uint32_t axis = 0; axis < 3; ++axis) joint->SetMotorEnabled(axis, true);
    SetMotorForces(maxForce, maxForce);
    joint->flags |= PhysicsJoint::kKeepColliding;
    SetCollisionFlags(kCollidingFlags);
    flags |= kCollisionOn;
  }
  SetAttachPoint(point);
}

// Changes the attach point without a jump: the difference between the old and new anchor goes into
// offset, which SmoothTowardTarget then wears down to targetOffset. With an unturned frame, an old
// anchor at z 100, a new one at z 60 and offset 0, offset becomes 40 and the target stays at 100.
// Null, or the point already in use, changes nothing.
void ProxyComponent::SetAttachPoint(const ProxyAttachPoint* point) {
  if (point == nullptr || point == attachPoint) return;
  targetRadius = point->radius;
  targetLength = point->length;
  targetOffset = Vector3{point->offset[0], point->offset[1], point->offset[2], 0.0f};
  Quaternion q;
  q.FromEuler(Euler{point->eulerDegrees[0] * kRadiansPerDegree, point->eulerDegrees[1] * kRadiansPerDegree,
                    point->eulerDegrees[2] * kRadiansPerDegree, kEulerOrderDefault});
  attachOrientation = Normalised(q);
  // Has to be measured before attachPoint changes, since GetAnchorPosition reads the marker from
  // it. The second measurement takes the new point's own setting because the flag is updated only
  // afterwards.
  const Vector3 before = GetAnchorPosition((flags & kPlaceAtMarker) != 0);
  attachPoint = point;
  const Vector3 after = GetAnchorPosition(point->placeAtMarker != 0);
  offset = phys::Add(offset, phys::Sub(before, after));
  flags = point->placeAtMarker != 0 ? flags | kPlaceAtMarker : flags & ~kPlaceAtMarker;
  flags = point->markerOrientation != 0 ? flags | kMarkerOrientation : flags & ~kMarkerOrientation;
}

// The property numbers are consecutive, so the distance from the first one is the index. A value
// of another type empties the choice, and Update then falls back to the default choice.
void ProxyComponent::SetAttachChoice(uint32_t property, uint32_t type, const ProxyAttachPoint* value) {
  if (property < kDefaultChoiceProperty || property > kNpcChoiceProperty) return;
  const bool isPoint = type == kAttachPointTypeA || type == kAttachPointTypeB;
  attachChoices[property - kDefaultChoiceProperty] = isPoint ? value : nullptr;
}

// Tries its sources in turn: the marker, the player anchor, segment 0, and at last the instance
// position. The player anchor is tried only when no marker was asked for, so a marker that cannot
// be resolved leads straight to segment 0.
Vector3 ProxyComponent::GetAnchorPosition(bool useMarker) const {
  if (owner == nullptr) return Vector3{};
  MultibodyInstanceLinks& links = GetMultibodyInstanceLinks();
  Matrix m;
  if (attachPoint != nullptr) {
    if (useMarker && links.ResolveMarkerMatrix(*owner, attachPoint->marker, &m)) {
      Vector3 at = Translation(m);
      Matrix rootMatrix;
      // The marker then decides x and y only, and movement of the marker up or down does not reach
      // the proxy.
      if (attachPoint->heightFromRoot != 0 && links.GetSegmentMatrix(*owner, 0, &rootMatrix)) at.z = rootMatrix.m[3][2];
      return at;
    }
    if (!useMarker && (owner->flags & Instance::kPlayerFlag) != 0 && links.GetPlayerAnchorMatrix(*owner, &m)) {
      return Translation(m);
    }
  }
  if (links.GetSegmentMatrix(*owner, 0, &m)) return Translation(m);
  return owner->position;
}

// A marker that cannot be resolved falls back to the owner's rotation, and a proxy without owner
// gets the identity.
Quaternion ProxyComponent::GetFrameOrientation() const {
  Matrix m;
  if ((flags & kMarkerOrientation) != 0 && owner != nullptr && attachPoint != nullptr &&
      GetMultibodyInstanceLinks().ResolveMarkerMatrix(*owner, attachPoint->marker, &m)) {
    Quaternion q;
    q.FromMatrix(m);
    return q;
  }
  return owner != nullptr ? owner->GetRotationQuaternion() : Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
}

// Unless the marker's orientation is wanted, only the turn about z is kept, so the capsule stays
// upright when its owner tips over. An owner turned about x alone leaves the target unturned.
void ProxyComponent::SetTargetOrientation(const Quaternion& q) {
  if ((flags & kMarkerOrientation) != 0) {
    targetOrientation = q;
    return;
  }
  Vector3 heading = QuaternionToRotationVector(q);
  heading.x = 0.0f;
  heading.y = 0.0f;
  targetOrientation.FromRotationVector(heading);
}

// The given position is taken relative to the parent instance when the owner has one, and
// otherwise relative to the owner itself.
void ProxyComponent::SetAnchorFromPosition(const Vector3& position) {
  const Instance* base = owner != nullptr && owner->parent != nullptr ? owner->parent : owner;
  const Vector3 ownerAt = base != nullptr ? base->position : Vector3{};
  anchor = phys::Sub(phys::Add(position, ownerAt), GetAnchorPosition((flags & kPlaceAtMarker) != 0));
}

// Places the proxy at once, with no smoothing. Update works out the anchor anew, so the given one
// holds only until then.
void ProxyComponent::SetAnchor(const Vector3& position) {
  anchor = position;
  RecomputeTarget();
  PushToBody();
  flags |= kAnchorFromOutside;
}

void ProxyComponent::ResetTransform() {
  RecomputeTarget();
  PushToBody();
}

// Takes the turned offset off the body's position, which gives the anchor back once the body has
// reached its target.
Vector3 ProxyComponent::GetBasePosition() const {
  if (body == nullptr) return Vector3{};
  return phys::Sub(body->position, QuaternionRotate(frameOrientation, offset));
}

Vector3 ProxyComponent::GetBodyPosition() const { return body != nullptr ? body->position : Vector3{}; }

Vector3 ProxyComponent::GetVelocity() const {
  return body != nullptr ? phys::Scale(body->linearVelocity, velocityFactor) : Vector3{};
}

// Averages accepted and ignored contacts alike. The result is not brought to unit length: normals
// (1,0,0) and (0,1,0) give (0.5,0.5,0), and no matching contact gives the zero vector.
Vector3 ProxyComponent::AverageContactNormal(ContactSet which) const {
  Vector3 sum{};
  uint32_t counted = 0;
  const uint32_t kept = static_cast<uint32_t>(std::min<int32_t>(acceptedContacts + ignoredContacts, kContactRoom));
  for (uint32_t i = 0; i < kept; ++i) {
    if (which != ContactSet::kAll) {
      const ShapeUserRecord* record = GetShapeUserRecord(contacts[i].other);
      // A shape without a user record or owner counts as not being a character, so it falls into
      // the other set.
      const bool character = record != nullptr && record->owner != nullptr && (record->owner->flags & kCharacterFlags) != 0;
      if (character != (which == ContactSet::kCharactersOnly)) continue;
    }
    sum = phys::Add(sum, contacts[i].normal);
    ++counted;
  }
  return counted != 0 ? phys::Scale(sum, 1.0f / static_cast<float>(counted)) : Vector3{};
}

// The total is kept so that OnContacts can tell a new touch from a continuing one; it has to be
// taken before the two counters are cleared.
void ProxyComponent::EndContactFrame() {
  lastContacts = acceptedContacts + ignoredContacts;
  acceptedContacts = 0;
  ignoredContacts = 0;
}

void ProxyComponent::SetGroupMasks(const uint32_t masks[3]) { SetShapeGroupMasks(shape, masks); }

// Takes over the target values in one go, for resets and for proxies without a shape. The target
// is worked out even when there is no shape to update.
void ProxyComponent::RecomputeTarget() {
  radius = targetRadius;
  length = targetLength;
  shapeOrientation = attachOrientation;
  offset = targetOffset;
  frameOrientation = targetOrientation;
  target = phys::Add(anchor, QuaternionRotate(frameOrientation, offset));
  if (shape == nullptr) return;
  if (IsCapsule(shape)) shape->SetCapsule(radius, length, shape->localPosition, shape->localOrientation);
  shape->SetLocalOrientation(Normalised(Multiply(frameOrientation, shapeOrientation)));
}

// A root moves its body, while a chained proxy moves its shape within the root's body: a target at
// z 5 with the root body at z 2 gives a local z of 3. The subtraction undoes no rotation, so it
// relies on the root body staying unturned under its orientation lock.
void ProxyComponent::PushToBody() {
  if ((flags & kRoot) != 0 && body != nullptr) {
    shapePosition = target;
    body->SetPosition(target);
  } else if (root != nullptr && root->body != nullptr && shape != nullptr) {
    shape->SetLocalPosition(phys::Sub(target, root->body->position));
    Quaternion turn;
    shape->GetWorldPose(&shapePosition, &turn);
  } else {
    shapePosition = target;
  }
}

// Lets the shape change gradually: at dt 0.5 the radius moves by at most 10, the length by 20, the
// turn by 0.1 and the offset by 10. The frame orientation alone is taken over in full, so the
// proxy turns with its owner without delay.
void ProxyComponent::SmoothTowardTarget(float dt) {
  if (IsCapsule(shape)) {
    const float newRadius = MoveToward(radius, targetRadius, kRadiusRate * dt);
    const float newLength = MoveToward(length, targetLength, kLengthRate * dt);
    if (newRadius != radius || newLength != length) {
      radius = newRadius;
      length = newLength;
      shape->SetCapsule(radius, length, shape->localPosition, shape->localOrientation);
    }
  }
  Quaternion q = Multiply(attachOrientation, Conjugate(shapeOrientation));
  // A quaternion and its negative are the same rotation; the one with w not below zero goes the
  // short way round, 20 degrees instead of 340.
  if (q.w < 0.0f) q = Quaternion{-q.x, -q.y, -q.z, -q.w};
  Vector3 axis;
  float angle = 0.0f;
  q.ToAxisAngle(&axis, &angle);
  const float bound = kTurnRate * dt;
  if (angle < -bound || angle > bound) {
    shapeOrientation = Multiply(Quaternion::FromAxisAngle(axis, angle < 0.0f ? -bound : bound), shapeOrientation);
  } else {
    shapeOrientation = attachOrientation;
  }
  const Vector3 toward = phys::Sub(targetOffset, offset);
  const float distance = toward.Length();
  const float step = kOffsetRate * dt;
  // For a dt of zero or more, the test also catches a distance of zero, so the division is not
  // reached with it.
  offset = distance <= step ? targetOffset : phys::MulAdd(offset, toward, step / distance);
  frameOrientation = targetOrientation;
  target = phys::Add(anchor, QuaternionRotate(frameOrientation, offset));
  if (shape != nullptr) shape->SetLocalOrientation(Normalised(Multiply(frameOrientation, shapeOrientation)));
}

// Only a root drives; a chained proxy has its shape placed on the root's body. The motor speeds
// are those that would close the gap to the target within the step, and the force limit decides
// how hard contacts can resist. The contact counts are used for that limit before EndContactFrame
// clears them.
void ProxyComponent::Drive(float dt) {
  if ((flags & kRoot) == 0 || body == nullptr) {
    PushToBody();
    return;
  }
  // A frame of no time gives no speed to drive at: the drive waits for the next frame.
  if (!(dt > 0.0f)) return;
  shapePosition = body->position;
  // For a step of 4 frames h is 2 and the factor 0.5: a gap of 40 gives a motor speed of 20, and
  // GetVelocity reports 10, the true average over the 4 frames.
  const float h = std::min(dt, kLongestDrive);
  velocityFactor = h / dt;
  const Vector3 v = phys::Scale(phys::Sub(target, body->position), 1.0f / h);
  if (joint != nullptr) {
    joint->motorSpeed[0] = joint->factor2 * v.x;
    joint->motorSpeed[1] = joint->factor2 * v.y;
    joint->motorSpeed[2] = joint->factor2 * v.z;
  }
  float force = maxForce;
  if (acceptedContacts >= 1) {
    // Needs the velocityFactor set above. With u 2, speedForce 3 and speedSquaredForce 1 the
    // bracket is 10, which is scaled by mass and step length; forceBase is added whole, so some
    // force remains at standstill.
    const float u = GetVelocity().Length();
    force = (u * speedForce + speedSquaredForce * u * u) * (body->mass * dt / FrameTimeScale::kFramesPerSecond) +
            forceBase;
  }
  SetMotorForces(force, force);
  EndContactFrame();
  minSeparation = 0.0f;
}

// Keeps the strongest push each way on each axis and adds the two, so that several contacts with
// one wall do not pile up: pushes of 3 and 5 give 5, while 5 and -2 give 3. Contacts that were
// ignored or do not overlap are left out.
Vector3 ProxyComponent::PenetrationOffset() const {
  float most[3] = {0.0f, 0.0f, 0.0f};
  float least[3] = {0.0f, 0.0f, 0.0f};
  const uint32_t kept = std::min(KeptContacts(), kContactRoom);
  for (uint32_t i = 0; i < kept; ++i) {
    const ProxyContact& c = contacts[i];
    if (!c.accepted || !(c.separation < 0.0f)) continue;
    // The normal points away from the shape: it leaves by going the other way.
    const float push[3] = {c.normal.x * c.separation, c.normal.y * c.separation, c.normal.z * c.separation};
    for (uint32_t axis = 0; axis < 3; ++axis) {
      most[axis] = std::max(most[axis], push[axis]);
      least[axis] = std::min(least[axis], push[axis]);
    }
  }
  return {most[0] + least[0], most[1] + least[1], most[2] + least[2], 0.0f};
}

// A chained proxy files its contacts with the root, so the whole chain shares one list, one pair
// of counters and one touch time. Once the list holds kContactRoom entries, further contacts are
// dropped until Drive clears the counters.
void ProxyComponent::OnContacts(const ContactPoint* batch, uint32_t count, float dt) {
  if (body == nullptr || shape == nullptr) return;
  ProxyComponent& r = root != nullptr ? *root : *this;
  const uint32_t now = GameTime();
  if (count > 0) {
    // A touch after a contact frame without any counts as new, and its start is set back by one
    // step length. A continuing touch keeps its start, so the difference between the two times is
    // how long it has lasted.
    if (r.lastContacts == 0) r.touchStartTime = now - FrameMilliseconds(dt);
    r.lastTouchTime = now;
  }
  bool pushing = false;
  bool yielding = false;
  for (uint32_t i = 0; i < count && r.acceptedContacts + r.ignoredContacts < static_cast<int32_t>(kContactRoom); ++i) {
    const ContactPoint& c = batch[i];
    const bool mineFirst = c.shape1 == shape;
    PhysicsShape* other = mineFirst ? c.shape2 : c.shape1;
    if (c.softness != 0.0f) pushing = true;
    ProxyContact& kept = r.contacts[r.acceptedContacts + r.ignoredContacts];
    // Normal and relative velocity are turned round when this shape is the second of the pair, so
    // that kept contacts are seen from this proxy whichever way the pair was ordered.
    kept.normal = mineFirst ? c.normal : phys::Neg(c.normal);
    kept.point = c.position;
    kept.relativeVelocity = mineFirst ? c.relativeVelocity : phys::Neg(c.relativeVelocity);
    kept.separation = c.separation;
    kept.other = other;
    kept.words[0] = c.feature;
    kept.words[1] = c.extra[0];
    kept.words[2] = c.extra[1];
    const ShapeUserRecord* record = GetShapeUserRecord(other);
    // The cast is unchecked, so the contactListener field of a shape's record must hold a proxy or
    // null.
    const auto* otherProxy = record != nullptr ? static_cast<const ProxyComponent*>(record->contactListener) : nullptr;
    // The comparison is strict: at level 2 this proxy ignores one at level 1, but not another at
    // level 2.
    const bool yields = yieldToLowerLevel && otherProxy != nullptr && otherProxy->body != nullptr &&
                        otherProxy->body->wakeLevel < body->wakeLevel;
    kept.accepted = !yields;
    if (yields) {
      ++r.ignoredContacts;
      yielding = true;
    } else {
      ++r.acceptedContacts;
      r.minSeparation = std::min(r.minSeparation, c.separation);
    }
  }
  // One yielding contact is enough to leave the force limits as they were, even when others in the
  // batch were accepted.
  if (yielding) return;
  const float f = GetVelocity().Length() * body->mass * (dt / FrameTimeScale::kFramesPerSecond) + forceBase;
  // A contact with non-zero softness gives axis 2 the fixed limit of 1000 instead of f; axes 0 and
  // 1 keep f.
  SetMotorForces(f, pushing ? kPushingForce : f);
}

// Uses bit 0 of each chained proxy's mask for the root's state, leaving their other bits alone.
// Chained proxies are not roots, so SetMaskBit does not call back into this.
void ProxyComponent::ForEachChained(bool set) {
  for (ProxyComponent* p = nextChained; p != nullptr; p = p->nextChained) p->SetMaskBit(set, 0);
}

// Each bit is a separate reason to keep collision off, and Update turns it on again only when none
// is left: clearing bit 1 of 0b110 leaves 0b100, which is still off. Bit numbers wrap at 32, so 33
// means bit 1. While locked, bits can be cleared but not set.
void ProxyComponent::SetMaskBit(bool set, uint32_t bit) {
  const uint32_t b = 1u << (bit & 31u);
  if ((flags & kLocked) != 0) {
    if (set) {
      Log("proxy: a locked proxy of instance %u refuses mask bit %u", owner != nullptr ? owner->uniqueId : 0u, bit);
    } else {
      mask &= ~b;
    }
    return;
  }
  mask = set ? mask | b : mask & ~b;
  if ((flags & kRoot) != 0) ForEachChained(mask != 0);
}

void ProxyComponent::SetLocked(bool locked) {
  if ((flags & kRoot) == 0) return;
  if (locked) {
    flags = (flags & ~kCollisionOn) | kLocked;
    SetCollisionFlags(kLockedFlags);
    ForEachChained(true);
    return;
  }
  flags &= ~kLocked;
  // With mask bits left, collision stays off and the chained proxies keep their bit 0; SetMaskBit
  // passes the change on to them when the last bit goes.
  if (mask != 0) return;
  flags |= kCollisionOn;
  SetCollisionFlags(kCollidingFlags);
  ForEachChained(false);
}

// Gives the proxy a fresh shape on the root's body and adds it to the end of the root's chain.
// Roots, a null instance, an instance without a proxy and the proxy itself are refused. A proxy
// already in a chain must call LeaveRoot first, since nothing here unlinks it from the old one.
void ProxyComponent::JoinRoot(Instance* rootInstance) {
  if ((flags & kRoot) != 0 || rootInstance == nullptr) return;
  ProxyComponent* rootProxy = FindProxyComponent(rootInstance);
  if (rootProxy == nullptr || rootProxy == this) return;
  FreeShape();
  const ProxyDef* def = definition != nullptr && definition->useRootDefinition != 0 && rootProxy->definition != nullptr
                            ? rootProxy->definition
                            : definition;
  if (!MakeCapsule(rootInstance, radius, length, def != nullptr ? def->collisionClass : 0)) return;
  if (def != nullptr) LoadParameters(*def);
  root = rootProxy;
  uint32_t masks[3] = {};
  // Masks and definition are chosen separately, so a proxy may take the root's masks and still
  // keep its own tuning values.
  Instance* maskOwner = definition != nullptr && definition->useRootMasks != 0 ? rootInstance : owner;
  if (maskOwner != nullptr) GetMultibodyInstanceLinks().GetGroupMasks(*maskOwner, masks);
  SetShapeGroupMasks(shape, masks);
  body = rootProxy->body;
  if (body != nullptr) body->AttachShape(shape);
  joint = rootProxy->joint;
  ProxyComponent** link = &rootProxy->nextChained;
  while (*link != nullptr) link = &(*link)->nextChained;
  *link = this;
  nextChained = nullptr;
  flags |= kCollisionOn;
  mask = 0;
}

// Answers the root that was left, or null for a root or a proxy that has none. The shape is freed,
// but body and joint are only forgotten because they belong to the root. Afterwards the user
// record names the proxy's own instance again.
ProxyComponent* ProxyComponent::LeaveRoot() {
  if ((flags & kRoot) != 0 || root == nullptr) return nullptr;
  ProxyComponent* left = root;
  FreeShape();
  userRecord = ShapeUserRecord{owner, nullptr, nullptr, this};
  if (definition != nullptr) LoadParameters(*definition);
  flags &= ~kCollisionOn;
  body = nullptr;
  joint = nullptr;
  mask = 0;
  // Walking over the links and not the proxies lets the head and a later member be taken out in
  // the same way.
  for (ProxyComponent** link = &left->nextChained; *link != nullptr; link = &(*link)->nextChained) {
    if (*link == this) {
      *link = nextChained;
      break;
    }
  }
  nextChained = nullptr;
  root = nullptr;
  return left;
}

// The hooks of an NPC run first, so what they change is already seen by this frame's Update.
void ProxyComponent::PreUpdate(float dt) {
  if (owner != nullptr && (owner->flags & Instance::kNpcFlag) != 0) GetMultibodyInstanceLinks().RunNpcProxyHooks(*owner);
  Update(false, dt);
}

// The alternate stance wins over the NPC state property, and an empty choice falls back to the
// default; if that is empty too, the present attach point stays. A reset, or a proxy without
// shape, jumps to the target, while otherwise the shape is smoothed and driven.
void ProxyComponent::Update(bool reset, float dt) {
  const ProxyAttachPoint* choice = nullptr;
  if (owner != nullptr) {
    MultibodyInstanceLinks& links = GetMultibodyInstanceLinks();
    if (links.InAlternateStance(*owner)) {
      choice = attachChoices[1];
    } else if ((owner->flags & Instance::kNpcFlag) != 0 && links.NpcStatePropertyHolds(*owner)) {
      choice = attachChoices[2];
    }
  }
  if (choice == nullptr) choice = attachChoices[0];
  if (choice != nullptr && choice != attachPoint) SetAttachPoint(choice);
  // Orientation and anchor are read after the attach point is settled, because SetAttachPoint sets
  // the two flags they depend on.
  SetTargetOrientation(GetFrameOrientation());
  anchor = GetAnchorPosition((flags & kPlaceAtMarker) != 0);
  if (reset || shape == nullptr) {
    RecomputeTarget();
    PushToBody();
  } else {
    SmoothTowardTarget(dt);
    Drive(dt);
  }
  if (shape != nullptr) {
    // Comparing the mask with kCollisionOn means the entry's flags are written only when the state
    // changes, not every frame.
    if (mask != 0 && (flags & kCollisionOn) != 0) {
      SetCollisionFlags(0);
      flags &= ~kCollisionOn;
    } else if (mask == 0 && (flags & kCollisionOn) == 0) {
      SetCollisionFlags(kCollidingFlags);
      flags |= kCollisionOn;
    }
  }
  if (stepCallback != nullptr && (flags & kStepCallbackOn) != 0) stepCallback(owner);
}

}  // namespace zyn
