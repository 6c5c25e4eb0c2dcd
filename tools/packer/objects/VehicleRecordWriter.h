#pragma once
// Lays out the loaded records of vehicles and sensed objects: a vehicle's tagged record
// (family 29: its family data, then its drive data with the tuning record and one wheel
// definition per wheel entry) and an object's sensing record with its name and points, every
// pointer word noted for relocation.
//
//   packer::VehicleRecordContents bike;
//   bike.fields.vehicleType = 1;
//   bike.wheels.push_back({.primitiveId = 1, .markerId = 10, .definition = front});
//   uint32_t record = packer::AppendVehicleRecord(out, bike);

#include <cstdint>
#include <string>
#include <vector>

#include "game/components/sensible/SensibleData.h"
#include "game/components/vehicles/VehicleDriveData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct VehicleWheelContents {
  uint8_t primitiveId = 0;
  uint16_t markerId = 0;
  zyn::WheelDefinition definition = {};
};

struct VehicleRecordContents {
  zyn::VehicleFamilyData fields = {};  ///< head and pointer words are the writer's (no impact record, no surfaces)
  zyn::VehicleTuning tuning = {};
  std::vector<VehicleWheelContents> wheels;  ///< at most four
};

struct SensibleContents {
  zyn::SensibleData fields = {};  ///< pointer words and the point count are the writer's
  std::string name;               ///< empty: no name
  std::vector<zyn::SensiblePoint> points;
};

/// Appends the vehicle's record and its lists; returns the record's offset.
uint32_t AppendVehicleRecord(ByteLayout& out, const VehicleRecordContents& contents);
/// Appends the sensing record, its name and its points; returns the record's offset.
uint32_t AppendSensibleData(ByteLayout& out, const SensibleContents& contents);

}  // namespace packer
