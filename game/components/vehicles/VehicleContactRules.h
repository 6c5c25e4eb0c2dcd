#pragma once
// Which contacts a vehicle's shapes may make, as pair filters of the physics world's table by
// shape category: a vehicle shape (category 9) over a primitive of surface type 9 makes none,
// and a fixed body makes none with such a surface. They only read the shapes: the physics
// calls them inside its locked step.
//
//   world.SetPairFilter(9, 1, &zyn::VehicleContactAllowed);

#include <cstdint>

namespace zyn {

class PhysicsShape;

/// The category of a vehicle's shapes, and the surface type its wheels pass through.
inline constexpr uint8_t kVehicleShapeCategory = 9;
inline constexpr uint8_t kVehicleSurfaceType = 9;

/// True unless one shape is a vehicle's whose primitive has the vehicle surface type.
bool VehicleContactAllowed(int32_t context, PhysicsShape* a, PhysicsShape* b);
/// False when b's primitive has the vehicle surface type; else true unless a's body is fixed.
bool ContactAllowedUnlessSurface9(int32_t context, PhysicsShape* a, PhysicsShape* b);

}  // namespace zyn
