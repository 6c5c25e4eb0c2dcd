/*
 * Gives scripts direct access to the physics body of an instance: sleeping, pushes, mass,
 * material, damping, placement, velocities and changes of frame. Each native looks the body up
 * afresh from the packed instance word in the script's value, so no body pointer is kept between
 * calls. Without a body, setters do nothing and getters answer zero or false. Most natives are
 * templates over a field or method of the body or shape, and the table at the end binds each
 * number to one of them.
 */
#include "game/shell/scripts/objects/RigidbodyNatives.h"

#include <cstring>
#include <iterator>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/script/natives/instances/PackedInstanceWord.h"
#include "game/components/parts/BodyMass.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"

using zyn::BuiltNative;
using zyn::PhysicsBody;
using zyn::PhysicsShape;
using zyn::Vector3;

// The value's first four bytes are the packed instance word. The result is null when the value is
// null, when the instance has no rigid-body component, or when that component has no body yet, so
// callers must test it every time.
zyn::PhysicsBody* RigidbodyOf(const void* value) {
  if (value == nullptr) return nullptr;
  uint32_t word = 0;
  std::memcpy(&word, value, sizeof word);
  zyn::RigidbodyComponent* rigid = zyn::FindRigidbodyComponent(zyn::ResolveInstanceWord(word));
  return rigid != nullptr ? rigid->body : nullptr;
}

