// The joints' rows: the row-count step before each solve (limits, arrivals, warm-start
// scaling) and the row builders of every kind.
#include <cmath>

#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

namespace {

/// A measured angle this far past a limit on one side and inside on the other is taken
/// one turn round (0.95 pi).
constexpr float kUnwrapWindow = 2.984513f;
// Offset in radians, about 2 degrees, of the error in an angular limit row. The row appears at the
// limit itself, where its error is still 0.035 on the free side; the error changes sign 0.035 past
// the limit. A joint resting there stays past the limit, so its row does not come and go from step
// to step.
constexpr float kAngularSlack = 0.035f;
/// Error offset of a cone's swing row.
constexpr float kConeSlack = 0.01f;
/// |a3 . b3| at or above this leaves a ConeLimit without a row.
constexpr float kConeLimitCosine = 0.95f;
/// |a3 . b3| at or above this ignores a ConeTwist's swing limit.
constexpr float kConeTwistCosine = 0.99f;

bool Is(uint8_t kind, JointKind k) { return kind == static_cast<uint8_t>(k); }

/// The joint's geometry of this solve, in world space.
struct JointFrame {
  bool withA;
  Vector3 xA, xB;  // body positions (xA 0 without A)
  Vector3 rA, rB;  // anchors relative to the bodies (rA = pA without A)
  Vector3 pA, pB;
  // From A's anchor to B's (pB - pA): the position error that the point and slide rows project on
  // their directions.
  Vector3 d;
  Vector3 a[3], b[3];
};

// Reads the bodies' poses as they stand. limitValue was measured earlier, in PrepareRows, so the
// poses must not change between that call and BuildRows.
JointFrame MakeFrame(const PhysicsJoint& j) {
  JointFrame f;
  f.withA = j.bodyA != nullptr;
  f.xB = j.bodyB->position;
  f.rB = QuaternionRotate(j.bodyB->orientation, j.anchorB);
  f.pB = phys::Add(f.xB, f.rB);
  if (f.withA) {
    f.xA = j.bodyA->position;
    f.rA = QuaternionRotate(j.bodyA->orientation, j.anchorA);
    f.pA = phys::Add(f.xA, f.rA);
  } else {
    f.xA = phys::Vec(0, 0, 0);
    // Without body A, anchorA is already a world point. With xA at the origin, pA = xA + rA still
    // holds.
    f.pA = f.rA = j.anchorA;
  }
  f.d = phys::Sub(f.pB, f.pA);
  for (uint32_t i = 0; i < kJointAxes; ++i) {
    f.a[i] = j.AxisAWorld(i);
    f.b[i] = j.AxisBWorld(i);
  }
  return f;
}

/// Writes the body parts of a linear row along u with lever arms rA and rB.
void Linear(RowJacobian& jac, bool withA, const Vector3& u, const Vector3& rA, const Vector3& rB) {
  jac.linearB = u;
  // A point at arm rB moves at v + w x rB, and its speed along u is v . u + w . (rB x u), hence
  // the cross product in this order.
  jac.angularB = phys::Cross3(rB, u);
  if (withA) {
    // A's parts are negated, so the row measures B's motion relative to A. Without A they are not
    // written and stay zero, because PhysicsIsland::Solve clears the jacobians before the rows are
    // built.
    jac.linearA = phys::Neg(u);
    jac.angularA = phys::Neg(phys::Cross3(rA, u));
  }
}

/// Writes an angular row about u.
void Angular(RowJacobian& jac, bool withA, const Vector3& u) {
  // The linear parts are not written here either; they too rely on the cleared jacobian.
  jac.angularB = u;
  if (withA) jac.angularA = phys::Neg(u);
}

/// The shared rows of the builders, writing at a running row index.
struct RowWriter {
  ConstraintRows& rows;
  uint32_t i;
  const JointFrame& f;

  // Holds the anchors together along e. With no bound on either side it is an equality row, which
  // FillRows puts among the held rows unless the joint has spring rows.
  void Point(const Vector3& e) {
    Linear(rows.jacobian[i], f.withA, e, f.rA, f.rB);
    rows.Set(i++, Dot3(f.d, e), 0.0f, -phys::kUnbounded, phys::kUnbounded);
  }
  void PointXYZ() {
    Point(phys::Vec(1, 0, 0));
    Point(phys::Vec(0, 1, 0));
    Point(phys::Vec(0, 0, 1));
  }
  // Holds d . u at zero for a direction u that turns with A. Turning A also swings u across the
  // offset d, so A's arm reaches to B's anchor (rA + d), not to its own. With rA here the row
  // would miss that motion once the joint has slid out.
  void Slide(const Vector3& u) {
    Linear(rows.jacobian[i], f.withA, u, phys::Sub(f.pB, f.xA), f.rB);
    rows.Set(i++, Dot3(f.d, u), 0.0f, -phys::kUnbounded, phys::kUnbounded);
  }
  // Holds p, fixed in A, perpendicular to q, fixed in B. The error is p . q, whose rate is (wA -
  // wB) . (p x q), which gives the signs below.
  void Align(const Vector3& p, const Vector3& q, bool flip = false) {
    const Vector3 axis = phys::Cross3(p, q);
    RowJacobian& jac = rows.jacobian[i];
    jac.angularB = phys::Neg(axis);
    if (f.withA) jac.angularA = axis;
    float error = Dot3(p, q);
    // p . q is also near zero when the joint's axes point opposite ways, so the true error would
    // let it rest there. The flipped error has the wrong sign on purpose: at p . q = 0.1 it is -1,
    // which drives the product further up and turns B round to the right side.
    if (flip) error = error >= 0.0f ? -1.0f : 1.0f;
    rows.Set(i++, error, 0.0f, -phys::kUnbounded, phys::kUnbounded);
  }
};

}  // namespace

