/*
 * Answers contact questions by reading a shape's category, its user record and its body's flags,
 * and writes nothing back. Two functions judge a pair of shapes; the other two judge one shape met
 * by a wheel's cast, with a word handed over by whoever installed the filter. True lets the
 * contact or the stop happen. All four lean on the small predicates in `vehicle_contact_rules`.
 */
#include "game/components/vehicles/VehicleContactRules.h"

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"

namespace zyn {

namespace vehicle_contact_rules {

bool HasVehicleSurface(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  // A shape without a record or a primitive counts as lacking the surface, so missing data never
  // forbids a contact here.
  return record != nullptr && record->primitive != nullptr &&
         CollisionPrimRef::GetSurfaceType(*record->primitive) == kVehicleSurfaceType;
}

bool IsVehicleShape(const PhysicsShape* shape) {
  return shape != nullptr && shape->collisionClass == kVehicleShapeCategory;
}

/// Fixed and left-out bodies make no contact with a vehicle's surface nor stop a swept wheel.
bool BodyLeftOut(const PhysicsBody* body) {
  return body != nullptr && (body->flags & (PhysicsBody::kFixed | PhysicsBody::kExcluded)) != 0;
}

// Categories of the shapes the wheel ray looks at.
constexpr uint8_t kCharacterCategory = 1;
constexpr uint8_t kProxyCategory = 5;
constexpr uint8_t kNeverUnderWheel[] = {3, 6, 7};

/// A character-category shape holds a wheel only while its primitive is on and its instance
/// is alive, seen by casts and no character.
bool HoldsWheel(const PhysicsShape& shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(&shape);
  // With no record, or further down no owner, nothing can rule the shape out, so it holds the
  // wheel.
  if (record == nullptr) return true;
  if (record->primitive != nullptr && !record->primitive->IsEnabled()) return false;
  const Instance* instance = record->owner;
  if (instance == nullptr) return true;
  if (const CollideComponent* collide = FindCollideComponent(instance)) {
    if ((collide->flags & (CollideComponent::kCollisionOff | CollideComponent::kIgnoredByCast)) != 0) return false;
  }
  return instance->objectData == nullptr || (instance->objectData->flagWord & ObjectData::kPlayerObject) == 0;
}

}  // namespace vehicle_contact_rules

bool VehicleContactAllowed(int32_t, PhysicsShape* a, PhysicsShape* b) {
  using namespace vehicle_contact_rules;
  // Category and surface must meet on the same shape: a category 9 shape over surface 4 may still
  // touch a category 2 shape over surface 9.
  if (IsVehicleShape(a) && HasVehicleSurface(a)) return false;
  return !(IsVehicleShape(b) && HasVehicleSurface(b));
}

bool ContactAllowedUnlessSurface9(int32_t, PhysicsShape* a, PhysicsShape* b) {
  // The arguments are not interchangeable: only b's surface and only a's body are looked at, so
  // swapping them can change the answer.
  if (vehicle_contact_rules::HasVehicleSurface(b)) return false;
  return !(a != nullptr && vehicle_contact_rules::BodyLeftOut(a->body));
}

bool VehicleShapeFilter(const PhysicsShape* shape, uintptr_t vehicleBody) {
  using namespace vehicle_contact_rules;
  if (shape == nullptr) return true;
  // The word is only compared, never followed. Zero means no chassis; without that test every
  // shape that has no body would match it and be refused.
  if (reinterpret_cast<uintptr_t>(shape->body) == vehicleBody && vehicleBody != 0) return false;
  const uint8_t category = shape->collisionClass;
  if (category == kCharacterCategory || category == kProxyCategory) return HoldsWheel(*shape);
  for (const uint8_t never : kNeverUnderWheel) {
    if (category == never) return false;
  }
  // Another vehicle's category 9 shapes get this far, so a wheel can rest on them.
  return true;
}

bool VehicleBodyFilter(const PhysicsShape* shape, uintptr_t) {
  // A shape without a body stops the swept wheel too, since BodyLeftOut is false for null.
  return shape == nullptr || !vehicle_contact_rules::BodyLeftOut(shape->body);
}

}  // namespace zyn