namespace rigidbody_natives {
namespace {

/// The sleep word's bit that natives 3 and 4 switch.
constexpr uint32_t kSwitchBit = PhysicsBody::kExcluded;

/// A vector handed by address; false for a missing one.
bool ReadVector(uint32_t n, const uint32_t* a, uint32_t at, Vector3* out) {
  float v[3];
  // On failure the output is left alone, so a caller's zero vector stays zero.
  if (!zyn::ReadFloats(zyn::WordArgument(n, a, at), v, 3)) return false;
  *out = {v[0], v[1], v[2], 0.0f};
  return true;
}

/// A direction argument normalised; false when it is missing or too short to point anywhere.
bool ReadDirection(uint32_t n, const uint32_t* a, uint32_t at, Vector3* out) {
  // The length is tested before normalising, because a near-zero vector has no direction to keep.
  // In that case the output already holds the raw vector, so callers must go by the return value.
  if (!ReadVector(n, a, at, out) || out->IsNearZero()) return false;
  out->NormalizeOrZero();
  return true;
}

void StoreVector(void* result, const Vector3& v) {
  // Three floats go out and the fourth component is dropped, so script vectors are not written
  // past their third word.
  const float words[3] = {v.x, v.y, v.z};
  zyn::StoreFloatsResult(result, words, 3);
}

Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

// 0, 1, 2: wake, sleep, asleep.
void Wake(void* self, uint32_t, const uint32_t*, void*) {
  if (PhysicsBody* body = RigidbodyOf(self)) body->Wake();
}
void Sleep(void* self, uint32_t, const uint32_t*, void*) {
  if (PhysicsBody* body = RigidbodyOf(self)) body->Sleep();
}
void IsAsleep(void* self, uint32_t, const uint32_t*, void* result) {
  const PhysicsBody* body = RigidbodyOf(self);
  zyn::StoreBoolResult(result, body != nullptr && body->IsAsleep());
}

// 3, 4: the switch bit, true while clear.
void SetSwitch(void* self, uint32_t n, const uint32_t* a, void*) {
  PhysicsBody* body = RigidbodyOf(self);
  if (body == nullptr) return;
  // The bit means "excluded", so true clears it and false sets it; native 4 turns it round again
  // when reading.
  if (zyn::BoolArgument(n, a, 0)) body->flags &= ~kSwitchBit;
  else body->flags |= kSwitchBit;
}
void IsSwitchOn(void* self, uint32_t, const uint32_t*, void* result) {
  const PhysicsBody* body = RigidbodyOf(self);
  zyn::StoreBoolResult(result, body != nullptr && (body->flags & kSwitchBit) == 0);
}

// 5: whether there is a body.
void HasBody(void* self, uint32_t, const uint32_t*, void* result) {
  zyn::StoreBoolResult(result, RigidbodyOf(self) != nullptr);
}

/// The force or impulse of a magnitude along a direction (arguments 0 and `at`).
bool ReadPush(uint32_t n, const uint32_t* a, uint32_t at, Vector3* push) {
  // With magnitude 10 and direction (0, 3, 4), the direction becomes (0, 0.6, 0.8) and the push
  // (0, 6, 8). The length of the direction argument has no effect, and a negative magnitude pushes
  // the other way.
  if (!ReadDirection(n, a, at, push)) return false;
  *push = Scaled(*push, zyn::FloatArgument(n, a, 0));
  return true;
}

// 6, 9: at a point. A missing point reads as the origin; a missing direction pushes nothing.
template <void (PhysicsBody::*Push)(const Vector3&, const Vector3&)>
void PushAtPoint(void* self, uint32_t n, const uint32_t* a, void*) {
  PhysicsBody* body = RigidbodyOf(self);
  Vector3 point = {};
  // The result is ignored on purpose of the default: point keeps its zeros when the argument is
  // missing.
  ReadVector(n, a, 1, &point);
  Vector3 push = {};
  // The arguments are magnitude, point, direction, hence index 2 here; the pushes through the
  // centre have no point and use index 1.
  if (body == nullptr || !ReadPush(n, a, 2, &push)) return;
  // Waking comes after the checks, so a call without a usable direction leaves a sleeping body
  // asleep.
  body->Wake();
  (body->*Push)(push, point);
}

// 7, 8, 10: through the centre.
template <void (PhysicsBody::*Push)(const Vector3&)>
void PushAtCentre(void* self, uint32_t n, const uint32_t* a, void*) {
  PhysicsBody* body = RigidbodyOf(self);
  Vector3 push = {};
  if (body == nullptr || !ReadPush(n, a, 1, &push)) return;
  body->Wake();
  (body->*Push)(push);
}

// 11, 12: a material byte triple of every shape.
template <uint32_t Triple>
void SetMaterialBytes(void* self, uint32_t n, const uint32_t* a, void*) {
  PhysicsBody* body = RigidbodyOf(self);
  if (body == nullptr) return;
  // Only the low byte counts: 300 is 0x12C and is stored as 0x2C, or 44. All bytes of the triple
  // get this same value.
  const auto byte = static_cast<uint8_t>(zyn::WordArgument(n, a, 0) & 0xFF);
  for (PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody)
    std::memset(shape->materialBytes[Triple], byte, sizeof shape->materialBytes[Triple]);
}

// 13, 14: the integer parameter.
void WakeLevel(void* self, uint32_t, const uint32_t*, void* result) {
  const PhysicsBody* body = RigidbodyOf(self);
  zyn::StoreIntResult(result, body != nullptr ? body->wakeLevel : 0);
}
void SetWakeLevel(void* self, uint32_t n, const uint32_t* a, void*) {
  // Stored as given, with no range check and without waking the body.
  if (PhysicsBody* body = RigidbodyOf(self)) body->wakeLevel = zyn::IntArgument(n, a, 0);
}

// 15, 16: the mass; a new one keeps the shape of the inertia.
void Mass(void* self, uint32_t, const uint32_t*, void* result) {
  const PhysicsBody* body = RigidbodyOf(self);
  zyn::StoreFloatResult(result, body != nullptr ? body->mass : 0.0f);
}
void SetMass(void* self, uint32_t n, const uint32_t* a, void*) {
  // The mass goes through SetBodyMass and not straight into the field, because the inertia has to
  // change along with it.
  if (PhysicsBody* body = RigidbodyOf(self)) zyn::SetBodyMass(*body, zyn::FloatArgument(n, a, 0));
}

// 17 to 20: a float of the first shape, set on every shape.
template <float PhysicsShape::*Field>
void ShapeFloat(void* self, uint32_t, const uint32_t*, void* result) {
  const PhysicsBody* body = RigidbodyOf(self);
  // The first shape speaks for the whole body. After the matching setter has run all shapes agree;
  // before that the others may differ. A body without shapes answers 0.
  zyn::StoreFloatResult(result, body != nullptr && body->shapes != nullptr ? body->shapes->*Field : 0.0f);
}
template <float PhysicsShape::*Field>
void SetShapeFloat(void* self, uint32_t n, const uint32_t* a, void*) {
  PhysicsBody* body = RigidbodyOf(self);
  if (body == nullptr) return;
  // Every shape in the list gets the value, so earlier differences between the shapes of a body
  // are lost.
  for (PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody)
    shape->*Field = zyn::FloatArgument(n, a, 0);
}

// 21 to 32: the body's float parameters.
template <float PhysicsBody::*Field>
void BodyFloat(void* self, uint32_t, const uint32_t*, void* result) {
  const PhysicsBody* body = RigidbodyOf(self);
  zyn::StoreFloatResult(result, body != nullptr ? body->*Field : 0.0f);
}
template <float PhysicsBody::*Field>
void SetBodyFloat(void* self, uint32_t n, const uint32_t* a, void*) {
  // A plain store: the number is neither clamped nor checked, and a sleeping body is not woken
  // here.
  if (PhysicsBody* body = RigidbodyOf(self)) body->*Field = zyn::FloatArgument(n, a, 0);
}
// The dampings keep the body's own clamp.
template <void (PhysicsBody::*Set)(float)>
void SetDamping(void* self, uint32_t n, const uint32_t* a, void*) {
  if (PhysicsBody* body = RigidbodyOf(self)) (body->*Set)(zyn::FloatArgument(n, a, 0));
}

// 33, 34: position; only the coordinates of the result are written.
void Position(void* self, uint32_t, const uint32_t*, void* result) {
  const PhysicsBody* body = RigidbodyOf(self);
  StoreVector(result, body != nullptr ? body->position : Vector3{});
}
void SetPosition(void* self, uint32_t n, const uint32_t* a, void*) {
  PhysicsBody* body = RigidbodyOf(self);
  Vector3 at = {};
  // A missing vector leaves the body where it is; the zero default is never used as a position.
  if (body != nullptr && ReadVector(n, a, 0, &at)) body->SetPosition(at);
}

// 35, 36: orientation as the script's rotation (radians, default order).
void Orientation(void* self, uint32_t, const uint32_t*, void* result) {
  const PhysicsBody* body = RigidbodyOf(self);
  // These zero angles are the answer when there is no body.
  zyn::Euler angles{0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault};
  if (body != nullptr) angles.FromQuaternion(body->orientation);
  StoreVector(result, {angles.x, angles.y, angles.z, 0.0f});
}
void SetOrientation(void* self, uint32_t n, const uint32_t* a, void*) {
  PhysicsBody* body = RigidbodyOf(self);
  Vector3 angles = {};
  if (body == nullptr || !ReadVector(n, a, 0, &angles)) return;
  zyn::Quaternion turn;
  // The order matches the one native 35 reports in, so angles read there and passed back describe
  // the same rotation.
  turn.FromEuler({angles.x, angles.y, angles.z, zyn::kEulerOrderDefault});
  body->SetOrientation(turn);
}

// 37 to 40: velocities.
template <Vector3 PhysicsBody::*Field>
void Velocity(void* self, uint32_t, const uint32_t*, void* result) {
  const PhysicsBody* body = RigidbodyOf(self);
  // Reads the field directly, whereas the matching setter goes through the body's own method.
  StoreVector(result, body != nullptr ? body->*Field : Vector3{});
}
template <void (PhysicsBody::*Set)(const Vector3&)>
void SetVelocity(void* self, uint32_t n, const uint32_t* a, void*) {
  PhysicsBody* body = RigidbodyOf(self);
  Vector3 v = {};
  if (body != nullptr && ReadVector(n, a, 0, &v)) (body->*Set)(v);
}

/// Conversions of a vector argument: the zero vector without a body, nothing without the argument.
template <Vector3 (*Conversion)(const PhysicsBody&, const Vector3&)>
void Convert(void* self, uint32_t n, const uint32_t* a, void* result) {
  Vector3 v = {};
  // The argument is checked before the body, so a missing vector leaves the script's result
  // untouched even when there is no body.
  if (!ReadVector(n, a, 0, &v)) return;
  const PhysicsBody* body = RigidbodyOf(self);
  StoreVector(result, body != nullptr ? Conversion(*body, v) : Vector3{});
}

Vector3 WorldToLocal(const PhysicsBody& body, const Vector3& v) {
  Vector3 out = {};
  body.WorldToLocalPoint(&out, v);
  return out;
}
Vector3 LocalToWorld(const PhysicsBody& body, const Vector3& v) {
  Vector3 out = {};
  body.LocalToWorldPoint(&out, v);
  return out;
}
Vector3 DirectionToBody(const PhysicsBody& body, const Vector3& v) {
  zyn::Quaternion inverse;
  // For a unit quaternion the conjugate is the inverse, so this undoes the body's rotation. The
  // position plays no part: if the body is turned so that its x axis points along world y, the
  // world direction (0, 1, 0) becomes (1, 0, 0).
  zyn::QuaternionConjugate(&inverse, body.orientation);
  return zyn::QuaternionRotate(inverse, v);
}
Vector3 DirectionToWorld(const PhysicsBody& body, const Vector3& v) { return zyn::QuaternionRotate(body.orientation, v); }
Vector3 PointVelocity(const PhysicsBody& body, const Vector3& v) {
  Vector3 out = {};
  body.GetPointVelocity(&out, v);
  return out;
}
Vector3 TurningVelocity(const PhysicsBody& body, const Vector3& v) {
  // The argument is an offset in the body's own frame, turned into the world before the cross
  // product. For an unrotated body with angular velocity (0, 0, 2), the offset (1, 0, 0) gives (0,
  // 2, 0). Linear velocity is not included.
  return zyn::Cross(body.angularVelocity, zyn::QuaternionRotate(body.orientation, v));
}

// From 13 to 40 the natives come in pairs, the odd number reading and the following even number
// writing the same property. Scripts call by number, so an entry must keep its number when the
// list changes.
constexpr BuiltNative kRigidbodyNatives[] = {
    {0, &Wake},
    {1, &Sleep},
    {2, &IsAsleep},
    {3, &SetSwitch},
    {4, &IsSwitchOn},
    {5, &HasBody},
    {6, &PushAtPoint<&PhysicsBody::AddForceAtPoint>},
    {7, &PushAtCentre<&PhysicsBody::AddForce>},
    {8, &PushAtCentre<&PhysicsBody::AddTorque>},
    {9, &PushAtPoint<&PhysicsBody::ApplyImpulseAtPoint>},
    {10, &PushAtCentre<&PhysicsBody::ApplyImpulse>},
    {11, &SetMaterialBytes<0>},
    {12, &SetMaterialBytes<1>},
    {13, &WakeLevel},
    {14, &SetWakeLevel},
    {15, &Mass},
    {16, &SetMass},
    {17, &ShapeFloat<&PhysicsShape::friction>},
    {18, &SetShapeFloat<&PhysicsShape::friction>},
    {19, &ShapeFloat<&PhysicsShape::restitution>},
    {20, &SetShapeFloat<&PhysicsShape::restitution>},
    {21, &BodyFloat<&PhysicsBody::sleepLinearSpeed>},
    {22, &SetBodyFloat<&PhysicsBody::sleepLinearSpeed>},
    {23, &BodyFloat<&PhysicsBody::sleepAngularSpeed>},
    {24, &SetBodyFloat<&PhysicsBody::sleepAngularSpeed>},
    {25, &BodyFloat<&PhysicsBody::linearDamping>},
    {26, &SetDamping<&PhysicsBody::SetLinearDamping>},
    {27, &BodyFloat<&PhysicsBody::angularDamping>},
    {28, &SetDamping<&PhysicsBody::SetAngularDamping>},
    {29, &BodyFloat<&PhysicsBody::windFactor>},
    {30, &SetBodyFloat<&PhysicsBody::windFactor>},
    {31, &BodyFloat<&PhysicsBody::gravityScale>},
    {32, &SetBodyFloat<&PhysicsBody::gravityScale>},
    {33, &Position},
    {34, &SetPosition},
    {35, &Orientation},
    {36, &SetOrientation},
    {37, &Velocity<&PhysicsBody::linearVelocity>},
    {38, &SetVelocity<&PhysicsBody::SetLinearVelocity>},
    {39, &Velocity<&PhysicsBody::angularVelocity>},
    {40, &SetVelocity<&PhysicsBody::SetAngularVelocity>},
    {41, &Convert<&WorldToLocal>},
    {42, &Convert<&LocalToWorld>},
    {43, &Convert<&DirectionToBody>},
    {44, &Convert<&DirectionToWorld>},
    {45, &Convert<&PointVelocity>},
    {46, &Convert<&TurningVelocity>},
};
// This catches a missing or extra entry, but not two entries with swapped numbers.
static_assert(std::size(kRigidbodyNatives) == 47);

}  // namespace
}  // namespace rigidbody_natives

// The span refers to a constant array with static lifetime, so callers may hold on to it.
std::span<const BuiltNative> RigidbodyNatives() { return rigidbody_natives::kRigidbodyNatives; }