// ---- Row-count step ----------------------------------------------------------------

float PhysicsJoint::LimitMeasure(uint32_t axis) const {
  // Offsets are lengths and angles are radians. The axis numbering has to agree with LimitRate and
  // with the AxisRow lists in BuildRows: for axis 0 of the universal joint these are AngleAboutA2,
  // AngularRateA(1) and the row about a[1].
  const JointKind k = static_cast<JointKind>(kind);
  switch (k) {
    case JointKind::kHinge:
      return AngleAboutA3();
    case JointKind::kCylinder:
    case JointKind::kSlider:
      return axis == 0 ? OffsetAlongB3() : AngleAboutA3();
    case JointKind::kPlanar:
      return axis < 2 ? OffsetAlongA(axis) : AngleAboutA3();
    case JointKind::kUniversal:
      return axis == 0 ? AngleAboutA2() : AngleAboutB3();
    case JointKind::kSlidingUniversal:
      return axis == 0 ? OffsetAlongA(2) : (axis == 1 ? AngleAboutA3() : AngleAboutB1());
    case JointKind::kOrientationLock: {
      const Vector3 d = GetSeparation();
      return axis == 0 ? d.x : (axis == 1 ? d.y : d.z);
    }
    default:
      return 0.0f;
  }
}

// Serves the arrival event alone; the limit rows themselves use limitValue, not this rate.
float PhysicsJoint::LimitRate(uint32_t axis) const {
  const JointKind k = static_cast<JointKind>(kind);
  switch (k) {
    case JointKind::kHinge:
      return AngularRateB(2);
    case JointKind::kCylinder:
    case JointKind::kSlider:
      return axis == 0 ? LinearRateB3() : AngularRateB(2);
    case JointKind::kPlanar:
      return axis < 2 ? LinearRateA(axis) : AngularRateB(2);
    case JointKind::kUniversal:
      return axis == 0 ? AngularRateA(1) : AngularRateB(2);
    case JointKind::kSlidingUniversal:
      return axis == 0 ? LinearRateA(2) : (axis == 1 ? AngularRateA(2) : AngularRateB(0));
    case JointKind::kOrientationLock: {
      const Vector3 v = GetRelativeAnchorVelocity();
      return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
    }
    default:
      return 0.0f;
  }
}

// Runs on the step a limit is reached. The impulses kept from the step before belong to a joint
// that was free on this axis, so the slot starts from zero; for the kinds in allSix the whole warm
// start is dropped.
void PhysicsJoint::ZeroArrivalSlots(uint32_t axis) {
  const JointKind k = static_cast<JointKind>(kind);
  const bool allSix = k == JointKind::kOrientationLock || k == JointKind::kSlider ||
                      (k == JointKind::kCylinder && axis == 0);
  if (allSix) {
    for (float& impulse : cachedImpulses) impulse = 0.0f;
    return;
  }
  ZeroFreeSlot(axis);
}

// The offsets 5, 4 and 3 are the base row counts that BuildRows hands to AxisRows for these kinds.
// If a kind gains or loses a base row, both places must change.
void PhysicsJoint::ZeroFreeSlot(uint32_t axis) {
  switch (static_cast<JointKind>(kind)) {
    case JointKind::kHinge:
    case JointKind::kSlider:
      cachedImpulses[5] = 0.0f;
      break;
    case JointKind::kCylinder:
    case JointKind::kUniversal:
      cachedImpulses[4 + axis] = 0.0f;
      break;
    default:
      cachedImpulses[3 + axis] = 0.0f;
      break;
  }
}

// The callback runs at once, in the middle of PrepareLimits or PrepareConeLimit, before limitState
// and rowCount take in the arrival. The event lives on this stack frame, so a callback must copy
// what it wants to keep.
void PhysicsJoint::ReportArrival(uint32_t axis, int32_t atHigh, float rate) {
  if ((flags & kReportLimits) == 0 || bodyB->world == nullptr) return;
  JointEventCallback callback = bodyB->world->jointEventCallback;
  if (callback == nullptr) return;
  JointLimitEvent event{this, rate, static_cast<int32_t>(axis), atHigh};
  callback(&event);
}

