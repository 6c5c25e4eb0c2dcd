/*
 * Turns bone records into capsule bodies linked by joints, and afterwards pushes, poses, drives
 * and tunes those bodies. Init comes first, since it stores the setup with the physics world;
 * AddBone then fills slots in order, parents before children, and calls SetUpJoint for the link.
 * The remaining methods walk slots 0 to boneCount_ - 1 and skip those without a body. Moving the
 * whole ragdoll or following the animation goes through host_, and does nothing while that is
 * null.
 */
#include "engine/physics/ragdolls/Ragdoll.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ragdolls/RagdollHost.h"

namespace zyn {

namespace {

using phys::Add;
using phys::Scale;
using phys::Sub;
using phys::Vec;

/// The nearest-bone search starts from this squared distance.
constexpr float kFarAway = 1e30f;
/// Motors of the bone joints push with at least this force.
constexpr float kLeastMotorForce = 0.01f;
/// The drive's frame step is clamped to this many 30 Hz frames.
constexpr float kLongestDriveStep = 2.0f;
/// Format of the bone bodies' names.
constexpr const char* kBoneNameFormat = "ragdoll bone %d";

// The turn that carries +Z onto `direction`. Capsules are made along Z, so AddBone uses it for
// both the shape and the inertia.
Quaternion ArcFromUp(const Vector3& direction) {
  Quaternion q;
  q.FromTwoVectors(Vec(0.0f, 0.0f, 1.0f), direction);
  return q;
}

// Touches only the upper 3x3 part; the matrix's fourth row and column stay as they are.
void ScaleInertia(Matrix* inertia, float factor) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) inertia->m[row][column] *= factor;
  }
}

}  // namespace

void Ragdoll::Init(Instance* instance, const RagdollSetup& setup) {
  // Must run before setup_ and boneCount_ are overwritten: the old bodies have to be removed from
  // the world they were made in, and the count says which slots hold them.
  RemoveBodies();
  instance_ = instance;
  setup_ = setup;
  for (RagdollBone& bone : bones_) bone = RagdollBone{};
  boneCount_ = 0;
}

void Ragdoll::RemoveBone(RagdollBone& bone) {
  if (bone.body != nullptr && setup_.world != nullptr) setup_.world->RemoveBody(bone.body);
  bone.body = nullptr;
  bone.joint = nullptr;  // removed with the body (or with its parent's)
}

// Leaves boneCount_ as it is, so the slots stay counted with a null body. Loops over the bones
// therefore have to test body, and AddBone would continue after the old slots unless Init is
// called first.
void Ragdoll::RemoveBodies() {
  if (setup_.world != nullptr) {
    for (int32_t i = 0; i < boneCount_; ++i) RemoveBone(bones_[i]);
  }
  desc_ = nullptr;
}

RagdollBone* Ragdoll::GetBone(int32_t index) {
  return index >= 0 && index < boneCount_ ? &bones_[index] : nullptr;
}

