#pragma once
// The statements of a vehicle's record (object family 29), after "record vehicle" in an object
// source (see ObjectSources.h):
//   vehicle TYPE                 the vehicle type (1: a bike); no animations, no steering bone
//   vehicle-tuning OFFSET VALUE  a float of the tuning record at a word's byte offset
//   wheel GROUP MARKER D0 D1 D2 D3 D4 D5 D6 FLAGS   a wheel (at most four): the group of its
//                                sphere, its marker, then its wheel definition: rest length,
//                                grips along and across, brake and skid values, drive factor,
//                                spring factor and flags (bit 0 steered, bit 1 steering sign)

#include <sstream>
#include <string>

#include "tools/packer/objects/VehicleRecordWriter.h"

namespace packer {

/// Applies one statement of the list above to `contents`; false with `problem` set for an
/// unknown or malformed statement.
bool ReadVehicleLine(const std::string& keyword, std::istringstream& in, VehicleRecordContents* contents,
                     std::string* problem);
/// False with `problem` set when no vehicle line gave the record its type.
bool FinishVehicle(const VehicleRecordContents& contents, std::string* problem);

}  // namespace packer
