// The vehicle family's contacts: rams into characters, crashes and side impacts, and the
// handlebar turned by the steering. Contact messages reach the family after the physics step
// (the world's deferred queue), so what they do to bodies and instances runs on the main thread.
#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "platform/processor/PortableMath.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/families/vehicles/Vehicle.h"
#include "game/physics/families/vehicles/VehicleFamily.h"
#include "game/physics/families/vehicles/VehicleParts.h"

namespace zyn {

namespace {

// Turns the radian headings of this file into the degrees that ImpactReaction is called with.
constexpr float kDegreesPerRadianOfHit = 57.295776f;
/// World units a frame of velocity change to mph.
constexpr float kMphPerUnit = 0.23967858f;
/// A side impact smaller than this times the body's mass does nothing.
constexpr float kLeastImpulsePerMass = 1.6f;
// Bound of the random x and y impulse in a crash, to either side; it is not scaled by the body's
// mass.
constexpr float kCrashSpread = 200.0f;
constexpr float kCrashFriction = 0.3f;
constexpr float kCrashReactionBack = 180.0f;
constexpr int32_t kRamDamageKind = 4;
constexpr uint32_t kCrashDamageKind = 3;
constexpr uint8_t kRamExtra = kDamageExtraByte;
// Side-impact headings are rounded to this many radians, so 1.2345 becomes 1.23.
constexpr float kHeadingStep = 0.01f;
constexpr uint32_t kHandlebarType = 1;

/// The heading of a point from the vehicle (or its owner), relative to the vehicle's heading.
float HeadingTo(Instance& vehicle, const Vector3& point) {
  Instance* owner = VehiclePartsSlot().Get().Owner(vehicle);
  // Without an owner the vehicle's own position is the origin; the rotation compared against is
  // the vehicle's in both cases.
  const Vector3 from = owner != nullptr ? owner->position : vehicle.position;
  return AngleDifference(vehicle.rotation.z, HeadingOf(phys::Sub(point, from)));
}

// Null when the shape has no user record or the record names no owner, so callers must check the
// result.
Instance* OwnerOfShape(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr ? record->owner : nullptr;
}

/// The speed excess of a ram by the vehicle's mode; 0 or below: no ram.
float RamExcess(const VehicleState& state, float angle) {
  const VehicleFamilyData& data = state.data;
  Vehicle& vehicle = *state.vehicle;
  // Each mode reads its own threshold and factor: speed 15 with threshold 10 and factor 2 gives
  // 10. Mode 14 rams only when the contact lies more than a quarter turn off the heading, and
  // modes 13 and 14 measure SpeedB where the others measure SpeedA.
  switch (state.vehicleMode) {
    case kVehicleMode13:
      return (vehicle.SpeedB() - data.ramThreshold13) * data.ramFactor13;
    case kVehicleMode14:
      return std::fabs(angle) > kHalfPi ? (vehicle.SpeedB() - data.ramThreshold14) * data.ramFactor14 : 0.0f;
    default:
      return (vehicle.SpeedA() - data.ramThreshold) * data.ramFactor;
  }
}

// Counterclockwise for a positive angle in radians: (1, 0) turned by half pi becomes (0, 1). z is
// kept.
Vector3 TurnedAboutZ(const Vector3& v, float angle) {
  const float c = zyn::Cos(angle);
  const float s = zyn::Sin(angle);
  return Vector3{v.x * c - v.y * s, v.x * s + v.y * c, v.z, 0.0f};
}

// Overwrites every contact of the message, including those OnContacts has just zeroed. The
// friction goes into the shapes themselves, so it outlasts this contact.
void Crash(VehicleState& state, PhysicsBody& body, ContactPoint* contacts, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    contacts[i].restitution = state.data.crashRestitution;
    contacts[i].frictionBound = 0.0f;
  }
  for (PhysicsShape* shape = body.shapes; shape != nullptr; shape = shape->nextOnBody) shape->friction = kCrashFriction;
  // The seeded gameplay stream: a replayed run crashes the same way.
  const float r1 = RandomFloatInRange(-1.0f, 1.0f);
  // Drawn in separate statements, x first: a replay depends on the order and number of draws from
  // the stream.
  const float r2 = RandomFloatInRange(-1.0f, 1.0f);
  body.ApplyImpulseAtPoint(Vector3{r1 * kCrashSpread, r2 * kCrashSpread, state.data.crashUpwardImpulse, 0.0f},
                           body.position);
  state.vehicle->CrashReaction(1, 0.0f);
  state.vehicle->CrashReaction(1, kCrashReactionBack);
}

}  // namespace

