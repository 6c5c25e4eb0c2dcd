#pragma once
// One joint of the physics world: an optional body A (null is the world) and a body B,
// an anchor and a three-axis frame on each side, per-axis limits and motors, per-row
// softness or springs and the impulses of its rows kept for warm starting. A set-up gives
// it its kind; PrepareRows counts its rows before each solve and BuildRows writes them.
//
//   zyn::PhysicsJoint* joint = world.AllocJoint();
//   joint->SetupHinge(frame, door, hingePoint, up);
//   joint->SetLimits(0, -1.2f, 1.2f);  joint->SetLimitEnabled(0, true);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/solver/ConstraintRows.h"
#include "engine/physics/PhysicsStepParams.h"

namespace zyn {

class PhysicsBody;
class PhysicsJoint;

enum class JointKind : uint8_t {
  kNone = 0,
  kHinge = 1,
  kCylinder = 2,
  kSlider = 3,
  kPlanar = 4,
  kBall = 5,
  kRope = 6,
  kPulley = 7,
  kUniversal = 8,
  kSlidingUniversal = 9,
  kOrientationLock = 10,
  kFixed = 11,
  kPointVelocityDrive = 12,
  kGear = 13,
  kPlaneFriction = 14,
  kSoftContact = 15,
  kConeLimit = 16,
  kTargetDrive = 17,
  kAngularMotor = 18,
  kConeTwist = 19,
};
/// The largest kind.
constexpr uint8_t kLastJointKind = 19;
/// Limit and motor axes of a joint.
constexpr uint32_t kJointAxes = 3;
/// Rows one joint writes at most.
constexpr uint32_t kMaxJointRows = 6;

/// One entry of a body's joint list.
struct JointNode {
  PhysicsJoint* joint;
  PhysicsBody* other;
  JointNode* next;
};

/// What a TargetDrive aims at, filled by its callback before each solve.
struct JointTarget {
  Vector3 position;
  Quaternion orientation;
  Vector3 direction;
  float speed;
  float lowerBound;
  float upperBound;
  float maxForce;
  float maxTorque;
};

/// The record handed to the world's joint event callback when a limit is reached.
struct JointLimitEvent {
  PhysicsJoint* joint;
  float rate;
  int32_t axis;
  int32_t atHigh;
};

using JointRemovalCallback = void (*)(void* user, PhysicsJoint* joint);
using JointTargetCallback = void (*)(JointTarget* target, PhysicsJoint* joint, float timeStep);

/// The input of SetupConeTwist.
struct ConeTwistDesc {
  Vector3 anchor;
  Vector3 referenceAxis;
  Vector3 twistAxis;
  PhysicsBody* bodyA;
  PhysicsBody* bodyB;
  float swingLimit;
  float twistLow;
  float twistHigh;
  float frictionTorque;
};

class PhysicsJoint {
 public:
  static constexpr uint32_t kKeepColliding = 0x0001;
  static constexpr uint32_t kGearSliderA = 0x0080;
  static constexpr uint32_t kGearSliderB = 0x0100;
  static constexpr uint32_t kGearHingeA = 0x0200;
  static constexpr uint32_t kGearHingeB = 0x0400;
  static constexpr uint32_t kReportLimits = 0x0800;
  static constexpr uint32_t kLimitLookAhead = 0x1000;
  static constexpr uint32_t kVisited = 0x2000;
  static constexpr uint32_t kStepFlag = 0x4000;
  static constexpr uint32_t kGearEngaged = 0x8000;
  static constexpr uint32_t kSpringRows = 0x10000;
  static constexpr uint32_t LimitBit(uint32_t axis) { return 2u << axis; }
  static constexpr uint32_t MotorBit(uint32_t axis) { return 16u << axis; }

  /// Blank record: no bodies, kind 0, limits 0, motors (0, max), factors 1.
  void Reset();
  /// Stores the bodies and links their nodes at the heads of their lists.
  void AttachBodies(PhysicsBody* a, PhysicsBody* b);
  /// Unlinks both nodes and clears the bodies.
  void Detach();

