#pragma once
// The set-up of a drivable object (family 29): its chassis body from its collision, shapes of
// the vehicle category, a bike (vehicle type 1) or a plain vehicle on it with the record's
// tuning, up (0, 0, 1) and forward (0, -1, 0), and a wheel per wheel entry placed by its
// sphere (found by its group byte) and the marker that gives its height. The family makes
// its vehicles through GameVehicleParts, which the object-family registration installs; the
// set-up switches on a bike's steering controller.
//
//   zyn::GameVehicle* bike = zyn::SetUpVehicle(instance, record);   // null: refused, logged
//   zyn::InstallGameVehicleParts();

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "game/components/vehicles/VehicleDriveData.h"

namespace zyn {

class GameVehicle;
class Instance;
struct CollisionSet;

/// Where a wheel sits: body-local position, its length A (marker height above the sphere)
/// and its radius.
struct WheelPlace {
  Vector3 position;
  float lengthA;
  float radius;
};

/// The place of the wheel entry's sphere and marker in the set, the body centred at
/// `centreOfMass`; false when either is missing.
bool FindWheelPlace(const CollisionSet& set, const VehicleWheelEntry& entry, const Vector3& centreOfMass,
                    WheelPlace* out);
/// Builds the vehicle of the instance's record (the bytes of its family record); null (logged)
/// when the record is refused or no chassis body can be made. A wheel whose place is missing
/// is logged and left out.
GameVehicle* SetUpVehicle(Instance& instance, std::span<const std::byte> record);
/// Makes the vehicle family's vehicles with SetUpVehicle.
void InstallGameVehicleParts();

}  // namespace zyn
