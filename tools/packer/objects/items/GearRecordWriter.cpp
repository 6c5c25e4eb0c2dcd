/*
 * Builds gear records as plain byte vectors by copying values to fixed offsets. GearItemRecord
 * makes a zeroed buffer of the full size, writes the family head and then the gear words.
 * GrappleItemRecord starts from that result, lengthens it and writes its launch words on top, so
 * the gear part is coded in one place.
 */
#include "tools/packer/objects/items/GearRecordWriter.h"

#include <cstring>

#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace packer {

namespace gear_writer {

constexpr uint16_t kGearFamilyId = 35;

// Copies as many bytes as T has, so the type of the field passed in sets the width in the record:
// a uint16_t writes 2 bytes. The buffer must already reach offset + sizeof value, as nothing here
// grows it, and T must be trivially copyable.
template <typename T>
void PutGear(std::vector<uint8_t>& bytes, size_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Writes the three members one by one, relative to the set's own start, so the same code serves
// both the normal and the water set.
void PutGearSet(std::vector<uint8_t>& bytes, size_t offset, const zyn::GearAnimSet& set) {
  PutGear(bytes, offset + offsetof(zyn::GearAnimSet, idle), set.idle);
  PutGear(bytes, offset + offsetof(zyn::GearAnimSet, detached), set.detached);
  PutGear(bytes, offset + offsetof(zyn::GearAnimSet, use), set.use);
}

}  // namespace gear_writer

std::vector<uint8_t> GearItemRecord(const zyn::GearRecord& gear) {
  using L = zyn::GearRecordLayout;
  // Sized in full up front because PutGear writes in place; offsets that no call covers keep their
  // zeros.
  std::vector<uint8_t> bytes(L::kSize, 0);
  const zyn::ObjectFamilyTag head = {0, gear_writer::kGearFamilyId, zyn::ObjectFamilyTag::kTag};
  // The head belongs at offset 0 and carries the family id and tag that mark these bytes as a gear
  // record.
  gear_writer::PutGear(bytes, 0, head);
  gear_writer::PutGear(bytes, L::kRequiredItem, gear.requiredItem);
  gear_writer::PutGear(bytes, L::kKind, gear.kind);
  gear_writer::PutGear(bytes, L::kUseFlags, gear.useFlags);
  gear_writer::PutGear(bytes, L::kCountDifficulty2, gear.countDifficulty2);
  gear_writer::PutGear(bytes, L::kCountDifficulty1, gear.countDifficulty1);
  gear_writer::PutGear(bytes, L::kCountDifficulty0, gear.countDifficulty0);
  gear_writer::PutGear(bytes, L::kFixedCount, gear.fixedCount);
  gear_writer::PutGear(bytes, L::kCountLimit, gear.countLimit);
  gear_writer::PutGear(bytes, L::kCooldown, gear.cooldown);
  gear_writer::PutGear(bytes, L::kDataWord, gear.dataWord);
  gear_writer::PutGear(bytes, L::kThrownObject, gear.thrownObject);
  gear_writer::PutGear(bytes, L::kLightEntries, gear.lightEntries);
  gear_writer::PutGear(bytes, L::kThrowDistance, gear.throwDistance);
  gear_writer::PutGear(bytes, L::kAimThrowDistance, gear.aimThrowDistance);
  gear_writer::PutGear(bytes, L::kThrowDelay, gear.throwDelay);
  gear_writer::PutGear(bytes, L::kThrowValues, gear.throwValues);
  gear_writer::PutGearSet(bytes, L::kAnimSet, gear.animSet);
  gear_writer::PutGearSet(bytes, L::kWaterAnimSet, gear.waterAnimSet);
  gear_writer::PutGear(bytes, L::kInventoryItemType, gear.inventoryItemType);
  gear_writer::PutGear(bytes, L::kItemFlags, gear.itemFlags);
  return bytes;
}

// `L` is the grapple layout here, not the gear layout used above, and its offsets also count from
// the start of the record.
std::vector<uint8_t> GrappleItemRecord(const zyn::GearRecord& gear, const zyn::GrappleLaunchWords& launch) {
  using L = zyn::GrappleLaunchLayout;
  std::vector<uint8_t> bytes = GearItemRecord(gear);
  // Bytes added by the resize are zero. The launch words have to be written after GearItemRecord,
  // since they lie over part of the gear data and would be lost in the other order.
  bytes.resize(L::kSize, 0);
  gear_writer::PutGear(bytes, L::kLaunchMarker, launch.launchMarker);
  gear_writer::PutGear(bytes, L::kRopeKind, launch.ropeKind);
  gear_writer::PutGear(bytes, L::kLaunchSpeed, launch.launchSpeed);
  gear_writer::PutGear(bytes, L::kRopeValues, launch.ropeValues);
  return bytes;
}

}  // namespace packer