// Returns the new bone's slot, or -1. The count goes up at the very end, so after a failure the
// next call reuses the same slot.
int32_t Ragdoll::AddBone(const RagdollBone& record) {
  if (boneCount_ >= static_cast<int32_t>(kMaxRagdollBones) || setup_.world == nullptr) return -1;
  const int32_t slot = boneCount_;
  RagdollBone& bone = bones_[slot];
  bone = record;
  // owner, and later shapeUser, hold addresses inside this object. Moving or copying a ragdoll
  // that has bones would leave them pointing into the old one. The record's own body and joint are
  // cleared because they are not this slot's.
  bone.owner = this;
  bone.body = nullptr;
  bone.joint = nullptr;
  // A parent must be an earlier bone (or -1): later ones are not built yet.
  if (bone.parent >= slot || bone.parent < -1) return -1;
  PhysicsBody* body = setup_.world->AllocBody();
  if (body == nullptr) return -1;

  const Vector3 span = Sub(bone.pointB, bone.pointA);
  const float length = span.Length();
  const Quaternion turn = ArcFromUp(span);
  MassProperties mass;
  mass.SetCapsule(bone.mass, bone.radius, length);
  Matrix rotation;
  rotation.FromQuaternion(turn);
  mass.Rotate(rotation);
  // Scales the inertia alone; the next line puts the plain bone mass back. A factor of 2 makes the
  // bone twice as hard to turn but no heavier.
  ScaleInertia(&mass.inertia, setup_.densityFactor);
  mass.mass = bone.mass;
  // The sum over the bones added before, as this one is not counted yet. Bones of mass 10, 5 and 3
  // get 0, 10 and 15.
  mass.secondMass = GetTotalMass();
  body->SetMassProperties(mass);

  body->SetAngularDamping(setup_.angularDamping);
  body->SetLinearDamping(setup_.linearDamping);
  body->sleepLinearSpeed = setup_.linearSleepThreshold;
  body->sleepAngularSpeed = setup_.angularSleepThreshold;
  body->sleepDelay = setup_.sleepDelay;
  body->canSleep = static_cast<uint8_t>(setup_.maySleep != 0);
  // The body sits at the middle of the bone, which is why the capsule below is centred on the
  // body's origin. The bone's direction goes into the shape's local turn, not into the body's
  // orientation.
  body->SetPosition(Scale(Add(bone.pointA, bone.pointB), 0.5f));
  char name[PhysicsBody::kNameSize];
  std::snprintf(name, sizeof(name), kBoneNameFormat, slot);
  body->SetName(name);
  // A velocity with a NaN or infinite part is skipped, since it would spread through the solver;
  // the body then keeps its starting velocity.
  if (bone.linearVelocity.IsFinite()) body->SetLinearVelocity(bone.linearVelocity);
  if (bone.angularVelocity.IsFinite()) body->SetAngularVelocity(bone.angularVelocity);
  body->windFactor = desc_ != nullptr ? desc_->windFactor : 0.0f;
  // Driven bones are carried by DriveBones, so gravity must not pull against the drive.
  if (bone.driven != 0) body->gravityScale = 0.0f;

  PhysicsShape* shape = setup_.world->AllocShape();
  if (shape == nullptr) {
    setup_.world->RemoveBody(body);
    return -1;
  }
  shape->SetCapsule(bone.radius, length, Vec(0.0f, 0.0f, 0.0f), turn);
  shape->friction = bone.friction;
  bone.shapeUser = ShapeUserRecord{instance_, nullptr, &bone, nullptr};
  // The bones of one character never meet each other (the same-character filter).
  bone.SetCharacter(instance_ != nullptr ? static_cast<const void*>(instance_) : this);
  shape->SetOwner(&bone.shapeUser);
  body->AttachShape(shape);
  // On its body, so a class 0 becomes 1 (0 is the static world).
  shape->SetCollisionClass(static_cast<uint8_t>(setup_.collisionClass));
  // Set before the joint is built: SetUpJoint attaches this body, and on failure removes it and
  // clears the pointer.
  bone.body = body;
  if (!SetUpJoint(bone)) return -1;
  ++boneCount_;
  return slot;
}