  // Set-ups: each detaches the joint first, so one may be called again on a joint in use.
  void SetAnchor(PhysicsBody* a, PhysicsBody* b, const Vector3& point);
  void SetupRope(PhysicsBody* a, PhysicsBody* b, const Vector3& pointA, const Vector3& pointB, float length);
  /// Refused (false, nothing changed) without body A: the rope part on side A needs it.
  bool SetupPulley(PhysicsBody* a, PhysicsBody* b, const Vector3& fixed1, const Vector3& pointA,
                   const Vector3& fixed2, const Vector3& pointB, float ratio);
  void SetupUniversal(PhysicsBody* a, PhysicsBody* b, const Vector3& point, const Vector3& u, const Vector3& v);
  void SetupSlidingUniversal(PhysicsBody* a, PhysicsBody* b, const Vector3& point, const Vector3& w,
                             const Vector3& u);
  void SetupOrientationLock(PhysicsBody* a, PhysicsBody* b, const Vector3& point);
  void SetupFixed(PhysicsBody* a, PhysicsBody* b, const Vector3& point);
  void SetupPointVelocityDrive(PhysicsBody* a, PhysicsBody* b, const Vector3& pointA, const Vector3& pointB);
  void SetupGear(PhysicsJoint* driver1, PhysicsJoint* driver2, float ratio);
  void SetupPlaneFriction(PhysicsBody* a, PhysicsBody* b, const Vector3& point, const Vector3& u,
                          const Vector3& v, float bound1, float bound2);
  void SetupSoftContact(PhysicsBody* a, PhysicsBody* b, const Vector3& point, const Vector3& d1,
                        const Vector3& d2, float bound1, float bound2, const Vector3& d3, float length,
                        float param1, float param2);
  /// The values of SetupSoftContact without attaching or changing kind and flags.
  void ResetSoftContact(const Vector3& point, const Vector3& d1, const Vector3& d2, float bound1, float bound2,
                        const Vector3& d3, float length, float param1, float param2);
  void SetupConeLimit(PhysicsBody* a, PhysicsBody* b, const Vector3& axisA, const Vector3& axisB, float angle);
  void SetupTargetDrive(PhysicsBody* b, const Vector3& point, JointTargetCallback callback);
  void SetupAngularMotor(PhysicsBody* a, PhysicsBody* b, const Vector3& axis);
  void SetupHinge(PhysicsBody* a, PhysicsBody* b, const Vector3& anchor, const Vector3& axis);
  void SetupCylinder(PhysicsBody* a, PhysicsBody* b, const Vector3& anchor, const Vector3& axis);
  void SetupSlider(PhysicsBody* a, PhysicsBody* b, const Vector3& anchor, const Vector3& axis);
  void SetupPlanar(PhysicsBody* a, PhysicsBody* b, const Vector3& point, const Vector3& u, const Vector3& v);
  void SetupConeTwist(const ConeTwistDesc& desc);

  /// Axis above 2 or unsupported by the kind: nothing.
  void SetLimitEnabled(uint32_t axis, bool enable);
  bool IsLimitEnabled(uint32_t axis) const;
  /// Axis above 2 or unsupported: nothing. Kinds whose rows use fixed motors keep their count.
  void SetMotorEnabled(uint32_t axis, bool enable);
  bool IsAxisFlagSet(uint32_t axis) const;
  /// Axis above 2: nothing.
  void SetLimits(uint32_t axis, float low, float high);
  void GetLimits(uint32_t axis, float* low, float* high) const;
  void SetMotor(uint32_t axis, float speed, float maxForce);
  float GetAxisImpulse(uint32_t axis) const;
  void GetFrameA(Vector3* a1, Vector3* a2, Vector3* a3) const;
  void GetFrameB(Vector3* b1, Vector3* b2, Vector3* b3) const;
  void SetFrameA(const Vector3& a1, const Vector3& a2, const Vector3& a3);
  void SetAxes(const Vector3& u, const Vector3& v, const Vector3& uB, const Vector3& vB);
  void SetRowSoftness(const float softness[6]);
  /// The blend of the rows' warm start, clamped to [0, 1].
  void SetBlend(float value);
  void SetRowSprings(const float frequency[6], const float damping[6]);
  void SetLength(float value);
  void SetGearReferences(float a, float b);
  void GetGearReferences(float* a, float* b) const;
  void EngageGear();
  uint32_t DisengageGear();
  void SetAttached(bool attached);
  void RecentreWorldSlider();
  void GetAnchorAWorld(Vector3* out) const;
  void GetAnchorBWorld(Vector3* out) const;

