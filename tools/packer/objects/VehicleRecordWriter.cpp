/*
 * Appends loaded records to a ByteLayout by first copying the caller's field struct whole, then
 * overwriting the head, count and pointer words that the writer owns. Subsidiary records such as
 * tuning, wheel definitions, names and points are appended afterwards and linked through Point or
 * PutList. Both functions return the offset of the main record.
 */
#include "tools/packer/objects/VehicleRecordWriter.h"

#include <algorithm>
#include <cstddef>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

uint32_t AppendVehicleRecord(ByteLayout& out, const VehicleRecordContents& contents) {
  using zyn::VehicleDriveData;
  using zyn::VehicleFamilyData;
  // Family data and drive data are appended as one block, because the drive data is found at a
  // fixed offset from the record.
  const uint32_t record = out.Append(sizeof(VehicleFamilyData) + sizeof(VehicleDriveData));
  PutFields(out, record, contents.fields);
  const zyn::ObjectFamilyTag head = {0, static_cast<uint16_t>(zyn::kVehicleFamily), zyn::ObjectFamilyTag::kTag};
  // Must follow PutFields, which would otherwise overwrite the tag with whatever head the caller's
  // fields hold.
  out.Put<zyn::ObjectFamilyTag>(record, head);
  out.Put<uint32_t>(record + offsetof(VehicleFamilyData, impact), 0);
  out.Put<uint32_t>(record + offsetof(VehicleFamilyData, surfaceCount), 0);
  out.Put<uint32_t>(record + offsetof(VehicleFamilyData, surfaces), 0);

  const uint32_t drive = record + VehicleDriveData::kOffset;
  const uint32_t tuning = out.Append(sizeof(zyn::VehicleTuning));
  PutFields(out, tuning, contents.tuning);
  out.Point(drive + offsetof(VehicleDriveData, tuning), tuning);
  // Wheels beyond kMaxWheels are left out, and the stored count uses the capped number so that it
  // matches the entries written.
  const size_t wheels = std::min<size_t>(contents.wheels.size(), VehicleDriveData::kMaxWheels);
  PutCount(out, drive + offsetof(VehicleDriveData, wheelCount), wheels);
  for (size_t i = 0; i < wheels; ++i) {
    const VehicleWheelContents& wheel = contents.wheels[i];
    const auto entry = static_cast<uint32_t>(drive + offsetof(VehicleDriveData, wheels) + i * sizeof(zyn::VehicleWheelEntry));
    out.Put<uint8_t>(entry + offsetof(zyn::VehicleWheelEntry, primitiveId), wheel.primitiveId);
    out.Put<uint16_t>(entry + offsetof(zyn::VehicleWheelEntry, markerId), wheel.markerId);
    // The wheel entry sits inside the drive data and holds only a pointer; each wheel gets its own
    // definition record, even when two are equal.
    const uint32_t definition = out.Append(sizeof(zyn::WheelDefinition));
    PutFields(out, definition, wheel.definition);
    out.Point(entry + offsetof(zyn::VehicleWheelEntry, definition), definition);
  }
  return record;
}

uint32_t AppendSensibleData(ByteLayout& out, const SensibleContents& contents) {
  using zyn::SensibleData;
  const uint32_t record = out.Append(sizeof(SensibleData));
  PutFields(out, record, contents.fields);
  if (contents.name.empty()) {
    // Clears any value the copied fields brought along in the name word.
    out.Put<uint32_t>(record + offsetof(SensibleData, name), 0);
  } else {
    out.Point(record + offsetof(SensibleData, name), out.AppendText(contents.name));
  }
  out.Put<uint16_t>(record + offsetof(SensibleData, pointCount), static_cast<uint16_t>(contents.points.size()));
  PutList(out, record + offsetof(SensibleData, points), contents.points);
  return record;
}

}  // namespace packer