// Builds the bone's joint anew, freeing an earlier one. True also covers a bone that needs no
// joint; false means no joint could be allocated, and then the bone's body is gone too.
bool Ragdoll::SetUpJoint(RagdollBone& bone) {
  PhysicsWorld& world = *setup_.world;
  if (bone.joint != nullptr) world.FreeJoint(bone.joint);
  bone.joint = nullptr;
  const auto kind = static_cast<RagdollJointKind>(bone.jointKind);
  if (kind == RagdollJointKind::kNone) return true;
  // Kinds past kFixed tie the bone to the world instead of its parent and reach the switch's
  // default case. They apply to driven bones; others go without a joint.
  const bool worldJoint = bone.jointKind > static_cast<uint32_t>(RagdollJointKind::kFixed);
  if (worldJoint && bone.driven == 0) return true;
  PhysicsJoint* joint = world.AllocJoint();
  if (joint == nullptr) {
    world.RemoveBody(bone.body);
    bone.body = nullptr;
    return false;
  }
  // Null for a root bone (parent -1), and also when the parent's body has been removed.
  PhysicsBody* parent = bone.parent >= 0 ? bones_[bone.parent].body : nullptr;
  const Vector3 axis1 = QuaternionRotate(orientation_, bone.axis1);
  const Vector3 axis2 = QuaternionRotate(orientation_, bone.axis2);
  const float motorForce = std::fmax(bone.motorForce, kLeastMotorForce);
  switch (kind) {
    case RagdollJointKind::kHinge:
      joint->SetupHinge(parent, bone.body, bone.anchor, axis1);
      joint->SetLimits(0, bone.limits[1], bone.limits[2]);
      // A motor with target speed 0 works as a brake of limited force. factor1 still has the
      // joint's own value here; bone.jointFirst replaces it only after the switch.
      joint->SetMotor(0, 0.0f, motorForce * joint->factor1);
      break;
    case RagdollJointKind::kTwoAxis:
      joint->SetupUniversal(parent, bone.body, bone.anchor, axis1, axis2);
      joint->SetLimits(0, bone.limits[1], bone.limits[2]);
      joint->SetLimits(1, bone.limits[3], bone.limits[4]);
      joint->SetMotor(0, 0.0f, motorForce * joint->factor1);
      joint->SetMotor(1, 0.0f, motorForce * joint->factor1);
      break;
    case RagdollJointKind::kCone: {
      const Vector3 span = Sub(bone.pointB, bone.pointA);
      // The cone follows the bone's own direction; a bone whose ends coincide has none, so axis1
      // stands in.
      const Vector3 along = phys::NearZero(span) ? axis1 : QuaternionRotate(orientation_, span);
      Vector3 direction = along;
      direction.NormalizeOrZero();
      ConeTwistDesc cone{};
      cone.anchor = bone.anchor;
      cone.referenceAxis = direction;
      cone.twistAxis = direction;
      cone.bodyA = parent;
      cone.bodyB = bone.body;
      cone.swingLimit = bone.limits[0];
      cone.twistLow = bone.limits[1];
      cone.twistHigh = bone.limits[2];
      // Takes the bone's force as it is, without the lower bound: 0 stays 0 here, while the motors
      // of the other kinds would get 0.01.
      cone.frictionTorque = bone.motorForce;
      joint->SetupConeTwist(cone);
      break;
    }
    case RagdollJointKind::kPoint:
      joint->SetAnchor(parent, bone.body, bone.anchor);
      for (uint32_t axis = 0; axis < kJointAxes; ++axis) joint->SetMotor(axis, 0.0f, motorForce * joint->factor1);
      // Written to the bone itself and read again for the softness below, so the last three of the
      // six values become 0 for this kind.
      bone.jointAlpha = 0.0f;
      break;
    case RagdollJointKind::kFixed:
      joint->SetupFixed(parent, bone.body, bone.anchor);
      break;
    default:  // a driven bone held to the world's orientation
      joint->SetupOrientationLock(nullptr, bone.body, bone.anchor);
      joint->flags |= PhysicsJoint::kKeepColliding;
      break;
  }
  for (uint32_t axis = 0; axis < kJointAxes; ++axis) {
    joint->SetLimitEnabled(axis, true);
    joint->SetMotorEnabled(axis, true);
  }
  joint->iterationCount = static_cast<uint8_t>(setup_.jointSolverByte);
  if (bone.hasSpring != 0) {
    // The array holds two runs of six values, one after the other.
    joint->SetRowSprings(bone.spring, bone.spring + 6);
  } else {
    const float softness[6] = {bone.jointBeta, bone.jointBeta, bone.jointBeta,
                               bone.jointAlpha, bone.jointAlpha, bone.jointAlpha};
    joint->SetRowSoftness(softness);
    // Clamped to 0..1, so 1.4 becomes 1. With springs the joint keeps the warm start factor it
    // already has.
    joint->warmStartFactor = std::fmin(std::fmax(bone.jointGamma, 0.0f), 1.0f);
  }
  joint->factor1 = bone.jointFirst;
  joint->factor2 = bone.jointSecond;
  bone.joint = joint;
  return true;
}

