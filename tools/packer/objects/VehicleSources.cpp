/*
 * Parses the statements of a vehicle record, one per call, into a VehicleRecordContents that
 * AppendVehicleRecord can lay out. ReadVehicleLine picks a handler by keyword, and each handler
 * checks its operands' ranges and rejects trailing text. FinishVehicle belongs after the last
 * statement, as it checks that a vehicle type was given.
 */
#include "tools/packer/objects/VehicleSources.h"

#include <cstring>

#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace vehicle_sources {

constexpr long long kMostType = 0xFFFF;
constexpr long long kMostMarker = 0xFFFF;
constexpr long long kMostWheelFlags = 3;

bool VehicleLine(std::istringstream& in, VehicleRecordContents* contents, std::string* problem) {
  zyn::VehicleFamilyData& fields = contents->fields;
  // The type starts at 1 because FinishVehicle takes 0 to mean that no vehicle line was read.
  if (!Read(in, &fields.vehicleType, 1, kMostType) || !AtEnd(in)) return Fail(problem, "expected vehicle TYPE (1 or more)");
  // Marks every animation as absent, then both bones. Tuning and wheels are untouched, so this
  // statement may come before or after theirs.
  for (uint8_t* animation : {&fields.enterAnimation, &fields.leaveAnimation, &fields.parkAnimation, &fields.rideAnimation,
                             &fields.seventhAnimation, &fields.donutAnimation, &fields.takeoffAnimation,
                             &fields.slideAnimation})
    *animation = zyn::kNoVehicleAnimation;
  fields.handlebarBone = zyn::kNoVehicleBone;
  fields.axisBone = zyn::kNoVehicleBone;
  return true;
}

bool TuningLine(std::istringstream& in, VehicleRecordContents* contents, std::string* problem) {
  uint32_t offset = 0;
  float value = 0.0f;
  // The upper bound keeps the whole float inside the record: with 528 bytes the last accepted
  // offset is 524. An offset such as 6 fails the alignment test.
  if (!Read(in, &offset, 0, sizeof(zyn::VehicleTuning) - sizeof(float)) || offset % sizeof(float) != 0 ||
      !ReadFloat(in, &value) || !AtEnd(in))
    return Fail(problem, "expected vehicle-tuning OFFSET VALUE (a word's offset below 528)");
  // Writes by byte offset, so a later statement for the same offset replaces the earlier value.
  std::memcpy(reinterpret_cast<uint8_t*>(&contents->tuning) + offset, &value, sizeof value);
  return true;
}

bool WheelLine(std::istringstream& in, VehicleRecordContents* contents, std::string* problem) {
  if (contents->wheels.size() >= zyn::VehicleDriveData::kMaxWheels) return Fail(problem, "more than four wheels");
  // The wheel is built in a local and added only once the whole line has parsed, so a malformed
  // line leaves the list unchanged.
  VehicleWheelContents wheel;
  zyn::WheelDefinition& d = wheel.definition;
  if (!Read(in, &wheel.primitiveId, 0, 0xFF) || !Read(in, &wheel.markerId, 0, kMostMarker))
    return Fail(problem, "expected wheel GROUP MARKER D0 D1 D2 D3 D4 D5 D6 FLAGS");
  // The order of these pointers defines which member each of D0 to D6 fills; reordering them would
  // change the meaning of existing sources.
  for (float* value : {&d.suspensionLength, &d.longitudinalGrip, &d.lateralGrip, &d.brakeValue, &d.skidValue,
                       &d.driveFactor, &d.suspensionFrequency})
    if (!ReadFloat(in, value)) return Fail(problem, "expected wheel GROUP MARKER D0 D1 D2 D3 D4 D5 D6 FLAGS");
  if (!Read(in, &d.flags, 0, kMostWheelFlags) || !AtEnd(in))
    return Fail(problem, "expected wheel GROUP MARKER D0 D1 D2 D3 D4 D5 D6 FLAGS (flags 0 to 3)");
  contents->wheels.push_back(wheel);
  return true;
}

}  // namespace vehicle_sources

// Expects the stream to stand just past the keyword, since the handlers read operands straight
// away.
bool ReadVehicleLine(const std::string& keyword, std::istringstream& in, VehicleRecordContents* contents,
                     std::string* problem) {
  if (keyword == "vehicle") return vehicle_sources::VehicleLine(in, contents, problem);
  if (keyword == "vehicle-tuning") return vehicle_sources::TuningLine(in, contents, problem);
  if (keyword == "wheel") return vehicle_sources::WheelLine(in, contents, problem);
  return Fail(problem, "unknown statement " + keyword);
}

bool FinishVehicle(const VehicleRecordContents& contents, std::string* problem) {
  return contents.fields.vehicleType == 0 ? Fail(problem, "a vehicle record without its vehicle line") : true;
}

}  // namespace packer
