#include "game/components/vehicles/VehicleContactRules.h"

#include "engine/collision/CollisionPrimRef.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"

namespace zyn {

namespace vehicle_contact_rules {

bool HasVehicleSurface(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr && record->primitive != nullptr &&
         CollisionPrimRef::GetSurfaceType(*record->primitive) == kVehicleSurfaceType;
}

bool IsVehicleShape(const PhysicsShape* shape) {
  return shape != nullptr && shape->collisionClass == kVehicleShapeCategory;
}

}  // namespace vehicle_contact_rules

bool VehicleContactAllowed(int32_t, PhysicsShape* a, PhysicsShape* b) {
  using namespace vehicle_contact_rules;
  if (IsVehicleShape(a) && HasVehicleSurface(a)) return false;
  return !(IsVehicleShape(b) && HasVehicleSurface(b));
}

bool ContactAllowedUnlessSurface9(int32_t, PhysicsShape* a, PhysicsShape* b) {
  if (vehicle_contact_rules::HasVehicleSurface(b)) return false;
  return !(a != nullptr && a->body != nullptr && (a->body->flags & PhysicsBody::kFixed) != 0);
}

}  // namespace zyn