// Compares squared distances to body centres, not surfaces. A point at the tip of a bone of length
// 2 is 1 from its centre, so a neighbour whose centre is 0.5 away wins (0.25 against 1). On a tie
// the lower slot wins; null means no bone has a body.
PhysicsBody* Ragdoll::NearestBody(const Vector3& point) const {
  PhysicsBody* nearest = nullptr;
  float best = kFarAway;
  for (int32_t i = 0; i < boneCount_; ++i) {
    PhysicsBody* body = bones_[i].body;
    if (body == nullptr) continue;
    const float d = Sub(body->position, point).LengthSquared();
    if (d < best) {
      best = d;
      nearest = body;
    }
  }
  return nearest;
}

void Ragdoll::PushNearestBone(const Vector3& point, const Vector3& impulse, const Vector3& force,
                              const Vector3& torque) {
  PhysicsBody* nearest = NearestBody(point);
  if (nearest == nullptr) return;
  // Woken first and in any case, even when all three vectors are near zero.
  nearest->Wake();
  if (!phys::NearZero(impulse)) nearest->ApplyImpulseAtPoint(impulse, point);
  if (!phys::NearZero(force)) nearest->AddForceAtPoint(force, point);
  if (!phys::NearZero(torque)) nearest->AddTorque(torque);
}

// Gives every bone this same mass; it is not a total to share out.
void Ragdoll::SetBoneMasses(float mass) {
  for (int32_t i = 0; i < boneCount_; ++i) {
    PhysicsBody* body = bones_[i].body;
    // Written as a negated test so that NaN is skipped as well as zero; the old mass is the
    // divisor below.
    if (body == nullptr || !(body->mass > 0.0f)) continue;
    MassProperties props;
    props.Set(mass, body->inertia);
    // Inertia grows in step with mass for an unchanged shape: going from 5 to 10 doubles it.
    // secondMass is carried over as it was, not summed again.
    ScaleInertia(&props.inertia, mass / body->mass);
    props.secondMass = body->secondMass;
    body->SetMassProperties(props);
  }
}

// Both arrays are indexed by slot and need boneCount_ entries, including places for bones without
// a body.
void Ragdoll::SetBodyPoses(const Vector3* positions, const Quaternion* orientations) {
  for (int32_t i = 0; i < boneCount_; ++i) {
    PhysicsBody* body = bones_[i].body;
    if (body == nullptr) continue;
    body->SetPosition(positions[i]);
    if (phys::IsFiniteQuaternion(orientations[i])) {
      // The orientation is written straight to the field, so the shapes have to be brought along
      // by hand. A non-finite one is ignored while the position still applies.
      body->orientation = orientations[i];
      body->SyncShapes();
    }
  }
}

void Ragdoll::Translate(const Vector3& position) {
  if (host_ == nullptr) return;
  // Taken before the host moves, or it would be zero. A host going from x = 10 to 12 takes a body
  // at 10.5 to 12.5, so the pose is kept.
  const Vector3 delta = Sub(position, host_->GetPosition());
  host_->SetPosition(position);
  for (int32_t i = 0; i < boneCount_; ++i) {
    if (PhysicsBody* body = bones_[i].body) body->SetPosition(Add(body->position, delta));
  }
}

