#pragma once
// The drive data a vehicle object's record carries after its family data (+180): the tuning
// record, and up to four wheel entries, each naming the collision primitive and the marker
// that place its wheel and the wheel definition it drives with. Read through a checked reader
// that refuses short or broken data and leaves its output untouched.
//
//   zyn::VehicleDriveData drive;
//   const char* why = nullptr;
//   if (!zyn::ReadVehicleDriveData(bytes, &drive, &why)) Log("vehicle: %s", why);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "game/components/vehicles/VehicleData.h"
#include "game/physics/families/vehicles/VehicleRecords.h"

namespace zyn {

/// One wheel of the record (8 bytes).
struct VehicleWheelEntry {
  uint8_t primitiveId;  ///< +0 the id byte of the wheel's kind-1 primitive
  uint8_t unused;
  uint16_t markerId;    ///< +2 the kind-8 marker that gives the wheel's height
  Ptr32<const WheelDefinition> definition;  ///< +4
};
static_assert(sizeof(VehicleWheelEntry) == 8);

/// The drive data (40 bytes), at the end of the family data.
struct VehicleDriveData {
  static constexpr uint32_t kOffset = sizeof(VehicleFamilyData);
  static constexpr uint32_t kMaxWheels = 4;

  Ptr32<const VehicleTuning> tuning;  ///< +180
  uint32_t wheelCount;                ///< +184 at most 4
  VehicleWheelEntry wheels[kMaxWheels];  ///< +188

  std::span<const VehicleWheelEntry> Wheels() const { return {wheels, wheelCount}; }
};
static_assert(sizeof(VehicleDriveData) == 40);
static_assert(offsetof(VehicleDriveData, wheels) == 8);

/// The drive data of the record at the start of `bytes`: false (out untouched) for a record
/// too short to hold it, no tuning record, more than four wheels, a wheel without its
/// definition, a tuning record or wheel definition outside `bytes` or off a word boundary, or a
/// tuning or wheel value
/// that is not finite; *why says which.
bool ReadVehicleDriveData(std::span<const std::byte> bytes, VehicleDriveData* out, const char** why);

}  // namespace zyn