void PhysicsJoint::PrepareLimits() {
  // These two kinds have five base rows and a single limited axis, so a reached limit means six
  // rows. Setting the count rather than adding to it keeps it right when a motor shares that row.
  const bool fullRowAtLimit = Is(kind, JointKind::kHinge) || Is(kind, JointKind::kSlider);
  for (uint32_t i = 0; i < kJointAxes; ++i) {
    if ((flags & LimitBit(i)) == 0) continue;
    float v = LimitMeasure(i);
    const bool angle = (Is(kind, JointKind::kHinge) && i == 0) || (Is(kind, JointKind::kCylinder) && i == 1);
    if (angle) {
      const float below = v - limitLow[i];
      const float above = limitHigh[i] - v;
      // Example: limits 2.5 to 3.5 and a joint at 3.3 that is measured one turn lower, as -2.983.
      // Then below is -5.483 and above 6.483, both past the window, and adding two pi gives 3.3,
      // inside the limits. Without this the joint would seem to be far below its low limit.
      if (below < -kUnwrapWindow && above > kUnwrapWindow) v += phys::kTwoPi;
      if (below > kUnwrapWindow && above < -kUnwrapWindow) v -= phys::kTwoPi;
    }
    limitValue[i] = v;
    int32_t state = 0;
    // A value exactly on a limit counts as reached. When both limits are equal there is no free
    // state: the low side takes the tie.
    if (v <= limitLow[i]) {
      state = 1;
    } else if (v >= limitHigh[i]) {
      state = 2;
    }
    // Setting the state back to 0 is what lets the next contact with the limit count as an arrival
    // again.
    if (state == 0) {
      limitState[i] = 0;
      ZeroFreeSlot(i);
      continue;
    }
    // limitState still holds the last step's state here, so the test must come before the
    // assignment below.
    if (limitState[i] == 0) {
      ZeroArrivalSlots(i);
      ReportArrival(i, state == 2 ? 1 : 0, LimitRate(i));
    }
    limitState[i] = state;
    if (fullRowAtLimit) {
      // For the other kinds a motor's axis is not counted again, since LimitMotorRow writes one
      // row for limit and motor together.
      rowCount = 6;
    } else if ((flags & MotorBit(i)) == 0) {
      ++rowCount;
    }
  }
}

// Works in cosines: the row appears when a3 . b3 falls to limitLow[0]. With a limit of 0.5 (60
// degrees), axes 70 degrees apart give 0.342 and a row, while 50 degrees gives 0.643 and none.
void PhysicsJoint::PrepareConeLimit() {
  const Vector3 a3 = AxisAWorld(2);
  const Vector3 b3 = AxisBWorld(2);
  const float c = Dot3(a3, b3);
  limitValue[0] = c;
  if (std::fabs(c) < kConeLimitCosine && c <= limitLow[0]) {
    if (limitState[0] == 0) {
      cachedImpulses[0] = 0.0f;
      // The cosine test above keeps the sine of the angle over 0.31, so this cross product is long
      // enough to normalise.
      const Vector3 axis = phys::FastNormal(phys::Cross3(b3, a3));
      ReportArrival(0, 1, Dot3(GetRelativeAngularVelocity(), axis));
    }
    limitState[0] = 1;
    rowCount = 1;
    return;
  }
  limitState[0] = 0;
  cachedImpulses[0] = 0.0f;
  // With no rows, BuildRows returns early and FillRows moves on to the next joint without using an
  // index.
  rowCount = 0;
}

// Leaves rowCount alone: BuildConeTwist writes six rows whatever the states, which only choose
// between a limit and friction for the swing and twist rows. Arrivals are not reported.
void PhysicsJoint::EvaluateConeTwist() {
  const Vector3 a1 = AxisAWorld(0);
  const float c = Dot3(AxisAWorld(2), AxisBWorld(2));
  limitValue[0] = c;
  limitState[0] = (std::fabs(c) < kConeTwistCosine && c <= limitLow[0]) ? 1 : 0;
  // For B turned by t about the shared third axis, a1 . b1 is cos t and a1 . b2 is -sin t, so this
  // returns t, between -pi and pi.
  const float t = std::atan2(-Dot3(a1, AxisBWorld(1)), Dot3(a1, AxisBWorld(0)));
  limitValue[1] = t;
  limitState[1] = t <= limitLow[1] ? 1 : (t >= limitHigh[1] ? 2 : 0);
}

void PhysicsJoint::PrepareGear(const PhysicsStepParams& params) {
  if ((flags & kGearHingeA) != 0 && bodyA != nullptr) {
    // For a hinge side this slot carries the angle from step to step; for a slider side BuildGear
    // reads it as a fixed offset instead. Each call moves the angle on by one time step, so
    // PrepareRows must run once per step. linkedJoints[0] must be set whenever the flag is.
    jointParams[0] += Dot3(bodyA->angularVelocity, AxisAWorld(2)) * params.timeStep;
    jointParams[0] = UnwrapAngleNear(jointParams[0], linkedJoints[0]->AngleAboutA3());
  }
  if ((flags & kGearHingeB) != 0) {
    jointParams[1] += Dot3(bodyB->angularVelocity, AxisBWorld(2)) * params.timeStep;
    jointParams[1] = UnwrapAngleNear(jointParams[1], linkedJoints[1]->AngleAboutA3());
  }
}