// Turns the bodies about the host's position by the difference between its new and old
// orientation. The old one must be read before SetOrientation: from 30 to 90 degrees about one
// axis, the change is 60.
void Ragdoll::SetTransform(const Quaternion& orientation) {
  if (host_ == nullptr) return;
  Quaternion inverseOld;
  QuaternionInverse(&inverseOld, host_->GetOrientation());
  Quaternion change;
  QuaternionMultiply(&change, orientation, inverseOld);
  // Exactly unit: a turn built with the fast estimate would also shrink the pose about the centre.
  Vector4 lanes{change.x, change.y, change.z, change.w};
  lanes.NormalizeOrZero();
  if (lanes.w == 0.0f && lanes.x == 0.0f && lanes.y == 0.0f && lanes.z == 0.0f) return;
  change = Quaternion{lanes.x, lanes.y, lanes.z, lanes.w};
  host_->SetOrientation(orientation);
  const Matrix* matrices = host_->GetBoneMatrices(false);
  uint32_t segmentCount = 0;
  host_->GetSkeleton(&segmentCount);
  if (matrices == nullptr) return;
  const Vector3 centre = host_->GetPosition();
  for (int32_t i = 0; i < boneCount_; ++i) {
    RagdollBone& bone = bones_[i];
    if (bone.body == nullptr || bone.startSegment < 0 || static_cast<uint32_t>(bone.startSegment) >= segmentCount) {
      continue;
    }
    const Matrix& m = matrices[bone.startSegment];
    Quaternion segment;
    segment.FromMatrix(m);
    const Vector3 half = Scale(Sub(bone.pointB, bone.pointA), 0.5f);
    // Row 3 of the matrix is the segment's origin; half the bone's span, turned with the segment,
    // leads from there to the body's centre. DriveBones finds its goal the same way.
    const Vector3 posed = Add(Vec(m.m[3][0], m.m[3][1], m.m[3][2]), QuaternionRotate(segment, half));
    // The matrices are taken to show the pose before the turn, so the change is applied on top.
    // With the centre at x = 10, a half turn about Z moves a bone from x = 11 to x = 9.
    bone.body->SetPosition(Add(centre, QuaternionRotate(change, Sub(posed, centre))));
    Quaternion turned;
    QuaternionMultiply(&turned, change, segment);
    if (phys::IsFiniteQuaternion(turned)) {
      bone.body->orientation = turned;
      bone.body->SyncShapes();
    }
  }
}

// Makes driven bones follow the animated skeleton: the orientation is set outright, while the
// position is reached through motor speeds, so the solver still has a say in it.
void Ragdoll::DriveBones() {
  if (host_ == nullptr || setup_.world == nullptr) return;
  const Matrix* matrices = host_->GetBoneMatrices(false);
  if (matrices == nullptr) return;
  uint32_t segmentCount = 0;
  host_->GetSkeleton(&segmentCount);
  const float step = std::fmin(host_->GetFrameTime(), kLongestDriveStep);
  for (int32_t i = 0; i < boneCount_; ++i) {
    RagdollBone& bone = bones_[i];
    if (bone.driven == 0 || bone.body == nullptr) continue;
    if (bone.startSegment < 0 || static_cast<uint32_t>(bone.startSegment) >= segmentCount) continue;
    const Matrix& m = matrices[bone.startSegment];
    Quaternion target;
    target.FromMatrix(m);
    const Vector3 half = Scale(Sub(bone.pointB, bone.pointA), 0.5f);
    const Vector3 goal = Add(Vec(m.m[3][0], m.m[3][1], m.m[3][2]), QuaternionRotate(target, half));
    if (phys::IsFiniteQuaternion(target)) {
      bone.body->orientation = target;
      bone.body->SyncShapes();
    }
    // Bones without a joint get their drive on the first call and keep it. One that already has a
    // joint from SetUpJoint is driven through that joint's motors.
    if (bone.joint == nullptr) {
      bone.joint = setup_.world->AllocJoint();
      if (bone.joint == nullptr) continue;
      bone.joint->SetupPointVelocityDrive(nullptr, bone.body, bone.body->position, bone.body->position);
      bone.joint->factor1 = bone.jointFirst;
      bone.joint->factor2 = bone.jointSecond;
    }
    PhysicsJoint* joint = bone.joint;
    // A zero frame time has no speed to aim at: hold still.
    const Vector3 speed =
        step > 0.0f ? Scale(Sub(goal, bone.body->position), joint->factor2 / step) : Vec(0.0f, 0.0f, 0.0f);
    // The speed closes the gap within one step, scaled by factor2. A gap of 0.2 with factor2 = 1
    // gives 0.2 for a step of 1 and 0.4 for a step of 0.5; a frame time of 5 counts as 2 and gives
    // 0.1.
    const float speeds[3] = {speed.x, speed.y, speed.z};
    for (uint32_t axis = 0; axis < kJointAxes; ++axis) {
      joint->SetMotor(axis, speeds[axis], joint->factor1 * phys::kUnbounded);
    }
  }
}

