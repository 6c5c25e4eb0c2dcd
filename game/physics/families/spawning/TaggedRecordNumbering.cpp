/*
 * Gives ids to records that have none, in the run of equally tagged records at the start of a
 * list. One pass marks the ids in use in a 32-bit mask, and a second fills each negative id with
 * the lowest free one, so existing ids never change.
 */
#include "game/physics/families/spawning/TaggedRecordNumbering.h"

#include <bit>
#include <cstring>

namespace zyn {

namespace {

constexpr size_t kTagOffset = 0;
constexpr size_t kIdOffset = 2;
constexpr size_t kLeastRecordSize = kIdOffset + sizeof(int16_t);

template <typename T>
T ReadListWord(std::span<const std::byte> list, size_t offset) {
  T value;
  std::memcpy(&value, list.data() + offset, sizeof(T));
  return value;
}

}  // namespace

size_t CountTaggedRecords(std::span<const std::byte> list, size_t recordSize, uint16_t tag) {
  // Also keeps a record size of 0 from looping without end.
  if (recordSize < kLeastRecordSize) return 0;
  size_t count = 0;
  while ((count + 1) * recordSize <= list.size() &&
         ReadListWord<uint16_t>(list, count * recordSize + kTagOffset) == tag) {
    ++count;
  }
  return count;
}

void NumberTaggedRecords(std::span<std::byte> list, size_t recordSize, uint16_t tag) {
  const size_t count = CountTaggedRecords(list, recordSize, tag);
  uint32_t used = 0;
  for (size_t i = 0; i < count; ++i) {
    const int16_t id = ReadListWord<int16_t>(list, i * recordSize + kIdOffset);
    if (id >= 0 && id < kNumberedIdCount) used |= 1u << id;
  }
  // Once all 32 bits are taken, the remaining negative ids stay negative.
  for (size_t i = 0; i < count && used != ~0u; ++i) {
    std::byte* idField = list.data() + i * recordSize + kIdOffset;
    if (ReadListWord<int16_t>(list, i * recordSize + kIdOffset) >= 0) continue;
    // The count of trailing ones is the lowest free id: ids 0, 1 and 3 in use give 2.
    const auto id = static_cast<int16_t>(std::countr_one(used));
    used |= 1u << id;
    std::memcpy(idField, &id, sizeof(id));
  }
}

}  // namespace zyn