void PhysicsJoint::PrepareRows(const PhysicsStepParams& params) {
  // The drives whose rows always use their motors count the kind's rows, whatever their
  // motor bits say; kind 0 and unknown kinds have none.
  const bool fixedCount = Is(kind, JointKind::kPointVelocityDrive) || Is(kind, JointKind::kAngularMotor) ||
                          kind == 0 || kind > kLastJointKind;
  // The count starts afresh each step, because PrepareLimits adds to it.
  rowCount = fixedCount ? static_cast<uint8_t>(KindBaseRows(kind)) : baseRowCount;
  // Scaled in place, so a second call in the same step would weaken the warm start twice. It comes
  // before the switch, whose cases may then clear single slots.
  for (float& impulse : cachedImpulses) impulse *= warmStartFactor;
  switch (static_cast<JointKind>(kind)) {
    case JointKind::kHinge:
    case JointKind::kCylinder:
    case JointKind::kSlider:
    case JointKind::kPlanar:
    case JointKind::kUniversal:
    case JointKind::kSlidingUniversal:
    case JointKind::kOrientationLock:
      PrepareLimits();
      break;
    case JointKind::kConeLimit:
      PrepareConeLimit();
      break;
    case JointKind::kConeTwist:
      EvaluateConeTwist();
      break;
    case JointKind::kGear:
      PrepareGear(params);
      break;
    case JointKind::kSoftContact: {
      // With stiffness 1000, step 0.02 and damping 5 the softness is 1 / (20 + 5) = 0.04. Both
      // zero would divide by zero, and the row is made rigid instead. Slot 2 is the normal row,
      // written third by BuildSoftContact.
      const float denominator = jointParams[0] * params.timeStep + jointParams[1];
      const float softness = 1.0f / denominator;
      rowSoftness[2] = std::isfinite(softness) ? softness : 0.0f;
      break;
    }
    case JointKind::kTargetDrive:
      // The callback can refresh the target here, before BuildTargetDrive reads it.
      if (targetCallback != nullptr) targetCallback(&target, this, params.timeStep);
      break;
    default:
      break;
  }
}

// ---- Row builders ------------------------------------------------------------------