// Reaches the first shape of each body, which is the one AddBone attached. Bones added later do
// not get this value.
void Ragdoll::SetBoneRestitution(float value) {
  for (int32_t i = 0; i < boneCount_; ++i) {
    if (bones_[i].body != nullptr && bones_[i].body->shapes != nullptr) bones_[i].body->shapes->restitution = value;
  }
}

// Replaces the friction from the bone records on existing bodies; the records keep theirs, and a
// bone added later uses its own.
void Ragdoll::SetBoneFriction(float value) {
  for (int32_t i = 0; i < boneCount_; ++i) {
    if (bones_[i].body != nullptr && bones_[i].body->shapes != nullptr) bones_[i].body->shapes->friction = value;
  }
}

// Changes existing bodies but not setup_, so a bone added later starts with the setup's damping
// again.
void Ragdoll::SetBoneLinearDamping(float value) {
  for (int32_t i = 0; i < boneCount_; ++i) {
    if (bones_[i].body != nullptr) bones_[i].body->SetLinearDamping(value);
  }
}

void Ragdoll::SetBoneAngularDamping(float value) {
  for (int32_t i = 0; i < boneCount_; ++i) {
    if (bones_[i].body != nullptr) bones_[i].body->SetAngularDamping(value);
  }
}

void Ragdoll::SetBoneWindFactor(float value) {
  for (int32_t i = 0; i < boneCount_; ++i) {
    if (bones_[i].body != nullptr) bones_[i].body->windFactor = value;
  }
}

// Covers driven bones too, so a value other than 0 undoes the weightlessness AddBone gave them.
void Ragdoll::SetBoneGravityScale(float value) {
  for (int32_t i = 0; i < boneCount_; ++i) {
    if (bones_[i].body != nullptr) bones_[i].body->gravityScale = value;
  }
}

void Ragdoll::SetBoneWakeLevel(int32_t value) {
  for (int32_t i = 0; i < boneCount_; ++i) {
    if (bones_[i].body != nullptr) bones_[i].body->wakeLevel = value;
  }
}

// Bones whose body is gone count as nothing, so the result is 0 after RemoveBodies.
float Ragdoll::GetTotalMass() const {
  float total = 0.0f;
  for (int32_t i = 0; i < boneCount_; ++i) {
    if (bones_[i].body != nullptr) total += bones_[i].body->mass;
  }
  return total;
}

// 0 means a null or foreign body, but may also be the data word of a bone that was found. The null
// test matters because slots without a body would otherwise match a null argument.
uint32_t Ragdoll::FindBoneData(const PhysicsBody* body) const {
  for (int32_t i = 0; i < boneCount_; ++i) {
    if (body != nullptr && bones_[i].body == body) return bones_[i].dataWord;
  }
  return 0;
}

}  // namespace zyn