namespace VehicleFamily {

// Turns one contact with a character into a damage message for the character and reactions for the
// vehicle. Wrecked vehicles do not ram.
void RamCharacter(Instance& instance, const ContactPoint& contact) {
  VehicleState* state = FindVehicleState(&instance);
  if (state == nullptr || state->vehicle == nullptr || state->vehicleMode == kVehicleWrecked) return;
  const float angle = HeadingTo(instance, contact.position);
  const float excess = RamExcess(*state, angle);
  // Written as a negation so that a NaN excess is rejected along with zero and below.
  if (!(excess > 0.0f)) return;
  Instance* first = OwnerOfShape(contact.shape1);
  // The vehicle may be either side of the contact, so the struck instance is whichever owner is
  // not this one. A shape1 without an owner gives null and ends the ram.
  Instance* struck = first != &instance ? first : OwnerOfShape(contact.shape2);
  if (struck == nullptr || struck == &instance) return;
  const VehicleFamilyData& data = state->data;
  Vector3 direction = phys::Neg(contact.normal);
  // The push is turned away from the contact's side: a deflection of 30 turns it by -30 degrees
  // for an angle of 0 or more, by +30 for a negative one.
  if (data.ramDeflection != 0.0f)
    direction = TurnedAboutZ(direction, data.ramDeflection * kRadiansPerDegree * (angle >= 0.0f ? -1.0f : 1.0f));
  // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
  // Scale 2, excess 10 and limits 5 to 15 give 15; limits 5 and 0 give 5.
  const float amount = std::clamp(data.ramScale * excess, static_cast<float>(data.ramMinimum),
                                  std::max(static_cast<float>(data.ramMinimum), static_cast<float>(data.ramMaximum)));
  // Shares the amount among the hits: 15 over 3 hits leaves a vector of length 5. The zero test
  // guards the division; when it fails, the direction keeps the length it had.
  if (data.ramHitCount != 0 && direction.IsNormalizable()) {
    direction.NormalizeOrZero();
    direction = phys::Scale(direction, amount / static_cast<float>(data.ramHitCount));
  }
  SendDamageMessage(struck, MakeDamageMessage(&instance, excess, kRamDamageKind, static_cast<int32_t>(amount),
                                              data.ramHitCount, &contact.position, &direction, kRamExtra, nullptr));
  if (data.vehicleType == kHandlebarType) state->vehicle->RamReaction(1, angle, excess);
  state->vehicle->ImpactReaction(data.impactReaction, angle * kDegreesPerRadianOfHit);
}

// Sorts the contacts by the slope of their normals, finds the strongest side impact and turns it
// into a speed change, which decides between a crash, damage or neither. It edits the caller's
// contacts in place.
void OnContacts(Instance& instance, ContactPoint* contacts, uint32_t count) {
  VehicleState* state = FindVehicleState(&instance);
  if (state == nullptr || state->vehicle == nullptr || state->vehicleMode == kVehicleWrecked || count == 0) return;
  PhysicsBody* body = state->vehicle->Body();
  const VehicleImpactRecord* impact = state->data.impact.Get();
  if (body == nullptr || impact == nullptr) return;
  float side = 0.0f;
  // Only the first contact is checked for the vehicle's body; if neither side is that body, the
  // whole batch is ignored.
  if (contacts[0].bodyA == body) side = 1.0f;
  else if (contacts[0].bodyB == body) side = -1.0f;
  else return;
  // A contact counts as a side impact while its normal's z lies strictly within this band. An
  // angle of 60 degrees gives 0.5, so z 0.2 is a side hit and z 0.9 is not.
  const float band = zyn::Cos(impact->sideImpactAngle * kRadiansPerDegree);
  MultibodySystem& physics = GetMultibodyClient();
  int32_t kept = -1;
  float largest = 0.0f;
  for (uint32_t i = 0; i < count; ++i) {
    ContactPoint& contact = contacts[i];
    if (contact.normal.z > -band && contact.normal.z < band) {
      const float impulse = std::fabs(physics.ComputeContactImpulse(contact));
      // The kept < 0 test accepts the first side contact even with an impulse of 0.
      if (kept < 0 || impulse > largest) {
        kept = static_cast<int32_t>(i);
        largest = impulse;
      }
    } else {
      contact.restitution = 0.0f;
      contact.frictionBound = 0.0f;
    }
  }
  // With mass 1000, a largest impulse under 1600 ends here. The mass test also guards the division
  // below.
  if (kept < 0 || kLeastImpulsePerMass * body->mass > largest || !(body->mass > 0.0f)) return;
  const ContactPoint& hit = contacts[kept];
  // Impulse over mass is the velocity change: 50000 on mass 1000 along a unit normal is 50 units,
  // about 12 mph.
  const float change =
      std::sqrt(phys::Scale(hit.normal, kMphPerUnit * side / body->mass * largest).LengthSquared());
  const VehicleFamilyData& data = state->data;
  if (change > data.crashThreshold) {
    Crash(*state, *body, contacts, count);
    return;
  }
  // Pulls the side contacts toward the body's position; a scale of 0.5 halves their distance. The
  // variable hit refers into this array, so the heading below is measured to the moved point.
  for (uint32_t i = 0; i < count; ++i) {
    ContactPoint& contact = contacts[i];
    if (!(contact.normal.z > -band && contact.normal.z < band)) continue;
    contact.position = phys::Add(phys::Scale(phys::Sub(contact.position, body->position), impact->contactPointScale),
                                 body->position);
  }
  if (change > data.crashDamageThreshold) {
    VehicleParts& parts = VehiclePartsSlot().Get();
    const float excess = change - data.crashDamageThreshold;
    Instance* owner = parts.Owner(instance);
    // Damage goes to the owner when there is one, otherwise to the vehicle's instance.
    parts.DamageHealth(owner != nullptr ? *owner : instance, excess * data.crashDamageFactor, kCrashDamageKind);
    const float heading = std::round(HeadingTo(instance, hit.position) / kHeadingStep) * kHeadingStep;
    state->vehicle->SetImpactValues(excess, heading);
    state->vehicle->ImpactReaction(data.impactReaction, heading * kDegreesPerRadianOfHit);
  }
}

void SteerHandlebar(Instance& instance) {
  VehicleState* state = FindVehicleState(&instance);
  if (state == nullptr || state->vehicle == nullptr || state->data.vehicleType != kHandlebarType) return;
  const int16_t handlebar = state->data.handlebarBone;
  const int16_t axisBone = state->data.axisBone;
  if (handlebar == kNoVehicleBone || axisBone == kNoVehicleBone) return;
  VehicleParts& parts = VehiclePartsSlot().Get();
  Vector3 row{};
  // The turn needs the axis bone's rest axis; without one, or with one too short to normalize, the
  // handlebar is left as it is.
  if (!parts.BoneRestZ(instance, axisBone, &row)) return;
  Vector3 axis = phys::Neg(row);
  if (axis.IsNearZero()) return;
  axis.NormalizeOrZero();
  // Built as a rotation about the bone's own axis, then converted, because TurnBone is given Euler
  // angles.
  const Quaternion turn = Quaternion::FromAxisAngle(axis, state->vehicle->SteeringAngle());
  Euler angles{};
  angles.FromQuaternion(turn);
  parts.TurnBone(instance, handlebar, angles);
}

}  // namespace VehicleFamily

}  // namespace zyn
