/*
 * Keeps the state of one rigid body consistent while callers change it. The pose and velocity
 * setters drop non-finite input, and a new pose is pushed on to the shapes at once. Forces gather
 * in userForce and userTorque, while impulses change the velocities directly. Inertia and its
 * inverse are held in the body frame. Shapes and joint nodes hang in singly linked lists whose
 * heads live here, and Reset must run before these calls because it clears those heads.
 */
#include "engine/physics/PhysicsBody.h"

#include <cstring>

#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"

namespace zyn {

namespace {

constexpr float kDefaultSleepSpeed = 0.01f;
constexpr float kDefaultSleepDelay = 30.0f;
constexpr float kFallbackMass = 666.0f;
constexpr float kFallbackInertia = 66666.0f;
/// Below this determinant the inertia is not inverted.
constexpr float kLeastInertiaDeterminant = 0.00001f;
constexpr const char kNoName[] = "NO NAME";

void SetDiagonal(Matrix* m, float value) {
  std::memset(m, 0, sizeof(*m));
  m->m[0][0] = m->m[1][1] = m->m[2][2] = value;
  m->m[3][3] = 1.0f;
}

// The negated test also sends NaN to 0, since a comparison with NaN is false.
float Clamp01(float value) {
  if (!(value >= 0.0f)) return 0.0f;
  return value > 1.0f ? 1.0f : value;
}

/// Impulses keep a velocity below 0.8 of the integration guard's speed.
void ClampImpulseSpeed(Vector3* velocity, float guardSquared, float guardSpeed) {
  // Squares are compared, so the test needs no root: a fraction of 0.8 puts the limit at 0.64 of
  // guardSquared.
  constexpr float f = phys::kImpulseClampFraction;
  if (velocity->LengthSquared() > f * f * guardSquared) *velocity = phys::ClampLargest(*velocity, f * guardSpeed);
}

}  // namespace

// Mass, inverseMass and inertia are not written here, so SetMassProperties has to run before the
// body takes an impulse.
void PhysicsBody::Reset(PhysicsWorld* owner) {
  // A pooled body keeps no earlier inverse inertia: a later singular inertia falls back to
  // the fallback inverse rather than another body's.
  SetDiagonal(&inverseInertia, 1.0f / kFallbackInertia);
  position = phys::Vec(0, 0, 0);
  orientation = phys::Identity();
  linearVelocity = angularVelocity = phys::Vec(0, 0, 0);
  forceSum = torqueSum = userForce = userTorque = phys::Vec(0, 0, 0);
  sleepLinearSpeed = kDefaultSleepSpeed;
  sleepAngularSpeed = kDefaultSleepSpeed;
  sleepDelay = kDefaultSleepDelay;
  canSleep = 1;
  std::memcpy(name, kNoName, sizeof(kNoName));
  world = owner;
  // The parameter hides the field of the same name, so this-> is needed to reach the field.
  this->owner = nullptr;
  prev = next = nullptr;
  shapes = nullptr;
  jointNodes = nullptr;
  contacts = nullptr;
  attachedTo = nullptr;
  attachOffset = phys::Vec(0, 0, 0);
  linearDamping = angularDamping = 0.0f;
  windFactor = 0.0f;
  gravityScale = 1.0f;
  flags = 0;
  sleepCountdown = kDefaultSleepDelay;
  islandIndex = 0;
  wakeLevel = 0;
}

void PhysicsBody::SetLinearVelocity(const Vector3& velocity) {
  if (velocity.IsFinite()) linearVelocity = velocity;
}

void PhysicsBody::SetAngularVelocity(const Vector3& velocity) {
  if (velocity.IsFinite()) angularVelocity = velocity;
}

void PhysicsBody::SetPosition(const Vector3& value) {
  if (!value.IsFinite()) return;
  position = value;
  SyncShapes();
}

void PhysicsBody::SetOrientation(const Quaternion& value) {
  if (!phys::IsFiniteQuaternion(value)) return;
  orientation = value;
  SyncShapes();
}

void PhysicsBody::SyncShapes() {
  for (PhysicsShape* shape = shapes; shape != nullptr; shape = shape->nextOnBody) shape->SyncCollisionPose();
}

void PhysicsBody::LocalToWorldPoint(Vector3* out, const Vector3& local) const {
  *out = phys::Add(position, QuaternionRotate(orientation, local));
}

void PhysicsBody::WorldToLocalPoint(Vector3* out, const Vector3& world) const {
  *out = phys::RotateInverse(orientation, phys::Sub(world, position));
}

// A spin of 2 about Z and a point 3 along X from the body add 6 along Y to the linear velocity.
void PhysicsBody::GetPointVelocity(Vector3* out, const Vector3& worldPoint) const {
  *out = phys::Add(linearVelocity, phys::Cross3(angularVelocity, phys::Sub(worldPoint, position)));
}

// The rotated local point is already the arm from the body's position, so the position drops out.
void PhysicsBody::GetLocalPointVelocity(Vector3* out, const Vector3& localPoint) const {
  *out = phys::Add(linearVelocity, phys::Cross3(angularVelocity, QuaternionRotate(orientation, localPoint)));
}

void PhysicsBody::Wake() {
  flags &= ~kAsleep;
  sleepCountdown = sleepDelay;
}

void PhysicsBody::Sleep() {
  flags |= kAsleep;
  sleepCountdown = 0.0f;
}

void PhysicsBody::SetMassProperties(const MassProperties& m) {
  // Written as a negated test so that NaN in the mass or the diagonal also takes the fallback.
  if (!(m.mass > 0.0f && m.inertia.m[0][0] > 0.0f && m.inertia.m[1][1] > 0.0f && m.inertia.m[2][2] > 0.0f)) {
    mass = secondMass = kFallbackMass;
    SetDiagonal(&inertia, kFallbackInertia);
    flags |= kInvalidMass;
  } else {
    mass = m.mass;
    secondMass = m.secondMass;
    inertia = m.inertia;
  }
  inverseMass = 1.0f / mass;
  // Inverts the symmetric 3x3 part by cofactors, reading just the upper triangle. A diagonal of 2,
  // 4, 5 has determinant 40 and c00 = 20, so the first inverse entry is 20 / 40 = 0.5.
  const float a = inertia.m[0][0], b = inertia.m[1][1], c = inertia.m[2][2];
  const float d = inertia.m[0][1], e = inertia.m[0][2], f = inertia.m[1][2];
  const float c00 = b * c - f * f, c01 = e * f - d * c, c02 = d * f - b * e;
  const float c11 = a * c - e * e, c12 = d * e - a * f, c22 = a * b - d * d;
  const float determinant = a * c00 + d * c01 + e * c02;
  // Leaves inverseInertia as it was: a diagonal of 0.02 has determinant 0.000008 and stops here,
  // with mass and inertia already stored.
  if (determinant < kLeastInertiaDeterminant) return;
  const float s = 1.0f / determinant;
  inverseInertia.m[0][0] = c00 * s;
  inverseInertia.m[0][1] = inverseInertia.m[1][0] = c01 * s;
  inverseInertia.m[0][2] = inverseInertia.m[2][0] = c02 * s;
  inverseInertia.m[1][1] = c11 * s;
  inverseInertia.m[1][2] = inverseInertia.m[2][1] = c12 * s;
  inverseInertia.m[2][2] = c22 * s;
}

void PhysicsBody::AddForce(const Vector3& force) {
  if (force.IsFinite() && !IsAsleep()) userForce = phys::Add(userForce, force);
}

void PhysicsBody::AddTorque(const Vector3& torque) {
  if (torque.IsFinite() && !IsAsleep()) userTorque = phys::Add(userTorque, torque);
}

void PhysicsBody::AddForceAtPoint(const Vector3& force, const Vector3& worldPoint) {
  if (!force.IsFinite() || !worldPoint.IsFinite() || IsAsleep()) return;
  userForce = phys::Add(userForce, force);
  // The arm runs from the body's position: 2 along X with a force of 5 along Y adds a torque of 10
  // about Z.
  userTorque = phys::Add(userTorque, phys::Cross3(phys::Sub(worldPoint, position), force));
}

void PhysicsBody::ApplyImpulse(const Vector3& impulse) {
  if (!impulse.IsFinite() || IsAsleep()) return;
  linearVelocity = phys::MulAdd(linearVelocity, impulse, inverseMass);
  ClampImpulseSpeed(&linearVelocity, phys::kLinearLimitSquared, phys::kLinearClamp);
}

void PhysicsBody::ApplyImpulseAtPoint(const Vector3& impulse, const Vector3& worldPoint) {
  if (!impulse.IsFinite() || !worldPoint.IsFinite() || IsAsleep()) return;
  linearVelocity = phys::MulAdd(linearVelocity, impulse, inverseMass);
  const Vector3 t = phys::Cross3(phys::Sub(worldPoint, position), impulse);
  // The world torque is turned into the body frame, multiplied there and turned back.
  const Vector3 local = phys::Mul3(inverseInertia, phys::RotateInverse(orientation, t));
  angularVelocity = phys::Add(angularVelocity, QuaternionRotate(orientation, local));
  ClampImpulseSpeed(&linearVelocity, phys::kLinearLimitSquared, phys::kLinearClamp);
  if ((flags & kNoSpinClamp) == 0) ClampImpulseSpeed(&angularVelocity, phys::kAngularLimitSquared, phys::kAngularClamp);
}

void PhysicsBody::RemoveShape(PhysicsShape* shape) {
  if (shape == nullptr) return;
  // Walks the links rather than the shapes, so removing the head needs no case of its own.
  for (PhysicsShape** link = &shapes; *link != nullptr; link = &(*link)->nextOnBody) {
    if (*link != shape) continue;
    *link = shape->nextOnBody;
    shape->body = nullptr;
    shape->nextOnBody = nullptr;
    return;
  }
}

void PhysicsBody::AttachShape(PhysicsShape* shape) {
  // Has to come first: the shape has a single nextOnBody link, and overwriting it while still
  // listed would cut the old list short.
  if (shape->body != nullptr) shape->body->RemoveShape(shape);
  shape->nextOnBody = shapes;
  shapes = shape;
  shape->body = this;
  if (shape->collisionEntry != nullptr) {
    // MayPair refuses a shape that carries this flag, so it is cleared once a body holds the
    // shape.
    shape->collisionEntry->flags &= static_cast<uint8_t>(~CollisionGeomEntry::kMovingBodyless);
  }
  shape->PlaceCollisionObject();
  if (shape->collisionClass == 0) shape->collisionClass = 1;
}

// Nodes are members of their joint, so unlinking frees nothing.
void PhysicsBody::RemoveJointNode(JointNode* node) {
  for (JointNode** link = &jointNodes; *link != nullptr; link = &(*link)->next) {
    if (*link != node) continue;
    *link = node->next;
    node->next = nullptr;
    return;
  }
}

void PhysicsBody::SetName(const char* text) {
  std::strncpy(name, text, kNameSize - 1);
  // strncpy adds no terminator when the text fills the space; at most 31 characters are kept.
  name[kNameSize - 1] = '\0';
}

void PhysicsBody::SetLinearDamping(float value) { linearDamping = Clamp01(value); }
void PhysicsBody::SetAngularDamping(float value) { angularDamping = Clamp01(value); }

}  // namespace zyn
