/*
 * Checks a part object's raw record and copies out its fixed-size definition. The size comes
 * first, then the plain fields, then each list the record points to, and `out` is written only
 * when everything has passed. The lists are not copied: the definition still points into `bytes`,
 * which must outlive it.
 */
#include "game/components/families/partobject/PartObjectData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log/Log.h"
#include "game/components/parts/PartList.h"

namespace zyn {

namespace {

// Always returns false, so a caller can refuse in one statement. The reasons are string literals,
// so the caller may keep the pointer and must not free it.
bool RefusePartObject(const char** why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

/// True when `count` items of `size` bytes at `list` lie inside the bytes read, on a word
/// boundary (the records hold words and floats); none always do.
bool Within(std::span<const std::byte> bytes, const void* list, size_t count, size_t size) {
  // An empty list passes before its pointer is looked at, so it may be null.
  if (count == 0) return true;
  const auto begin = reinterpret_cast<uintptr_t>(bytes.data());
  const auto at = reinterpret_cast<uintptr_t>(list);
  // The test for a list before the start comes ahead of the subtraction, which would otherwise
  // wrap around.
  if (list == nullptr || at % alignof(uint32_t) != 0 || at < begin || at - begin > bytes.size()) return false;
  // Dividing the room left avoids overflow in count times size. With 200 bytes read, a 60-byte
  // action at offset 140 fits (60 / 60 = 1), but at 144 it does not (56 / 60 = 0).
  return count <= (bytes.size() - (at - begin)) / size;
}

/// The lists the part and trigger definitions name, each inside the bytes read.
const char* CheckLists(std::span<const std::byte> bytes, const PartObjectDefinition& data) {
  // Of 40 parts only the first 28 are checked, so users must stop there too. The cast relies on
  // negative counts having been refused already.
  const size_t parts = std::min(static_cast<uint32_t>(data.partCount), PartList::kCapacity);
  // Each list is checked before its entries are read, since those entries hold the next pointers
  // to follow.
  if (!Within(bytes, data.parts.Get(), parts, sizeof(PieceDefinition))) return "the part list lies outside the record";
  for (size_t i = 0; i < parts; ++i) {
    const PieceDefinition& part = data.parts.Get()[i];
    if (!Within(bytes, part.damageStates.Get(), part.damageStateCount, sizeof(PieceDamageState)))
      return "a part's damage states lie outside the record";
    const PieceDamageFilter* filter = part.damageFilter.Get();
    // The filter is optional. When present, its own bytes are checked before its source list is
    // read from it.
    if (filter == nullptr) continue;
    if (!Within(bytes, filter, 1, sizeof(PieceDamageFilter))) return "a part's damage filter lies outside the record";
    if (!Within(bytes, filter->sources.Get(), filter->sourceCount, sizeof(uint32_t)))
      return "a damage filter's sources lie outside the record";
  }
  if (!Within(bytes, data.triggers.Get(), data.triggerCount, sizeof(TriggerDefinition)))
    return "the trigger list lies outside the record";
  for (uint32_t i = 0; i < data.triggerCount; ++i) {
    const uint8_t* action = data.triggers.Get()[i].action.Get();
    // A trigger may have no action; one that is named must fit whole.
    if (action != nullptr && !Within(bytes, action, 1, sizeof(PartTriggerAction)))
      return "a trigger's action lies outside the record";
  }
  return nullptr;
}

}  // namespace

bool ReadPartObjectDefinition(std::span<const std::byte> bytes, PartObjectDefinition* out, const char** why) {
  if (bytes.size() < sizeof(PartObjectDefinition)) return RefusePartObject(why, "the part-object record is short");
  PartObjectDefinition data;
  // Copying into a local keeps `out` untouched on refusal and asks no alignment of `bytes` for
  // this read.
  std::memcpy(&data, bytes.data(), sizeof data);
  if (FamilyOfRecord(&data.head) != kPartObjectFamily) return RefusePartObject(why, "the record is not a part object's");
  if (!std::isfinite(data.distributedValue)) return RefusePartObject(why, "the distributed value is not finite");
  if (data.partCount < 0) return RefusePartObject(why, "a negative part count");
  if (data.partCount > 0 && data.parts == nullptr) return RefusePartObject(why, "parts without their definitions");
  if (data.triggerCount > kMaxPartTriggers) return RefusePartObject(why, "too many trigger definitions");
  if (data.triggerCount != 0 && data.triggers == nullptr) return RefusePartObject(why, "triggers without their list");
  if (const char* outside = CheckLists(bytes, data)) return RefusePartObject(why, outside);
  // Too many parts is logged, not refused, and the count is passed on unclamped.
  if (static_cast<uint32_t>(data.partCount) > PartList::kCapacity) {
    Log("part object: %d parts, the first %u are used", data.partCount, PartList::kCapacity);
  }
  *out = data;
  return true;
}

}  // namespace zyn
