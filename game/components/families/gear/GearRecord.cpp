/*
 * Copies the gear words of a raw tagged object record into a typed struct and works out an item's
 * starting count from them. ReadGearRecord checks the size once against the whole layout, and the
 * fixed-offset reads after it rely on that check. FindGearRecord feeds it an instance's object
 * bytes and returns the caller's scratch, so its result lives only as long as that scratch.
 */
#include "game/components/families/gear/GearRecord.h"

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

namespace {

// Copies the bytes because an offset into a byte buffer need not be aligned for T. It checks no
// bounds; the caller must have checked the size.
template <typename T>
T ReadAt(std::span<const std::byte> bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

GearAnimEntry ReadEntry(std::span<const std::byte> bytes, size_t offset) {
  return GearAnimEntry{ReadAt<uint16_t>(bytes, offset), ReadAt<uint16_t>(bytes, offset + 2)};
}

// Offsets come from the struct, so its layout must match the record's. With the set at 628, idle
// is read at 628, detached at 644 and use at 648; the unused bytes stay zero.
GearAnimSet ReadAnimSet(std::span<const std::byte> bytes, size_t offset) {
  GearAnimSet set;
  set.idle = ReadEntry(bytes, offset + offsetof(GearAnimSet, idle));
  set.detached = ReadEntry(bytes, offset + offsetof(GearAnimSet, detached));
  set.use = ReadEntry(bytes, offset + offsetof(GearAnimSet, use));
  return set;
}

}  // namespace

bool ReadGearRecord(std::span<const std::byte> record, GearRecord* out, const char** why) {
  using L = GearRecordLayout;
  // This test must come first, since the tag lookup below gets only a pointer and no length.
  if (record.size() < L::kSize) {
    *why = "gear record shorter than its gear words";
    return false;
  }
  if (FamilyOfRecord(record.data()) == 0) {
    *why = "gear record without the family tag";
    return false;
  }
  GearRecord gear;
  gear.requiredItem = ReadAt<uint32_t>(record, L::kRequiredItem);
  gear.kind = ReadAt<uint32_t>(record, L::kKind);
  gear.useFlags = ReadAt<uint16_t>(record, L::kUseFlags);
  gear.countDifficulty2 = ReadAt<int16_t>(record, L::kCountDifficulty2);
  gear.countDifficulty1 = ReadAt<int16_t>(record, L::kCountDifficulty1);
  gear.countDifficulty0 = ReadAt<int16_t>(record, L::kCountDifficulty0);
  gear.fixedCount = ReadAt<int16_t>(record, L::kFixedCount);
  gear.countLimit = ReadAt<int16_t>(record, L::kCountLimit);
  gear.cooldown = ReadAt<uint16_t>(record, L::kCooldown);
  gear.dataWord = ReadAt<uint32_t>(record, L::kDataWord);
  gear.thrownObject = ReadAt<uint32_t>(record, L::kThrownObject);
  // An entry takes 4 bytes, so the three are read at 564, 568 and 572.
  for (uint32_t i = 0; i < GearRecord::kLightStates; ++i)
    gear.lightEntries[i] = ReadEntry(record, L::kLightEntries + i * sizeof(GearAnimEntry));
  for (uint32_t i = 0; i < 2; ++i) {
    gear.throwDistance[i] = ReadAt<float>(record, L::kThrowDistance + i * sizeof(float));
    gear.aimThrowDistance[i] = ReadAt<float>(record, L::kAimThrowDistance + i * sizeof(float));
    gear.throwValues[i] = ReadAt<float>(record, L::kThrowValues + i * sizeof(float));
  }
  gear.throwDelay = ReadAt<float>(record, L::kThrowDelay);
  gear.animSet = ReadAnimSet(record, L::kAnimSet);
  gear.waterAnimSet = ReadAnimSet(record, L::kWaterAnimSet);
  gear.inventoryItemType = ReadAt<int32_t>(record, L::kInventoryItemType);
  gear.itemFlags = ReadAt<uint32_t>(record, L::kItemFlags);
  *out = gear;
  return true;
}

const GearRecord* FindGearRecord(const Instance& instance, GearRecord* scratch) {
  const ObjectData* data = instance.objectData;
  if (data == nullptr || data->familyRecord == nullptr) return nullptr;
  // ReadGearRecord writes its reason without a null check, so a place for it is needed even though
  // the reason is dropped here.
  const char* why = nullptr;
  const std::span<const std::byte> bytes(static_cast<const std::byte*>(data->familyRecord), data->familyRecordSize);
  return ReadGearRecord(bytes, scratch, &why) ? scratch : nullptr;
}

int16_t GetGearCountForDifficulty(const GearRecord& record, int32_t difficulty) {
  // A fixed count skips the limit: 9 stays 9 with a limit of 5, and 0 counts as fixed. With -1,
  // counts 6, 4 and 2 for difficulties 0, 1 and 2 and a limit of 5, the results are 5, 4 and 2.
  if (record.fixedCount >= 0) return record.fixedCount;
  int16_t count = record.countDifficulty1;
  if (difficulty == 0) count = record.countDifficulty0;
  if (difficulty == 2) count = record.countDifficulty2;
  return count < record.countLimit ? count : record.countLimit;
}

}  // namespace zyn
