#pragma once
// Which contacts a vehicle's shapes may make, as pair filters of the physics world's table by
// shape category: a vehicle shape (category 9) over a primitive of surface type 9 makes none,
// and a fixed body makes none with such a surface. They only read the shapes: the physics
// calls them inside its locked step. The wheels' own casts pass two filters of the same kind:
// the ray refuses the vehicle's own shapes, what its wheels pass through and characters; the
// swept wheel refuses fixed and left-out bodies.
//
//   world.SetPairFilter(9, 1, &zyn::VehicleContactAllowed);
//   vehicle.SetContactFilter(&zyn::VehicleShapeFilter, reinterpret_cast<uintptr_t>(chassis));

#include <cstdint>

namespace zyn {

class PhysicsBody;
class PhysicsShape;

/// The category of a vehicle's shapes, and the surface type its wheels pass through.
inline constexpr uint8_t kVehicleShapeCategory = 9;
inline constexpr uint8_t kVehicleSurfaceType = 9;

/// True unless one shape is a vehicle's whose primitive has the vehicle surface type.
bool VehicleContactAllowed(int32_t context, PhysicsShape* a, PhysicsShape* b);
/// False when b's primitive has the vehicle surface type; else true unless a's body is fixed.
bool ContactAllowedUnlessSurface9(int32_t context, PhysicsShape* a, PhysicsShape* b);

/// Whether a wheel ray may stop at the shape; `vehicleBody` is the chassis (as a word). Never
/// the vehicle's own shapes; categories 3, 6 and 7 never; categories 1 and 5 unless their
/// primitive is switched off or their instance is dead, ignored by casts or a character.
bool VehicleShapeFilter(const PhysicsShape* shape, uintptr_t vehicleBody);
/// Whether a swept wheel may stop at the shape: not on a fixed or left-out body.
bool VehicleBodyFilter(const PhysicsShape* shape, uintptr_t);

}  // namespace zyn
