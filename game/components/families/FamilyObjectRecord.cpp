/*
 * Copies the flags, animation and despawn time out of an object's raw family record once its
 * presence, size and tag have been checked. A failed check returns the defaults, no flags,
 * animation 255 and despawn time -1, so callers need no separate error path.
 */
#include "game/components/families/FamilyObjectRecord.h"

#include <cstddef>
#include <cstring>

#include "engine/instance/Instance.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"

namespace zyn {

namespace {

// The record must hold the words up to the animation byte, the last one read.
constexpr size_t kBytesRead = offsetof(ThrownObjectFamilyData, flyAnim) + 1;

// Copying the bytes keeps the read valid at any alignment; the caller must have checked that the
// offset lies inside the record.
template <typename T>
T ReadAt(const std::byte* bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof(T));
  return value;
}

}  // namespace

FamilyObjectRecord ReadFamilyObjectRecord(const Instance& instance) {
  FamilyObjectRecord record;
  const ObjectData* data = instance.objectData;
  if (data == nullptr || data->familyRecord == nullptr || data->familyRecordSize < kBytesRead) return record;
  const auto* bytes = static_cast<const std::byte*>(data->familyRecord);
  if (ReadAt<uint16_t>(bytes, offsetof(ObjectFamilyTag, tag)) != ObjectFamilyTag::kTag) return record;
  // The cast keeps the low byte only: a leading word of 0x1248 gives flags 0x48.
  record.flags = static_cast<uint8_t>(ReadAt<uint16_t>(bytes, offsetof(ObjectFamilyTag, leading)));
  record.animation = ReadAt<uint8_t>(bytes, offsetof(ThrownObjectFamilyData, flyAnim));
  record.despawnTime = ReadAt<int16_t>(bytes, offsetof(ThrownObjectFamilyData, lifetimeWord));
  return record;
}

}  // namespace zyn