  // Measurements (world space).
  Vector3 AxisAWorld(uint32_t i) const;
  Vector3 AxisBWorld(uint32_t i) const;
  Vector3 GetSeparation() const;
  Vector3 GetRelativeAnchorVelocity() const;
  Vector3 GetRelativeAngularVelocity() const;
  float OffsetAlongA(uint32_t i) const;
  float OffsetAlongB3() const;
  float LinearRateA(uint32_t i) const;
  float LinearRateB3() const;
  float AngularRateA(uint32_t i) const;
  float AngularRateB(uint32_t i) const;
  float AngleAboutA3() const;
  float AngleAboutA2() const;
  float AngleAboutB3() const;
  float AngleAboutB1() const;
  float PulleyLengthA() const;
  float PulleyLengthB() const;
  float PulleySpeedA() const;
  float PulleySpeedB() const;

  /// Counts this step's rows, measures the limits, reports arrivals, scales warm starts,
  /// asks a TargetDrive for its target. Runs on the thread that steps the world.
  void PrepareRows(const PhysicsStepParams& params);
  /// Writes rowCount rows from row first on. Runs in the island solve; calls no game code.
  void BuildRows(ConstraintRows& rows, uint32_t first, const PhysicsStepParams& params);
  /// Rows a kind always has (its count for kinds whose motors are fixed by the set-up);
  /// 0 for kind 0 and kinds above 19.
  static uint32_t KindBaseRows(uint8_t kind);

  Vector3 anchorA;
  Vector3 anchorB;
  Vector3 axesA[3];
  Vector3 axesB[3];
  float jointParams[5];
  JointTargetCallback targetCallback;
  JointTarget target;  ///< the TargetDrive's target of this step
  Vector3 feedbackForce;
  Vector3 feedbackTorque;
  JointNode nodeA;
  JointNode nodeB;
  float limitLow[3];
  float limitHigh[3];
  float limitValue[3];
  int32_t limitState[3];
  float motorSpeed[3];
  float motorMaxForce[3];
  float rowSoftness[6];
  float rowFrequency[6];
  float cachedImpulses[6];
  float warmStartFactor;
  PhysicsJoint* prev;
  PhysicsJoint* next;
  PhysicsBody* bodyA;
  PhysicsBody* bodyB;
  PhysicsJoint* linkedJoints[2];
  void* user;
  JointRemovalCallback removalCallback;
  uint32_t flags;
  uint8_t kind;
  uint8_t baseRowCount;
  uint8_t rowCount;
  uint8_t iterationCount;
  float factor1;
  float factor2;
  bool inUse;

 private:
  void Finish(JointKind jointKind, uint32_t rows);
  Vector3 ToFrameA(const Vector3& worldDirection) const;
  Vector3 ToFrameB(const Vector3& worldDirection) const;
  void SetAnchors(const Vector3& pointA, const Vector3& pointB);
  bool LimitSupported(uint32_t axis) const;
  bool MotorSupported(uint32_t axis) const;
  float LimitMeasure(uint32_t axis) const;
  float LimitRate(uint32_t axis) const;
  void ZeroArrivalSlots(uint32_t axis);
  void ZeroFreeSlot(uint32_t axis);
  void ReportArrival(uint32_t axis, int32_t atHigh, float rate);
  void PrepareLimits();
  void PrepareConeLimit();
  void EvaluateConeTwist();
  void PrepareGear(const PhysicsStepParams& params);
};

/// The angle congruent to b (mod 2 pi) nearest to a.
float UnwrapAngleNear(float a, float b);

}  // namespace zyn