namespace {

/// The shared limit-and-motor row of one axis; returns the rows written (0 or 1).
uint32_t LimitMotorRow(PhysicsJoint& j, ConstraintRows& rows, uint32_t i, uint32_t axis, const Vector3& u,
                       bool linear, const Vector3& rA, const Vector3& rB, const PhysicsStepParams& params) {
  const bool limit = (j.flags & PhysicsJoint::LimitBit(axis)) != 0;
  const bool motor = (j.flags & PhysicsJoint::MotorBit(axis)) != 0;
  if (!limit && !motor) return 0;
  // A free axis without a motor gets no row, just as PrepareLimits does not count one. The two
  // must agree, since FillRows advances by rowCount and not by the rows written.
  if (limit && !motor && j.limitState[axis] == 0) return 0;
  const bool withA = j.bodyA != nullptr;
  RowJacobian& jac = rows.jacobian[i];
  if (linear) {
    Linear(jac, withA, u, rA, rB);
  } else {
    Angular(jac, withA, u);
  }
  const float slack = linear ? params.contactSlop : kAngularSlack;
  const float v = j.limitValue[axis];
  const float s = j.motorSpeed[axis];
  const float force = j.motorMaxForce[axis];
  if (limit && motor) {
    float lo = j.limitLow[axis];
    float hi = j.limitHigh[axis];
    if ((j.flags & PhysicsJoint::kLimitLookAhead) != 0) {
      // Moves in only the limit the motor is heading for. With speed -2 and an inverse of 0.1,
      // ahead is -0.2: a low limit of 0 becomes 0.2 and the high one stays. The row takes over
      // from the motor early, while its error is still measured from the true limit.
      const float ahead = s * params.errorReductionInverse;
      lo = lo > lo - ahead ? lo : lo - ahead;
      hi = hi < hi - ahead ? hi : hi - ahead;
    }
    // A motor driving away from the limit it rests on pushes at once with its full effort.
    auto push = [&](const Vector3& effort) {
      // Adds the effort to B and its opposite to A, each about its own arm, so the pair gains no
      // net force.
      PhysicsBody* a = j.bodyA;
      PhysicsBody* b = j.bodyB;
      if (linear) {
        b->forceSum = phys::Add(b->forceSum, effort);
        b->torqueSum = phys::Add(b->torqueSum, phys::Cross3(rB, effort));
        if (a != nullptr) {
          a->forceSum = phys::Sub(a->forceSum, effort);
          a->torqueSum = phys::Sub(a->torqueSum, phys::Cross3(rA, effort));
        }
      } else {
        b->torqueSum = phys::Add(b->torqueSum, effort);
        if (a != nullptr) a->torqueSum = phys::Sub(a->torqueSum, effort);
      }
    };
    if (v <= lo) {
      // At the low limit a motor pressing into it may still pull with its full force, hence
      // -force. One driving away has had its effort applied through push, and the row must then
      // only push, or it would hold the joint back. The high side mirrors this.
      float lower = -force;
      if (s > 0.0f) {
        push(phys::Scale(u, force));
        lower = 0.0f;
      }
      rows.Set(i, v - j.limitLow[axis] + slack, 0.0f, lower, phys::kUnbounded);
    } else if (v >= hi) {
      float upper = force;
      if (s < 0.0f) {
        push(phys::Scale(u, -force));
        upper = 0.0f;
      }
      rows.Set(i, v - j.limitHigh[axis] - slack, 0.0f, -phys::kUnbounded, upper);
    } else {
      // Between the limits the row is a plain motor: it seeks speed s with at most the motor's
      // force either way.
      rows.Set(i, 0.0f, s, -force, force);
    }
    return 1;
  }
  if (limit) {
    if (j.limitState[axis] == 1) {
      // The impulse can only raise the value. At v = limitLow the error is +slack, and SetupRows
      // lets the joint close that gap within the step before the row stops it.
      rows.Set(i, v - j.limitLow[axis] + slack, 0.0f, 0.0f, phys::kUnbounded);
    } else {
      rows.Set(i, v - j.limitHigh[axis] - slack, 0.0f, -phys::kUnbounded, 0.0f);
    }
    return 1;
  }
  rows.Set(i, 0.0f, s, -force, force);
  return 1;
}

struct AxisRow {
  uint32_t axis;
  Vector3 u;
  bool linear;
  Vector3 rA;
  Vector3 rB;
};

/// The limit-and-motor rows of a builder's axes, written only past the kind's base rows.
void AxisRows(PhysicsJoint& j, RowWriter& w, uint32_t baseRows, const AxisRow* axes, uint32_t count,
              const PhysicsStepParams& params) {
  // baseRows must equal the rows the builder has already written. The axis rows are packed: an
  // axis without a row leaves no gap, and the next one takes its index.
  if (j.rowCount <= baseRows) return;
  for (uint32_t k = 0; k < count; ++k) {
    w.i += LimitMotorRow(j, w.rows, w.i, axes[k].axis, axes[k].u, axes[k].linear, axes[k].rA, axes[k].rB, params);
  }
}

/// Lever arms of a linear limit row at world point P.
AxisRow LinearAt(const JointFrame& f, uint32_t axis, const Vector3& u, const Vector3& p) {
  // Both arms reach the same world point, so the two opposite forces share one line and put no net
  // torque on the pair.
  return AxisRow{axis, u, true, f.withA ? phys::Sub(p, f.xA) : p, phys::Sub(p, f.xB)};
}

AxisRow AngularAbout(uint32_t axis, const Vector3& u) {
  return AxisRow{axis, u, false, phys::Vec(0, 0, 0), phys::Vec(0, 0, 0)};
}

void BuildRope(PhysicsJoint& j, RowWriter& w) {
  const JointFrame& f = w.f;
  // Anchors that coincide give no direction, so unit x stands in and the row stays valid.
  const Vector3 n = phys::NearZero(f.d) ? phys::Vec(1, 0, 0) : phys::FastNormal(f.d);
  Linear(w.rows.jacobian[w.i], f.withA, n, f.rA, f.rB);
  if ((j.flags & PhysicsJoint::MotorBit(0)) != 0) {
    // A motorised rope winds at motorSpeed, but its upper bound of 0 means that it too can pull
    // and never push.
    w.rows.Set(w.i++, 0.0f, j.motorSpeed[0], -j.motorMaxForce[0], 0.0f);
  } else {
    // jointParams[4] is the greatest length. At 2.1 against 2 the error is 0.1 and the row pulls;
    // at 1.8 it is -0.2, and SetupRows lets the anchors part by that much within the step.
    w.rows.Set(w.i++, f.d.Length() - j.jointParams[4], 0.0f, -phys::kUnbounded, 0.0f);
  }
}

void BuildPulley(PhysicsJoint& j, RowWriter& w) {
  const JointFrame& f = w.f;
  if (!f.withA) return;  // set-ups refuse a pulley without body A
  const float ratio = j.jointParams[2];
  // For a pulley axesA[0] and axesB[0] are world points, not directions: the places the two rope
  // ends run to.
  const Vector3 e1 = phys::Sub(f.pA, j.axesA[0]);
  const Vector3 e2 = phys::Sub(f.pB, j.axesB[0]);
  // A point lying on its pulley has no direction: take unit x, as the rope does.
  const Vector3 u1 = phys::NearZero(e1) ? phys::Vec(1, 0, 0) : phys::FastNormal(e1);
  const Vector3 u2 = phys::NearZero(e2) ? phys::Vec(1, 0, 0) : phys::FastNormal(e2);
  RowJacobian& jac = w.rows.jacobian[w.i];
  const Vector3 scaled = phys::Scale(u1, ratio);
  // Both bodies have positive signs, unlike in Linear, because the length grows when either end
  // moves away. With ratio 2, A moving out by 0.1 makes B come in by 0.2 on a taut rope.
  jac.linearA = scaled;
  jac.angularA = phys::Cross3(f.rA, scaled);
  jac.linearB = u2;
  jac.angularB = phys::Cross3(f.rB, u2);
  const float length = ratio * e1.Length() + e2.Length();
  w.rows.Set(w.i++, length - j.jointParams[4], 0.0f, -phys::kUnbounded, 0.0f);
}

void BuildGear(PhysicsJoint& j, RowWriter& w) {
  const JointFrame& f = w.f;
  RowJacobian& jac = w.rows.jacobian[w.i];
  const Vector3& a3 = f.a[2];
  const Vector3& b3 = f.b[2];
  // A disengaged gear still fills its counted row. It acts on A alone, and without A the jacobian
  // stays zero and SetupRows gives the row no weight.
  if ((j.flags & PhysicsJoint::kGearEngaged) == 0) {
    if (f.withA) jac.linearA = a3;
    const float target = f.withA ? Dot3(j.bodyA->linearVelocity, a3) : 0.0f;
    w.rows.Set(w.i++, 0.0f, target, -phys::kUnbounded, phys::kUnbounded);
    return;
  }
  const float ratio = j.jointParams[2];
  float sA, sB;
  if ((j.flags & PhysicsJoint::kGearSliderA) != 0) {
    sA = Dot3(f.pA, a3) - j.jointParams[0];
    if (f.withA) {
      jac.linearA = phys::Scale(a3, -ratio);
      jac.angularA = phys::Scale(phys::Cross3(f.rA, a3), -ratio);
    }
  } else {
    sA = j.jointParams[0];
    if (f.withA) jac.angularA = phys::Scale(a3, -ratio);
  }
  if ((j.flags & PhysicsJoint::kGearSliderB) != 0) {
    sB = Dot3(f.pB, b3) - j.jointParams[1];
    jac.linearB = b3;
    jac.angularB = phys::Cross3(f.rB, b3);
  } else {
    sB = j.jointParams[1];
    jac.angularB = b3;
  }
  // Holds sB at jointParams[3] + ratio * sA: with ratio 2, offset 0.1 and sA = 0.5, B is held at
  // 1.1. A's jacobian carries -ratio to match.
  w.rows.Set(w.i++, sB - j.jointParams[3] - ratio * sA, 0.0f, -phys::kUnbounded, phys::kUnbounded);
}

/// A row along a stored world direction u at the world point anchorA.
void WorldPointRow(PhysicsJoint& j, RowWriter& w, const Vector3& u) {
  const JointFrame& f = w.f;
  // Here anchorA is a world point even when there is a body A, so the arms are taken from it and
  // not from the frame's rA and rB.
  const Vector3 p = j.anchorA;
  Linear(w.rows.jacobian[w.i], f.withA, u, phys::Sub(p, f.xA), phys::Sub(p, f.xB));
}

void BuildPlaneFriction(PhysicsJoint& j, RowWriter& w) {
  for (uint32_t k = 0; k < 2; ++k) {
    WorldPointRow(j, w, j.axesB[k]);
    // Each direction has its own bound, so two bounds of 10 allow about 14.1 along the diagonal.
    w.rows.Set(w.i++, 0.0f, 0.0f, -j.motorMaxForce[k], j.motorMaxForce[k]);
  }
}

void BuildSoftContact(PhysicsJoint& j, RowWriter& w, const PhysicsStepParams& params) {
  for (uint32_t k = 0; k < 2; ++k) {
    WorldPointRow(j, w, j.axesB[k]);
    // Friction is bounded by the normal row's impulse from the last solve, already scaled by the
    // warm start factor: 0.5 times 20 allows 10. After a solve without load there is no friction
    // for one step.
    const float bound = j.motorMaxForce[k] * j.cachedImpulses[2];
    w.rows.Set(w.i++, 0.0f, 0.0f, -bound, bound);
  }
  WorldPointRow(j, w, j.axesB[2]);
  const float denominator = params.timeStep * j.jointParams[0] + j.jointParams[1];
  float stiffness = j.jointParams[0] / denominator;
  if (!std::isfinite(stiffness)) stiffness = 0.0f;
  // Up to four slops of sinking call for no push-out speed. With jointParams[4] at -0.05 and a
  // slop of 0.005 the depth is -0.03, and a stiffness of 40 gives a target speed of 1.2.
  const float depth = j.jointParams[4] + 4.0f * params.contactSlop;
  w.rows.Set(w.i++, 0.0f, -stiffness * (depth < 0.0f ? depth : 0.0f), 0.0f, phys::kUnbounded);
}

void BuildConeLimit(PhysicsJoint& j, RowWriter& w) {
  if (j.rowCount != 1) return;
  // Left unnormalised on purpose of the units: with this n the row's velocity is exactly the rate
  // of a3 . b3, the same cosine its error is measured in. A positive impulse raises the cosine and
  // so closes the cone.
  const Vector3 n = phys::Cross3(w.f.b[2], w.f.a[2]);
  Angular(w.rows.jacobian[w.i], w.f.withA, n);
  w.rows.Set(w.i++, j.limitValue[0] - j.limitLow[0] + kConeSlack, 0.0f, 0.0f, phys::kUnbounded);
}

void BuildTargetDrive(PhysicsJoint& j, RowWriter& w) {
  const JointFrame& f = w.f;
  const JointTarget& t = j.target;
  const Vector3 e = phys::Sub(f.pB, t.position);
  Vector3 pointVelocity;
  j.bodyB->GetPointVelocity(&pointVelocity, f.pB);
  // Used as an output here: the anchor's present speed along the drive direction, zero when no
  // direction is set.
  j.motorSpeed[0] = Dot3(t.direction, pointVelocity);
  // These rows act on B alone; a body A feels no reaction from the drive.
  auto bodyBRow = [&](const Vector3& u, float error, float target, float lower, float upper) {
    RowJacobian& jac = w.rows.jacobian[w.i];
    jac.linearB = u;
    jac.angularB = phys::Cross3(f.rB, u);
    w.rows.Set(w.i++, error, target, lower, upper);
  };
  // Without a direction the anchor is drawn to the target position along the world axes. With one,
  // it runs along it at t.speed within separate bounds and is held to the line sideways. Both
  // branches write three rows, so the count stays the same.
  if (t.direction.LengthSquared() == 0.0f) {
    bodyBRow(phys::Vec(1, 0, 0), e.x, 0.0f, -t.maxForce, t.maxForce);
    bodyBRow(phys::Vec(0, 1, 0), e.y, 0.0f, -t.maxForce, t.maxForce);
    bodyBRow(phys::Vec(0, 0, 1), e.z, 0.0f, -t.maxForce, t.maxForce);
  } else {
    Vector3 t1, t2;
    ManifoldTangents(t.direction, &t1, &t2);
    bodyBRow(t.direction, Dot3(t.direction, e), t.speed, t.lowerBound, t.upperBound);
    bodyBRow(t1, Dot3(t1, e), 0.0f, -t.maxForce, t.maxForce);
    bodyBRow(t2, Dot3(t2, e), 0.0f, -t.maxForce, t.maxForce);
  }
  const Vector3 x = QuaternionRotate(t.orientation, phys::Vec(1, 0, 0));
  const Vector3 y = QuaternionRotate(t.orientation, phys::Vec(0, 1, 0));
  const Vector3 bx = QuaternionRotate(j.bodyB->orientation, phys::Vec(1, 0, 0));
  const Vector3 bz = QuaternionRotate(j.bodyB->orientation, phys::Vec(0, 0, 1));
  const Vector3 pairs[3][2] = {{bz, x}, {bz, y}, {bx, y}};
  for (const auto& pair : pairs) {
    // The first vector of each pair turns with B and the second is fixed, so the rate of their
    // product is wB . (p x q). Align has B's vector second, hence its opposite sign.
    w.rows.jacobian[w.i].angularB = phys::Cross3(pair[0], pair[1]);
    w.rows.Set(w.i++, Dot3(pair[0], pair[1]), 0.0f, -t.maxTorque, t.maxTorque);
  }
}

void BuildConeTwist(PhysicsJoint& j, RowWriter& w) {
  const JointFrame& f = w.f;
  w.PointXYZ();
  const Vector3 b3 = f.b[2];
  const Vector3 cross = phys::Cross3(b3, f.a[2]);
  Vector3 s, t;
  // With the axes in line the swing has no direction, and any pair across b3 will do for friction.
  // The swing limit cannot be active then, as EvaluateConeTwist ignores it near alignment.
  if (phys::NearZero(cross)) {
    ManifoldTangents(b3, &s, &t);
  } else {
    s = phys::FastNormal(cross);
    t = phys::Cross3(b3, s);
  }
  const float friction = j.motorMaxForce[0];
  Angular(w.rows.jacobian[w.i], f.withA, s);
  if (j.limitState[0] == 1) {
    w.rows.Set(w.i++, j.limitValue[0] - j.limitLow[0] + kConeSlack, 0.0f, 0.0f, phys::kUnbounded);
  } else {
    // Inside the cone the swing row serves as friction; at the limit the one-sided row above takes
    // its place. The twist row below switches in the same way.
    w.rows.Set(w.i++, 0.0f, 0.0f, -friction, friction);
  }
  Angular(w.rows.jacobian[w.i], f.withA, b3);
  if (j.limitState[1] == 1) {
    w.rows.Set(w.i++, j.limitValue[1] - j.limitLow[1] + kAngularSlack, 0.0f, 0.0f, phys::kUnbounded);
  } else if (j.limitState[1] == 2) {
    w.rows.Set(w.i++, j.limitValue[1] - j.limitHigh[1] - kAngularSlack, 0.0f, -phys::kUnbounded, 0.0f);
  } else {
    w.rows.Set(w.i++, 0.0f, 0.0f, -friction, friction);
  }
  // The third direction, across both the swing axis and b3, has no limit and carries friction
  // alone.
  Angular(w.rows.jacobian[w.i], f.withA, t);
  w.rows.Set(w.i++, 0.0f, 0.0f, -friction, friction);
}

}  // namespace

