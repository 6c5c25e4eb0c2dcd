// Where hits come from: the two hit angles of a damage record and the direction of the last
// damage a component received.

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"

namespace zyn {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kDegreesPerRadian = 57.29578f;
/// The last damage's direction is scaled by the impulse over the divisor, times this.
constexpr float kDirectionScale = 4.0f;

// a wrapped into (-pi, pi] and turned into degrees, keeping its fraction.
float WrappedDegrees(float a) {
  float w = a - kTwoPi * std::floor(a / kTwoPi);
  if (w > kPi) w -= kTwoPi;
  return w * kDegreesPerRadian;
}

}  // namespace

void ComputeHitAngles(const Instance* owner, DamageInfo& damage) {
  Vector3 forward;
  if (owner != nullptr && DamageServicesSlot().Get().ForwardAxis(*owner, forward)) {
    damage.hitAngles[0] = WrappedDegrees(HeadingDifference(forward, damage.direction));
  }
  Vector3 shot = QuaternionRotate(damage.orientation, Vector3{0.0f, -1.0f, 0.0f, 0.0f});
  shot.z = 0.0f;
  Vector3 toHit = damage.hitPosition;
  toHit.SubAssign(damage.secondPosition);
  damage.hitAngles[1] = WrappedDegrees(HeadingDifference(shot, toHit));
}

Vector3 HealthComponent::LastDamageDirection(float divisor) const {
  Vector3 v = lastDamage.direction;
  const Instance* source = GetInstance(lastDamage.source);
  if (!v.IsNormalizable() && source != nullptr && owner != nullptr) {
    v = source->position;
    v.SubAssign(owner->position);
  }
  if (v.IsNormalizable()) {
    v.Normalize();
  } else if (owner != nullptr) {
    Vector3 axis;
    v = DamageServicesSlot().Get().ForwardAxis(*owner, axis)
            ? QuaternionRotate(owner->GetRotationQuaternion(), axis)
            : Vector3{};
  }
  const float scale = lastDamage.impulse / divisor * kDirectionScale;
  return MulVectorScalar(v, scale);
}

}  // namespace zyn
