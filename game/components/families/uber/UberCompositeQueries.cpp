/*
 * Answers numbered queries about a composite and its physics joints, returning each result as one
 * machine word. UberCompositeQuery picks the branch by id; joint and axis queries first fetch the
 * joint through a nested query on the same instance, then convert its reading to degrees or
 * per-second units. The helpers return an empty optional when they have no reading, which sends
 * the query on to the base routine, while a missing joint or argument answers 0. The word may be a
 * pointer, an integer or the bits of a float, so the caller must know which one its id gives.
 */
#include "game/components/families/uber/UberCompositeQueries.h"

#include <cstring>
#include <optional>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/components/families/uber/UberObjectComposite_VN8.h"
#include "game/components/families/uber/UberObjectSection_VN8.h"

namespace zyn {
namespace {

constexpr uint32_t kCompositeFamily = 2;
constexpr uint32_t kPlacementTailBytes = 32;

// Copies the bit pattern instead of converting the number, so 1.0 is returned as 0x3F800000 and
// not as 1.
uintptr_t FloatAnswer(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The argument points to the joint index, and the answer word is itself the joint's address, or 0
// for none.
const PhysicsJoint* JointOf(Instance* instance, const void* argument) {
  return reinterpret_cast<const PhysicsJoint*>(Instance::QueryWithData(instance, kQueryJointAt, argument));
}

// The reading of a joint query with its unit conversion; none for a number it does not name.
std::optional<float> JointReading(const PhysicsJoint& joint, uint32_t queryId) {
  // Several ids share one reading. Angles are scaled to degrees and rates from per step to per
  // second, while offsets, separations and pulley values pass unscaled. An angular rate of 0.1
  // radians per step reads as about 171.9 degrees per second.
  switch (queryId) {
    case 266: case 268: case 276: case 281: return joint.AngleAboutA3() * kJointDegrees;
    case 282: return joint.AngleAboutA2() * kJointDegrees;
    case 286: return joint.AngleAboutB3() * kJointDegrees;
    case 288: return joint.AngleAboutB1() * kJointDegrees;
    case 267: case 269: case 289: return joint.AngularRateA(2) * kJointDegreesPerSecond;
    case 279: case 284: return joint.AngularRateB(2) * kJointDegreesPerSecond;
    case 285: return joint.AngularRateA(0) * kJointDegreesPerSecond;
    case 287: return joint.AngularRateA(1) * kJointDegreesPerSecond;
    case 270: case 272: case 280: return joint.OffsetAlongA(2);
    case 274: return joint.OffsetAlongA(0);
    case 275: return joint.OffsetAlongA(1);
    case 271: case 273: case 283: return joint.LinearRateA(2) * kJointPerSecond;
    case 277: return joint.LinearRateA(0) * kJointPerSecond;
    case 278: return joint.LinearRateA(1) * kJointPerSecond;
    case 290: return joint.GetSeparation().x;
    case 291: return joint.GetSeparation().y;
    case 292: return joint.GetSeparation().z;
    case 293: return joint.GetRelativeAnchorVelocity().x * kJointPerSecond;
    case 294: return joint.GetRelativeAnchorVelocity().y * kJointPerSecond;
    case 295: return joint.GetRelativeAnchorVelocity().z * kJointPerSecond;
    case 296: return joint.PulleyLengthA();
    case 297: return joint.PulleyLengthB();
    case 298: return joint.PulleySpeedA();
    case 299: return joint.PulleySpeedB();
    case kQueryJointParameter: return joint.jointParams[0];
    default: return std::nullopt;
  }
}

// The rate factor applies to the motor speed and the limit factor to both limits.
struct AxisFactors {
  float rate;
  float limit;
};

// The rate and limit factors of an axis by joint kind; none for a kind the readings skip.
std::optional<AxisFactors> AxisFactorsOf(uint8_t kind, uint32_t axis) {
  constexpr AxisFactors kAngular = {kJointDegreesPerSecond, kJointDegrees};
  // Linear limits are distances, so they need no conversion; only the speed does.
  constexpr AxisFactors kLinear = {kJointPerSecond, 1.0f};
  switch (static_cast<JointKind>(kind)) {
    case JointKind::kHinge:
    case JointKind::kUniversal: return kAngular;
    case JointKind::kSlider:
    case JointKind::kOrientationLock:
    case JointKind::kPointVelocityDrive: return kLinear;
    // Mixed joints change units by axis: here axes 0 and 1 slide and axis 2 turns, while for the
    // sliding universal only axis 0 slides.
    case JointKind::kPlanar: return axis < 2 ? kLinear : kAngular;
    case JointKind::kSlidingUniversal: return axis < 1 ? kLinear : kAngular;
    default: return std::nullopt;
  }
}

// The axis readings; none when the kind is not one of the table's.
std::optional<uintptr_t> AxisReading(const PhysicsJoint& joint, uint32_t axis, uint32_t queryId) {
  // These three need no unit factor, so they are answered before the kind is looked at and work
  // even for kinds that have none. The two flags come back as integers 1 or 0, the motor force as
  // float bits.
  switch (queryId) {
    case 302: return joint.IsAxisFlagSet(axis) ? 1 : 0;
    case 305: return (joint.flags & PhysicsJoint::LimitBit(axis)) != 0 ? 1 : 0;
    case 304: return FloatAnswer(joint.motorMaxForce[axis]);
    default: break;
  }
  const std::optional<AxisFactors> factors = AxisFactorsOf(joint.kind, axis);
  if (!factors) return std::nullopt;
  if (queryId == 303) return FloatAnswer(joint.motorSpeed[axis] * factors->rate);
  if (queryId == 306) return FloatAnswer(joint.limitHigh[axis] * factors->limit);
  // The caller lets through only 302 to 307, so what is left here is 307, the low limit. A hinge
  // limit of 0.5 radians reads as about 28.65 degrees.
  return FloatAnswer(joint.limitLow[axis] * factors->limit);
}

// Asks the parts in section order and stops at the first non-zero answer. A stale handle counts as
// a zero answer and the search goes on.
uintptr_t FirstPartAnswer(const UberObjectComposite& composite, uint32_t queryId) {
  for (const InstanceHandle handle : composite.sections) {
    Instance* part = GetInstance(handle);
    const uintptr_t answer = part != nullptr ? Instance::Query(part, queryId) : 0;
    if (answer != 0) return answer;
  }
  return 0;
}

}  // namespace

uintptr_t UberCompositeQuery(Instance* instance, uint32_t queryId) {
  const UberObjectComposite_VN8* composite = UberObjectComposite_VN8::FromInstance(instance);
  // A composite that is not the game's own type also ends up here, since FromInstance gives null
  // for it.
  if (composite == nullptr) return CompositeQuery(instance, queryId);
  const void* argument = Instance::QueryData();
  if (queryId == kQueryPartsFirstAnswer) return FirstPartAnswer(*composite, queryId);
  if (queryId == kQuerySectionInstance) {
    const auto* index = static_cast<const int32_t*>(argument);
    const UberObjectSection_VN8* section = index != nullptr ? composite->GetSection(*index) : nullptr;
    return section != nullptr ? reinterpret_cast<uintptr_t>(section->owner) : 0;
  }
  if (queryId == kQueryPlacementTail) {
    const IntroComponent* intro = GetIntroComponent(instance);
    const auto* record = intro != nullptr ? reinterpret_cast<const uint8_t*>(intro->placementRecord) : nullptr;
    return record != nullptr ? reinterpret_cast<uintptr_t>(record + kPlacementTailBytes) : 0;
  }
  // The comparison relies on the joint ids being contiguous from 266 to 300.
  if (queryId >= kQueryJointAngle && queryId <= kQueryJointParameter) {
    const PhysicsJoint* joint = JointOf(instance, argument);
    if (joint == nullptr) return 0;
    const std::optional<float> value = JointReading(*joint, queryId);
    // The optional keeps a true reading of 0.0 apart from having no reading; only the latter goes
    // to the base routine.
    return value ? FloatAnswer(*value) : CompositeQuery(instance, queryId);
  }
  if (queryId >= kQueryAxisMotorFlag && queryId <= kQueryAxisLowLimit) {
    const auto* axisQuery = static_cast<const JointAxisQuery*>(argument);
    // Passes the address of the index inside the axis record, because the nested query expects a
    // pointer to a bare joint index.
    const PhysicsJoint* joint = axisQuery != nullptr ? JointOf(instance, &axisQuery->jointIndex) : nullptr;
    // An axis the joint does not have reads nothing.
    if (joint == nullptr || axisQuery->axis >= kJointAxes) return 0;
    const std::optional<uintptr_t> answer = AxisReading(*joint, axisQuery->axis, queryId);
    return answer ? *answer : CompositeQuery(instance, queryId);
  }
  return CompositeQuery(instance, queryId);
}

void RegisterUberCompositeQuery() {
  const ObjectFamilyHandlers* current = FindObjectFamily(kCompositeFamily);
  // Starts from a copy of the current table so that only the query entry changes. If the family is
  // not registered yet, the table starts empty, so this has to run after the base registration to
  // keep its other routines.
  ObjectFamilyHandlers composite = current != nullptr ? *current : ObjectFamilyHandlers{};
  composite.query = &UberCompositeQuery;
  RegisterObjectFamily(kCompositeFamily, composite);
}

}  // namespace zyn