void PhysicsJoint::BuildRows(ConstraintRows& rows, uint32_t first, const PhysicsStepParams& params) {
  // Relies on PrepareRows having set rowCount and the limit states for this step. The rows start
  // at first and must number rowCount, or the next joint's rows would not line up with its cached
  // impulses.
  if (kind == 0 || kind > kLastJointKind || rowCount == 0) return;
  const JointFrame f = MakeFrame(*this);
  RowWriter w{rows, first, f};
  const Vector3* a = f.a;
  const Vector3* b = f.b;
  switch (static_cast<JointKind>(kind)) {
    case JointKind::kHinge: {
      w.PointXYZ();
      // Axes more than 90 degrees apart count as the wrong way round, and both Align rows then
      // turn B back.
      const bool flip = Dot3(a[2], b[2]) < 0.0f;
      w.Align(a[0], b[2], flip);
      w.Align(a[1], b[2], flip);
      const AxisRow axes[] = {AngularAbout(0, b[2])};
      AxisRows(*this, w, 5, axes, 1, params);
      break;
    }
    case JointKind::kCylinder: {
      w.Slide(a[0]);
      w.Slide(a[1]);
      w.Align(a[0], b[2]);
      w.Align(a[1], b[2]);
      const AxisRow axes[] = {LinearAt(f, 0, b[2], f.pA), AngularAbout(1, b[2])};
      AxisRows(*this, w, 4, axes, 2, params);
      break;
    }
    case JointKind::kSlider: {
      w.Slide(a[0]);
      w.Slide(a[1]);
      w.Align(a[0], b[2]);
      w.Align(a[1], b[2]);
      // This fifth row stops the twist about the slide axis, which the cylinder leaves free.
      w.Align(a[1], b[0]);
      const AxisRow axes[] = {LinearAt(f, 0, b[2], f.pA)};
      AxisRows(*this, w, 5, axes, 1, params);
      break;
    }
    case JointKind::kPlanar: {
      w.Slide(a[2]);
      w.Align(a[0], b[2]);
      w.Align(a[1], b[2]);
      const AxisRow axes[] = {LinearAt(f, 0, a[0], f.pB), LinearAt(f, 1, a[1], f.pB), AngularAbout(2, b[2])};
      AxisRows(*this, w, 3, axes, 3, params);
      break;
    }
    case JointKind::kBall: {
      w.PointXYZ();
      // The motor axes are body A's own, or the world's when there is no A.
      Vector3 axis[3] = {phys::Vec(1, 0, 0), phys::Vec(0, 1, 0), phys::Vec(0, 0, 1)};
      if (f.withA) {
        for (Vector3& u : axis) u = QuaternionRotate(bodyA->orientation, u);
      }
      const AxisRow axes[] = {AngularAbout(0, axis[0]), AngularAbout(1, axis[1]), AngularAbout(2, axis[2])};
      AxisRows(*this, w, 3, axes, 3, params);
      break;
    }
    case JointKind::kRope:
      BuildRope(*this, w);
      break;
    case JointKind::kPulley:
      BuildPulley(*this, w);
      break;
    case JointKind::kUniversal: {
      w.PointXYZ();
      // Keeping a[1] perpendicular to b[2] leaves the two turns whose limits and motors follow.
      w.Align(a[1], b[2]);
      const AxisRow axes[] = {AngularAbout(0, a[1]), AngularAbout(1, b[2])};
      AxisRows(*this, w, 4, axes, 2, params);
      break;
    }
    case JointKind::kSlidingUniversal: {
      w.Slide(a[0]);
      w.Slide(a[1]);
      w.Align(a[2], b[0]);
      const AxisRow axes[] = {LinearAt(f, 0, a[2], f.pB), AngularAbout(1, a[2]), AngularAbout(2, b[0])};
      AxisRows(*this, w, 3, axes, 3, params);
      break;
    }
    case JointKind::kOrientationLock: {
      w.Align(a[0], b[2]);
      w.Align(a[1], b[2]);
      w.Align(a[1], b[0]);
      // Only the orientation is locked. The offsets run along the world axes, as LimitMeasure
      // takes them from the separation's x, y and z.
      const AxisRow axes[] = {AxisRow{0, phys::Vec(1, 0, 0), true, f.rA, f.rB},
                              AxisRow{1, phys::Vec(0, 1, 0), true, f.rA, f.rB},
                              AxisRow{2, phys::Vec(0, 0, 1), true, f.rA, f.rB}};
      AxisRows(*this, w, 3, axes, 3, params);
      break;
    }
    case JointKind::kFixed: {
      w.PointXYZ();
      const bool flip = Dot3(a[2], b[2]) < 0.0f;
      w.Align(a[0], b[2], flip);
      w.Align(a[1], b[2], flip);
      w.Align(a[1], b[0]);
      break;
    }
    case JointKind::kPointVelocityDrive: {
      const Vector3 e[3] = {phys::Vec(1, 0, 0), phys::Vec(0, 1, 0), phys::Vec(0, 0, 1)};
      for (uint32_t k = 0; k < kJointAxes; ++k) {
        Linear(rows.jacobian[w.i], f.withA, e[k], f.rA, f.rB);
        // Written whatever the motor bits say, which is why PrepareRows takes this kind's count
        // from KindBaseRows.
        rows.Set(w.i++, 0.0f, motorSpeed[k], -motorMaxForce[k], motorMaxForce[k]);
      }
      break;
    }
    case JointKind::kGear:
      BuildGear(*this, w);
      break;
    case JointKind::kPlaneFriction:
      BuildPlaneFriction(*this, w);
      break;
    case JointKind::kSoftContact:
      BuildSoftContact(*this, w, params);
      break;
    case JointKind::kConeLimit:
      BuildConeLimit(*this, w);
      break;
    case JointKind::kTargetDrive:
      BuildTargetDrive(*this, w);
      break;
    case JointKind::kAngularMotor:
      // axesB[2] is used as it stands, as a world direction, and not b[2], which the frame takes
      // from AxisBWorld.
      Angular(rows.jacobian[w.i], f.withA, axesB[2]);
      rows.Set(w.i++, 0.0f, motorSpeed[0], -motorMaxForce[0], motorMaxForce[0]);
      break;
    case JointKind::kConeTwist:
      BuildConeTwist(*this, w);
      break;
    default:
      break;
  }
}

}  // namespace zyn
