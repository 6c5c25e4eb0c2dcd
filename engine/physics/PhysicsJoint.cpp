/*
 * Builds each kind of joint from points and axes, and measures its state from the current poses of
 * its bodies. A set-up detaches the joint, stores its bodies, fills its fields, links its nodes
 * into the bodies' lists and sets kind and row count last. A null bodyA stands for the world,
 * whose frame is world space itself, while bodyB must exist. The axis, limit, motor and
 * jointParams slots are shared by the kinds, so what a slot holds depends on the set-up that
 * filled it. Limits and motors are switched after the set-up, because the kind decides which axes
 * accept them.
 */
#include "engine/physics/PhysicsJoint.h"

#include <cmath>
#include <cstring>

#include "platform/processor/PortableMath.h"
#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"

namespace zyn {

namespace {

/// Largest cone angle of a ConeLimit (175 degrees).
constexpr float kMaxConeAngle = 3.0543263f;
/// Largest swing limit of a ConeTwist (85 degrees).
constexpr float kMaxSwingLimit = 1.4835298f;
// Floor of a rope length measured from its end points and of any length given to SetLength.
constexpr float kLeastLength = 0.001f;
/// A world slider is re-centred when its body is this far from the anchor.
constexpr float kSliderRecentreDistance = 50000.0f;

// What a kind offers: 0x3 in an axis mask allows axes 0 and 1, 0x7 all three. baseRows repeats the
// count that the kind's set-up passes to Finish, so the two must change together.
struct KindAxes {
  uint8_t baseRows;
  uint8_t limitAxes;  // bit i: limit on axis i
  uint8_t motorAxes;  // bit i: motor on axis i
};

// Indexed by kind; kind 0 and unknown kinds have nothing.
constexpr KindAxes kKindAxes[kLastJointKind + 1] = {
    {0, 0, 0},          // none
    {5, 0x1, 0x1},      // Hinge
    {4, 0x3, 0x3},      // Cylinder
    {5, 0x1, 0x1},      // Slider
    {3, 0x7, 0x7},      // Planar
    {3, 0x0, 0x7},      // Ball
    {1, 0x0, 0x1},      // Rope
    {1, 0x0, 0x0},      // Pulley
    {4, 0x3, 0x3},      // Universal
    {3, 0x7, 0x7},      // SlidingUniversal
    {3, 0x7, 0x7},      // OrientationLock
    {6, 0x0, 0x0},      // Fixed
    {3, 0x0, 0x7},      // PointVelocityDrive
    {1, 0x0, 0x0},      // Gear
    {2, 0x0, 0x0},      // PlaneFriction
    {3, 0x0, 0x0},      // SoftContact
    {0, 0x1, 0x0},      // ConeLimit
    {6, 0x0, 0x0},      // TargetDrive
    {1, 0x0, 0x1},      // AngularMotor
    {6, 0x0, 0x0},      // ConeTwist
};

// A kind past the table reads entry 0, which keeps the index in bounds and offers no axes.
const KindAxes& AxesOf(uint8_t kind) { return kKindAxes[kind <= kLastJointKind ? kind : 0]; }

/// Kinds whose rows always use their motors: their row count never follows the motor bits.
bool FixedMotorKind(uint8_t kind) {
  // Their motor rows are already part of the base count, so SetMotorEnabled must not count them
  // again.
  return kind == static_cast<uint8_t>(JointKind::kPointVelocityDrive) ||
         kind == static_cast<uint8_t>(JointKind::kAngularMotor) || kind == static_cast<uint8_t>(JointKind::kRope);
}

Vector3 WorldX() { return phys::Vec(1, 0, 0); }
Vector3 WorldY() { return phys::Vec(0, 1, 0); }
Vector3 WorldZ() { return phys::Vec(0, 0, 1); }

// Puts the node at the head of the body's list. The node must not be in a list already, since its
// old next link is overwritten.
void LinkNode(JointNode* node, PhysicsBody* body) {
  node->next = body->jointNodes;
  body->jointNodes = node;
}

}  // namespace

uint32_t PhysicsJoint::KindBaseRows(uint8_t jointKind) { return AxesOf(jointKind).baseRows; }

// Forgets the bodies without unlinking the nodes, so a joint that is still attached has to go
// through Detach first; otherwise the bodies' lists would keep pointing at its nodes.
void PhysicsJoint::Reset() {
  bodyA = bodyB = nullptr;
  nodeA = JointNode{this, nullptr, nullptr};
  nodeB = JointNode{this, nullptr, nullptr};
  linkedJoints[0] = linkedJoints[1] = nullptr;
  user = nullptr;
  removalCallback = nullptr;
  targetCallback = nullptr;
  kind = 0;
  flags = 0;
  anchorA = anchorB = phys::Vec(0, 0, 0);
  feedbackForce = feedbackTorque = phys::Vec(0, 0, 0);
  std::memset(rowSoftness, 0, sizeof(rowSoftness));
  std::memset(rowFrequency, 0, sizeof(rowFrequency));
  std::memset(cachedImpulses, 0, sizeof(cachedImpulses));
  for (uint32_t i = 0; i < kJointAxes; ++i) {
    limitLow[i] = limitHigh[i] = 0.0f;
    motorSpeed[i] = 0.0f;
    motorMaxForce[i] = phys::kUnbounded;
  }
  iterationCount = 0;
  warmStartFactor = factor1 = factor2 = 1.0f;
}

// Each node names the body on the other side: nodeA sits in a's list and holds b, nodeB the
// reverse. For a joint to the world nodeA stays unlinked and nodeB holds null.
void PhysicsJoint::AttachBodies(PhysicsBody* a, PhysicsBody* b) {
  bodyA = a;
  bodyB = b;
  nodeA = JointNode{this, b, nullptr};
  nodeB = JointNode{this, a, nullptr};
  if (a != nullptr) LinkNode(&nodeA, a);
  LinkNode(&nodeB, b);
}

// The nodes are unlinked while the body pointers are still known. A second call finds both null
// and changes nothing in any list.
void PhysicsJoint::Detach() {
  if (bodyA != nullptr) bodyA->RemoveJointNode(&nodeA);
  if (bodyB != nullptr) bodyB->RemoveJointNode(&nodeB);
  bodyA = bodyB = nullptr;
  nodeA = JointNode{this, nullptr, nullptr};
  nodeB = JointNode{this, nullptr, nullptr};
}

// Rotates only, without the body's position, so it suits directions and not points.
Vector3 PhysicsJoint::ToFrameA(const Vector3& w) const {
  return bodyA != nullptr ? phys::RotateInverse(bodyA->orientation, w) : w;
}

Vector3 PhysicsJoint::ToFrameB(const Vector3& w) const { return phys::RotateInverse(bodyB->orientation, w); }

// Reads bodyA and bodyB, which is why a set-up stores them before calling this. With an unrotated
// body B at (10, 0, 0), the world point (12, 0, 0) is kept as (2, 0, 0).
void PhysicsJoint::SetAnchors(const Vector3& pointA, const Vector3& pointB) {
  anchorA = bodyA != nullptr ? phys::RotateInverse(bodyA->orientation, phys::Sub(pointA, bodyA->position)) : pointA;
  anchorB = phys::RotateInverse(bodyB->orientation, phys::Sub(pointB, bodyB->position));
}

// SetupCylinder and SetupSlider call this a second time to turn a finished hinge into their own
// kind.
void PhysicsJoint::Finish(JointKind jointKind, uint32_t rows) {
  kind = static_cast<uint8_t>(jointKind);
  baseRowCount = static_cast<uint8_t>(rows);
}

// Each set-up detaches first, stores the bodies (for the frame conversions), fills its
// fields, then links the nodes.
#define VALLORN_JOINT_BEGIN(a, b) \
  Detach();                       \
  bodyA = (a);                    \
  bodyB = (b)

// Makes a ball joint. Both anchors come from one world point, so the separation starts at zero.
void PhysicsJoint::SetAnchor(PhysicsBody* a, PhysicsBody* b, const Vector3& point) {
  VALLORN_JOINT_BEGIN(a, b);
  SetAnchors(point, point);
  AttachBodies(a, b);
  Finish(JointKind::kBall, 3);
}

void PhysicsJoint::SetupRope(PhysicsBody* a, PhysicsBody* b, const Vector3& pointA, const Vector3& pointB,
                             float length) {
  VALLORN_JOINT_BEGIN(a, b);
  SetAnchors(pointA, pointB);
  const float distance = Distance(pointA, pointB);
  // A length of 0 or less means the present distance: end points 3 apart with length 0 store 3,
  // with length 5 they store 5. Coinciding points store 0.001.
  jointParams[4] = length > 0.0f ? length : (distance > kLeastLength ? distance : kLeastLength);
  AttachBodies(a, b);
  Finish(JointKind::kRope, 1);
}

bool PhysicsJoint::SetupPulley(PhysicsBody* a, PhysicsBody* b, const Vector3& fixed1, const Vector3& pointA,
                               const Vector3& fixed2, const Vector3& pointB, float ratio) {
  // Refused before the detach, so a joint that was already set up keeps its bodies and fields.
  if (a == nullptr) return false;
  VALLORN_JOINT_BEGIN(a, b);
  // The fixed points stay in world space in the first axis slots, where PulleyLengthA and
  // PulleyLengthB read them as positions, not directions.
  axesA[0] = fixed1;
  axesB[0] = fixed2;
  SetAnchors(pointA, pointB);
  jointParams[2] = ratio;
  // Total rope length at set-up, with side A weighted by the ratio: ratio 2 with distances 3 and 4
  // gives 2 * 3 + 4 = 10.
  jointParams[4] = ratio * Distance(pointA, fixed1) + Distance(pointB, fixed2);
  AttachBodies(a, b);
  Finish(JointKind::kPulley, 1);
  return true;
}

void PhysicsJoint::SetupUniversal(PhysicsBody* a, PhysicsBody* b, const Vector3& point, const Vector3& u,
                                  const Vector3& v) {
  VALLORN_JOINT_BEGIN(a, b);
  SetAnchors(point, point);
  axesA[1] = ToFrameA(u);
  axesA[2] = ToFrameA(v);
  // The cross product is not normalized, so the frame is orthonormal only if u and v are
  // perpendicular unit vectors.
  axesA[0] = phys::Cross3(axesA[1], axesA[2]);
  axesB[1] = ToFrameB(u);
  axesB[2] = ToFrameB(v);
  axesB[0] = phys::Cross3(axesB[1], axesB[2]);
  AttachBodies(a, b);
  Finish(JointKind::kUniversal, 4);
}

void PhysicsJoint::SetupSlidingUniversal(PhysicsBody* a, PhysicsBody* b, const Vector3& point, const Vector3& w,
                                         const Vector3& u) {
  VALLORN_JOINT_BEGIN(a, b);
  SetAnchors(point, point);
  axesA[2] = ToFrameA(w);
  axesA[0] = ToFrameA(u);
  // Slots 2, 0, 1 follow the cyclic order, so the frame stays right-handed like the one in
  // SetupUniversal.
  axesA[1] = phys::Cross3(axesA[2], axesA[0]);
  axesB[2] = ToFrameB(w);
  axesB[0] = ToFrameB(u);
  axesB[1] = phys::Cross3(axesB[2], axesB[0]);
  AttachBodies(a, b);
  Finish(JointKind::kSlidingUniversal, 3);
}

void PhysicsJoint::SetupOrientationLock(PhysicsBody* a, PhysicsBody* b, const Vector3& point) {
  VALLORN_JOINT_BEGIN(a, b);
  SetAnchors(point, point);
  // Both bodies store the same world axes as seen at set-up, which makes the present relative
  // orientation the reference. Just slots 0 and 1 of A and 0 and 2 of B are written.
  axesA[0] = ToFrameA(WorldX());
  axesA[1] = ToFrameA(WorldY());
  axesB[0] = ToFrameB(WorldX());
  axesB[2] = ToFrameB(WorldZ());
  AttachBodies(a, b);
  Finish(JointKind::kOrientationLock, 3);
}

void PhysicsJoint::SetupFixed(PhysicsBody* a, PhysicsBody* b, const Vector3& point) {
  VALLORN_JOINT_BEGIN(a, b);
  SetAnchors(point, point);
  const Vector3 world[3] = {WorldX(), WorldY(), WorldZ()};
  // Storing all three world axes in both frames records the present relative orientation as the
  // one to hold.
  for (uint32_t i = 0; i < kJointAxes; ++i) {
    axesA[i] = ToFrameA(world[i]);
    axesB[i] = ToFrameB(world[i]);
  }
  AttachBodies(a, b);
  Finish(JointKind::kFixed, 6);
}

void PhysicsJoint::SetupPointVelocityDrive(PhysicsBody* a, PhysicsBody* b, const Vector3& pointA,
                                           const Vector3& pointB) {
  VALLORN_JOINT_BEGIN(a, b);
  SetAnchors(pointA, pointB);
  for (uint32_t i = 0; i < kJointAxes; ++i) {
    motorSpeed[i] = 0.0f;
    motorMaxForce[i] = phys::kUnbounded;
  }
  // Assigned rather than or-ed, so flags from before the set-up are dropped. The motor bits add no
  // rows to the 3 passed to Finish.
  flags = MotorBit(0) | MotorBit(1) | MotorBit(2);
  AttachBodies(a, b);
  Finish(JointKind::kPointVelocityDrive, 3);
}

// Couples the second bodies of two existing joints. Both drivers must be set up already, since
// their kind, axes and anchors are read here, and the gear keeps plain pointers to them in
// linkedJoints.
void PhysicsJoint::SetupGear(PhysicsJoint* driver1, PhysicsJoint* driver2, float ratio) {
  VALLORN_JOINT_BEGIN(driver1->bodyB, driver2->bodyB);
  flags = kGearEngaged;
  PhysicsJoint* drivers[2] = {driver1, driver2};
  for (uint32_t side = 0; side < 2; ++side) {
    const PhysicsJoint* driver = drivers[side];
    Vector3& axis = side == 0 ? axesA[2] : axesB[2];
    Vector3& anchor = side == 0 ? anchorA : anchorB;
    // Copied without conversion: the gear's body on this side is the driver's bodyB, so the axis
    // is already in the right frame.
    axis = driver->axesB[2];
    if (driver->kind == static_cast<uint8_t>(JointKind::kHinge)) {
      anchor = side == 0 ? driver->anchorA : driver->anchorB;
      flags |= side == 0 ? kGearHingeA : kGearHingeB;
      jointParams[side] = 0.0f;
    } else {
      anchor = driver->anchorB;
      const PhysicsBody* body = driver->bodyB;
      const Vector3 anchorWorld = phys::Add(body->position, QuaternionRotate(body->orientation, anchor));
      // A driver that is not a hinge is treated as a slider, and its reference is the anchor's
      // world position measured along the axis: an anchor at (3, 5, 0) with the axis along X gives
      // 3.
      jointParams[side] = Dot3(anchorWorld, QuaternionRotate(body->orientation, axis));
      flags |= side == 0 ? kGearSliderA : kGearSliderB;
    }
  }
  jointParams[2] = ratio;
  // The offset starts at 0 and is worked out only when a released gear is engaged again.
  jointParams[3] = 0.0f;
  linkedJoints[0] = driver1;
  linkedJoints[1] = driver2;
  AttachBodies(driver1->bodyB, driver2->bodyB);
  Finish(JointKind::kGear, 1);
}

void PhysicsJoint::SetupPlaneFriction(PhysicsBody* a, PhysicsBody* b, const Vector3& point, const Vector3& u,
                                      const Vector3& v, float bound1, float bound2) {
  VALLORN_JOINT_BEGIN(a, b);
  // Point and directions are stored as given, without conversion to a body frame. The first two
  // motorMaxForce slots carry the bounds of the two directions.
  anchorA = point;
  axesB[0] = u;
  axesB[1] = v;
  motorMaxForce[0] = bound1;
  motorMaxForce[1] = bound2;
  AttachBodies(a, b);
  Finish(JointKind::kPlaneFriction, 2);
}

// Rewrites the contact data alone and leaves bodies, nodes, flags, kind and cached impulses
// untouched, so an attached soft contact can be refreshed without being linked again.
void PhysicsJoint::ResetSoftContact(const Vector3& point, const Vector3& d1, const Vector3& d2, float bound1,
                                    float bound2, const Vector3& d3, float length, float param1, float param2) {
  anchorA = anchorB = point;
  axesB[0] = d1;
  axesB[1] = d2;
  axesB[2] = d3;
  motorMaxForce[0] = bound1;
  motorMaxForce[1] = bound2;
  jointParams[4] = length;
  jointParams[0] = param1;
  jointParams[1] = param2;
}

void PhysicsJoint::SetupSoftContact(PhysicsBody* a, PhysicsBody* b, const Vector3& point, const Vector3& d1,
                                    const Vector3& d2, float bound1, float bound2, const Vector3& d3, float length,
                                    float param1, float param2) {
  VALLORN_JOINT_BEGIN(a, b);
  ResetSoftContact(point, d1, d2, bound1, bound2, d3, length, param1, param2);
  flags = kKeepColliding;
  AttachBodies(a, b);
  Finish(JointKind::kSoftContact, 3);
}

void PhysicsJoint::SetupConeLimit(PhysicsBody* a, PhysicsBody* b, const Vector3& axisA, const Vector3& axisB,
                                  float angle) {
  VALLORN_JOINT_BEGIN(a, b);
  anchorA = anchorB = phys::Vec(0, 0, 0);
  axesA[2] = axisA;
  axesB[2] = axisB;
  const float clamped = angle < 0.0f ? 0.0f : (angle > kMaxConeAngle ? kMaxConeAngle : angle);
  // The limit is kept as a cosine, which falls as the angle grows: 60 degrees (1.0472 radians)
  // stores 0.5, and a negative angle is taken as 0 and stores 1.
  limitLow[0] = zyn::Cos(clamped);
  limitHigh[0] = 0.0f;
  flags = LimitBit(0);
  AttachBodies(a, b);
  // No base rows: the one thing this kind has is the limit enabled above.
  Finish(JointKind::kConeLimit, 0);
}

// A one-sided joint: b hangs on the world side and its node names no other body. b is read at once
// and must not be null.
void PhysicsJoint::SetupTargetDrive(PhysicsBody* b, const Vector3& point, JointTargetCallback callback) {
  VALLORN_JOINT_BEGIN(nullptr, b);
  anchorB = phys::RotateInverse(b->orientation, phys::Sub(point, b->position));
  targetCallback = callback;
  flags = kKeepColliding;
  nodeB = JointNode{this, nullptr, nullptr};
  LinkNode(&nodeB, b);
  Finish(JointKind::kTargetDrive, 6);
}

void PhysicsJoint::SetupAngularMotor(PhysicsBody* a, PhysicsBody* b, const Vector3& axis) {
  VALLORN_JOINT_BEGIN(a, b);
  anchorA = anchorB = phys::Vec(0, 0, 0);
  // Stored as given; AxisBWorld rotates this slot by body B's orientation when asked for it.
  axesB[2] = axis;
  motorSpeed[0] = 0.0f;
  motorMaxForce[0] = phys::kUnbounded;
  flags = MotorBit(0);
  AttachBodies(a, b);
  Finish(JointKind::kAngularMotor, 1);
}

void PhysicsJoint::SetupHinge(PhysicsBody* a, PhysicsBody* b, const Vector3& anchor, const Vector3& axis) {
  VALLORN_JOINT_BEGIN(a, b);
  Vector3 t1, t2;
  // Completes the axis to a frame with two tangents. Both bodies store the same three world
  // vectors, so with perpendicular tangents AngleAboutA3 reads 0 at set-up.
  ManifoldTangents(axis, &t1, &t2);
  axesA[0] = ToFrameA(t1);
  axesA[1] = ToFrameA(t2);
  axesA[2] = ToFrameA(axis);
  axesB[0] = ToFrameB(t1);
  axesB[1] = ToFrameB(t2);
  axesB[2] = ToFrameB(axis);
  SetAnchors(anchor, anchor);
  AttachBodies(a, b);
  Finish(JointKind::kHinge, 5);
}

void PhysicsJoint::SetupCylinder(PhysicsBody* a, PhysicsBody* b, const Vector3& anchor, const Vector3& axis) {
  SetupHinge(a, b, anchor, axis);
  Finish(JointKind::kCylinder, 4);
}

void PhysicsJoint::SetupSlider(PhysicsBody* a, PhysicsBody* b, const Vector3& anchor, const Vector3& axis) {
  SetupHinge(a, b, anchor, axis);
  Finish(JointKind::kSlider, 5);
}

void PhysicsJoint::SetupPlanar(PhysicsBody* a, PhysicsBody* b, const Vector3& point, const Vector3& u,
                               const Vector3& v) {
  VALLORN_JOINT_BEGIN(a, b);
  // Normalized because u x v is shorter than 1 unless u and v are perpendicular unit vectors.
  const Vector3 w = phys::FastNormal(phys::Cross3(u, v));
  axesA[0] = ToFrameA(u);
  axesA[1] = ToFrameA(v);
  axesA[2] = ToFrameA(w);
  axesB[0] = ToFrameB(u);
  axesB[2] = ToFrameB(w);
  SetAnchors(point, point);
  AttachBodies(a, b);
  Finish(JointKind::kPlanar, 3);
}

// Body B's frame is built around the twist axis and body A's around the reference axis, so the two
// axes may differ at set-up.
void PhysicsJoint::SetupConeTwist(const ConeTwistDesc& desc) {
  VALLORN_JOINT_BEGIN(desc.bodyA, desc.bodyB);
  Vector3 t1, t2;
  ManifoldTangents(desc.twistAxis, &t1, &t2);
  const Vector3& r = desc.referenceAxis;
  // With a right-handed t1, t2, twist frame and R equal to the twist axis, t2 x R gives back t1
  // and R x a1 gives t2, so both frames coincide.
  Vector3 a1 = phys::Cross3(t2, r);
  if (phys::NearZero(a1)) a1 = phys::Cross3(t1, r);  // R along t2: build the frame from t1
  a1.NormalizeOrZero();
  Vector3 a2 = phys::Cross3(r, a1);
  a2.NormalizeOrZero();
  axesB[0] = ToFrameB(t1);
  axesB[1] = ToFrameB(t2);
  axesB[2] = ToFrameB(desc.twistAxis);
  axesA[0] = ToFrameA(a1);
  axesA[1] = ToFrameA(a2);
  axesA[2] = ToFrameA(r);
  SetAnchors(desc.anchor, desc.anchor);
  const float swing = desc.swingLimit < 0.0f ? 0.0f : (desc.swingLimit > kMaxSwingLimit ? kMaxSwingLimit : desc.swingLimit);
  // Slot 0 holds the cosine of the swing limit, whereas slot 1 holds the twist range as it was
  // given. The friction torque goes into motorMaxForce[0].
  limitLow[0] = zyn::Cos(swing);
  limitLow[1] = desc.twistLow;
  limitHigh[1] = desc.twistHigh;
  motorMaxForce[0] = desc.frictionTorque;
  AttachBodies(desc.bodyA, desc.bodyB);
  Finish(JointKind::kConeTwist, 6);
}

#undef VALLORN_JOINT_BEGIN

// The range test comes first, so the shift is never made with an axis outside the mask.
bool PhysicsJoint::LimitSupported(uint32_t axis) const {
  return axis < kJointAxes && (AxesOf(kind).limitAxes & (1u << axis)) != 0;
}

bool PhysicsJoint::MotorSupported(uint32_t axis) const {
  return axis < kJointAxes && (AxesOf(kind).motorAxes & (1u << axis)) != 0;
}

void PhysicsJoint::SetLimitEnabled(uint32_t axis, bool enable) {
  if (!LimitSupported(axis)) return;
  if (enable) {
    flags |= LimitBit(axis);
  } else {
    flags &= ~LimitBit(axis);
  }
}

bool PhysicsJoint::IsLimitEnabled(uint32_t axis) const {
  return LimitSupported(axis) && (flags & LimitBit(axis)) != 0;
}

// Besides the flag this keeps baseRowCount in step: a hinge has 5 rows, 6 with its motor on and 5
// again when it is switched off.
void PhysicsJoint::SetMotorEnabled(uint32_t axis, bool enable) {
  if (!MotorSupported(axis)) return;
  const bool was = (flags & MotorBit(axis)) != 0;
  if (enable) {
    flags |= MotorBit(axis);
  } else {
    flags &= ~MotorBit(axis);
  }
  // Only a real change counts, so enabling a motor twice adds one row and not two.
  if (FixedMotorKind(kind) || was == enable) return;
  baseRowCount = static_cast<uint8_t>(enable ? baseRowCount + 1 : baseRowCount - 1);
}

// Reads the motor bit; IsLimitEnabled is its counterpart for limits.
bool PhysicsJoint::IsAxisFlagSet(uint32_t axis) const {
  return MotorSupported(axis) && (flags & MotorBit(axis)) != 0;
}

// Stores the pair without asking whether the kind has the limit and without enabling it. For a
// cone limit slot 0 is a cosine, so an angle must not be passed there.
void PhysicsJoint::SetLimits(uint32_t axis, float low, float high) {
  if (axis >= kJointAxes) return;
  limitLow[axis] = low;
  limitHigh[axis] = high;
}

void PhysicsJoint::GetLimits(uint32_t axis, float* low, float* high) const {
  if (axis >= kJointAxes) return;
  *low = limitLow[axis];
  *high = limitHigh[axis];
}

// Takes effect through the motor bit, which SetMotorEnabled sets separately.
void PhysicsJoint::SetMotor(uint32_t axis, float speed, float maxForce) {
  if (axis >= kJointAxes) return;
  motorSpeed[axis] = speed;
  motorMaxForce[axis] = maxForce;
}

// Finds the cached impulse of a limit that is enabled and has a nonzero state. Limit slots follow
// the kind's own rows: slot 5 after a hinge's 5, slot 4 + 1 = 5 for axis 1 of a cylinder, slot 3 +
// 2 = 5 for axis 2 of a planar joint.
float PhysicsJoint::GetAxisImpulse(uint32_t axis) const {
  if (!IsLimitEnabled(axis) || limitState[axis] == 0) return 0.0f;
  switch (static_cast<JointKind>(kind)) {
    case JointKind::kHinge:
    case JointKind::kSlider:
      return cachedImpulses[5];
    case JointKind::kCylinder:
    case JointKind::kUniversal:
      return cachedImpulses[4 + axis];
    case JointKind::kPlanar:
    case JointKind::kSlidingUniversal:
    case JointKind::kOrientationLock:
      return cachedImpulses[3 + axis];
    case JointKind::kConeLimit:
      return cachedImpulses[0];
    default:
      return 0.0f;
  }
}

void PhysicsJoint::GetFrameA(Vector3* a1, Vector3* a2, Vector3* a3) const {
  *a1 = axesA[0];
  *a2 = axesA[1];
  *a3 = axesA[2];
}

void PhysicsJoint::GetFrameB(Vector3* b1, Vector3* b2, Vector3* b3) const {
  *b1 = axesB[0];
  *b2 = axesB[1];
  *b3 = axesB[2];
}

// Takes axes already in body A's frame; nothing is converted or normalized.
void PhysicsJoint::SetFrameA(const Vector3& a1, const Vector3& a2, const Vector3& a3) {
  axesA[0] = a1;
  axesA[1] = a2;
  axesA[2] = a3;
}

// Uses the slot layout of SetupUniversal, with u in 1, v in 2 and their cross product in 0, but
// expects vectors already in each body's frame.
void PhysicsJoint::SetAxes(const Vector3& u, const Vector3& v, const Vector3& uB, const Vector3& vB) {
  axesA[1] = u;
  axesA[2] = v;
  axesA[0] = phys::Cross3(u, v);
  axesB[1] = uB;
  axesB[2] = vB;
  axesB[0] = phys::Cross3(uB, vB);
}

// fmax returns the other operand for NaN, so a NaN blend becomes 0.
void PhysicsJoint::SetBlend(float value) { warmStartFactor = std::fmin(std::fmax(value, 0.0f), 1.0f); }

// rowSoftness serves two purposes, and kSpringRows tells which: softness while the flag is clear,
// damping while it is set. The array and the flag must therefore change together.
void PhysicsJoint::SetRowSoftness(const float softness[6]) {
  std::memcpy(rowSoftness, softness, sizeof(rowSoftness));
  flags &= ~kSpringRows;
}

void PhysicsJoint::SetRowSprings(const float frequency[6], const float damping[6]) {
  std::memcpy(rowFrequency, frequency, sizeof(rowFrequency));
  std::memcpy(rowSoftness, damping, sizeof(rowSoftness));
  flags |= kSpringRows;
}

void PhysicsJoint::SetLength(float value) { jointParams[4] = value > kLeastLength ? value : kLeastLength; }

// Only hinge sides accept a reference from outside; a slider side keeps the value measured by
// SetupGear.
void PhysicsJoint::SetGearReferences(float a, float b) {
  if ((flags & kGearHingeA) != 0) jointParams[0] = a;
  if ((flags & kGearHingeB) != 0) jointParams[1] = b;
}

void PhysicsJoint::GetGearReferences(float* a, float* b) const {
  *a = jointParams[0];
  *b = jointParams[1];
}

void PhysicsJoint::EngageGear() {
  // An engaged gear keeps its offset. SetupGear leaves the gear engaged, so the offset is first
  // computed after a DisengageGear.
  if ((flags & kGearEngaged) != 0) return;
  flags |= kGearEngaged;
  // Takes the present references as the new meeting point: with ratio 2 and references 3 and 10
  // the offset is 10 - 2 * 3 = 4.
  jointParams[3] = jointParams[1] - jointParams[2] * jointParams[0];
}

uint32_t PhysicsJoint::DisengageGear() {
  flags &= ~kGearEngaged;
  return flags;
}

void PhysicsJoint::SetAttached(bool attached) {
  if (!attached) {
    bodyB->attachedTo = nullptr;
    bodyB->flags &= ~PhysicsBody::kAttached;
    return;
  }
  // The offset is kept in body A's frame so that it turns with A. A joint to the world stores a
  // zero offset and a null attachedTo, and the flag alone then marks the body as attached.
  bodyB->attachOffset = bodyA != nullptr
                            ? phys::RotateInverse(bodyA->orientation, phys::Sub(bodyB->position, bodyA->position))
                            : phys::Vec(0, 0, 0);
  bodyB->flags |= PhysicsBody::kAttached;
  bodyB->attachedTo = bodyA;
}

// Moves the anchor of a world slider along its axis after the body, which keeps the separation
// small enough for float precision. With no body A the anchor is a world position and can be
// compared directly.
void PhysicsJoint::RecentreWorldSlider() {
  if (kind != static_cast<uint8_t>(JointKind::kSlider) || bodyA != nullptr) return;
  if (Distance(bodyB->position, anchorA) <= kSliderRecentreDistance) return;
  const Vector3 axis = AxisBWorld(2);
  const float sign = Dot3(axis, phys::Sub(bodyB->position, anchorA)) > 0.0f ? 1.0f : -1.0f;
  // One step per call: a body 120000 along the axis is 70000 from the anchor after the first call
  // and 20000 after the second, where it stops.
  anchorA = phys::MulAdd(anchorA, axis, sign * kSliderRecentreDistance);
}

void PhysicsJoint::GetAnchorAWorld(Vector3* out) const {
  *out = bodyA != nullptr ? phys::Add(bodyA->position, QuaternionRotate(bodyA->orientation, anchorA)) : anchorA;
}

void PhysicsJoint::GetAnchorBWorld(Vector3* out) const {
  *out = phys::Add(bodyB->position, QuaternionRotate(bodyB->orientation, anchorB));
}

Vector3 PhysicsJoint::AxisAWorld(uint32_t i) const {
  return bodyA != nullptr ? QuaternionRotate(bodyA->orientation, axesA[i]) : axesA[i];
}

Vector3 PhysicsJoint::AxisBWorld(uint32_t i) const { return QuaternionRotate(bodyB->orientation, axesB[i]); }

// Runs from A's anchor to B's, so an offset along an axis is positive when B's anchor lies ahead
// of A's.
Vector3 PhysicsJoint::GetSeparation() const {
  Vector3 a, b;
  GetAnchorAWorld(&a);
  GetAnchorBWorld(&b);
  return phys::Sub(b, a);
}

Vector3 PhysicsJoint::GetRelativeAnchorVelocity() const {
  Vector3 pointB, velocityB;
  GetAnchorBWorld(&pointB);
  bodyB->GetPointVelocity(&velocityB, pointB);
  // The world does not move, so B's velocity is already the relative one.
  if (bodyA == nullptr) return velocityB;
  Vector3 pointA, velocityA;
  GetAnchorAWorld(&pointA);
  bodyA->GetPointVelocity(&velocityA, pointA);
  return phys::Sub(velocityB, velocityA);
}

Vector3 PhysicsJoint::GetRelativeAngularVelocity() const {
  return bodyA != nullptr ? phys::Sub(bodyB->angularVelocity, bodyA->angularVelocity) : bodyB->angularVelocity;
}

float PhysicsJoint::OffsetAlongA(uint32_t i) const { return Dot3(GetSeparation(), AxisAWorld(i)); }
float PhysicsJoint::OffsetAlongB3() const { return Dot3(GetSeparation(), AxisBWorld(2)); }
float PhysicsJoint::LinearRateA(uint32_t i) const { return Dot3(GetRelativeAnchorVelocity(), AxisAWorld(i)); }
float PhysicsJoint::LinearRateB3() const { return Dot3(GetRelativeAnchorVelocity(), AxisBWorld(2)); }
float PhysicsJoint::AngularRateA(uint32_t i) const { return Dot3(GetRelativeAngularVelocity(), AxisAWorld(i)); }
float PhysicsJoint::AngularRateB(uint32_t i) const { return Dot3(GetRelativeAngularVelocity(), AxisBWorld(i)); }

// Angle of B's first axis in the plane of A's first two, between minus and plus half a turn. Whole
// turns are lost here; UnwrapAngleNear can restore them from an earlier angle.
float PhysicsJoint::AngleAboutA3() const {
  const Vector3 b1 = AxisBWorld(0);
  return std::atan2(Dot3(b1, AxisAWorld(1)), Dot3(b1, AxisAWorld(0)));
}

// Measured from A's axis 2 towards A's axis 0: a B axis 2 lying along A's axis 0 reads a quarter
// turn.
float PhysicsJoint::AngleAboutA2() const {
  const Vector3 b3 = AxisBWorld(2);
  return std::atan2(Dot3(AxisAWorld(0), b3), Dot3(AxisAWorld(2), b3));
}

// Measured from B's axis 0 towards B's axis 1, so A's axis 1 reads 0 when it lies along B's axis
// 0.
float PhysicsJoint::AngleAboutB3() const {
  const Vector3 a2 = AxisAWorld(1);
  return std::atan2(Dot3(a2, AxisBWorld(1)), Dot3(a2, AxisBWorld(0)));
}

// Here zero means that A's axis 2 lies along B's axis 1.
float PhysicsJoint::AngleAboutB1() const {
  const Vector3 a3 = AxisAWorld(2);
  return std::atan2(Dot3(a3, AxisBWorld(2)), Dot3(a3, AxisBWorld(1)));
}

float PhysicsJoint::PulleyLengthA() const {
  Vector3 p;
  GetAnchorAWorld(&p);
  return Distance(p, axesA[0]);
}

float PhysicsJoint::PulleyLengthB() const {
  Vector3 p;
  GetAnchorBWorld(&p);
  return Distance(p, axesB[0]);
}

namespace {

// Rate at which one side of the rope lengthens: positive when the anchor moves away from the fixed
// point. With the anchor on that point there is no direction to normalize, so the speed is 0.
float PulleySpeed(const PhysicsBody* body, const Vector3& anchorWorld, const Vector3& fixedPoint) {
  const Vector3 e = phys::Sub(anchorWorld, fixedPoint);
  if (phys::NearZero(e)) return 0.0f;
  Vector3 velocity;
  body->GetPointVelocity(&velocity, anchorWorld);
  return Dot3(velocity, phys::FastNormal(e));
}

}  // namespace

float PhysicsJoint::PulleySpeedA() const {
  if (bodyA == nullptr) return 0.0f;
  Vector3 p;
  GetAnchorAWorld(&p);
  return PulleySpeed(bodyA, p, axesA[0]);
}

float PhysicsJoint::PulleySpeedB() const {
  Vector3 p;
  GetAnchorBWorld(&p);
  return PulleySpeed(bodyB, p, axesB[0]);
}

// Returns the angle that equals b up to whole turns and lies nearest to a. For a = 7.0 and b =
// 0.5, a wraps to 0.7168, the difference is -0.2168 and the result is 6.7832, which is 0.5 plus
// one turn.
float UnwrapAngleNear(float a, float b) {
  float wrapped = std::fmod(a, phys::kTwoPi);
  if (wrapped > phys::kTwoPi * 0.5f) wrapped -= phys::kTwoPi;
  if (wrapped < -phys::kTwoPi * 0.5f) wrapped += phys::kTwoPi;
  float diff = b - wrapped;
  const float up = diff + phys::kTwoPi;
  const float down = diff - phys::kTwoPi;
  // Takes the shorter way round: a = 3 and b = -3 differ by -6, but a turn more gives 0.2832, so
  // the result is 3.2832.
  if (std::fabs(up) < std::fabs(diff)) diff = up;
  if (std::fabs(down) < std::fabs(diff)) diff = down;
  return a + diff;
}

}  // namespace zyn
