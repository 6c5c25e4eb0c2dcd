// The region manager's two save blocks and the check of a loaded region table.

#include <cstddef>
#include <cstring>

#include "engine/core/log/Log.h"
#include "game/player/regions/RegionManager.h"

namespace zyn {

namespace {
constexpr uint32_t kRegionListAlignment = 4;

// Whether count entries of entrySize bytes at `at` lie inside [begin, begin + size), aligned.
bool RegionSpanInside(uintptr_t at, uint64_t count, uint32_t entrySize, uintptr_t begin, uint32_t size) {
  // An empty list passes whatever its address is, even null, because a reader bounded by the count
  // never touches an entry.
  if (count == 0) return true;
  // Both range tests come before the subtraction, so begin + size - at cannot wrap, and the 64-bit
  // count keeps the product from overflowing. With begin 0x1000, size 100 and at 0x1040, 36 bytes
  // are left: two entries of 16 bytes fit, three (48 bytes) are refused, and an address of 0x1042
  // fails the alignment test.
  return at >= begin && at <= begin + size && count * entrySize <= begin + size - at && at % kRegionListAlignment == 0;
}

template <class T>
bool RegionListInside(const RegionList<T>& list, uintptr_t begin, uint32_t size) {
  return RegionSpanInside(list.entries.Word(), list.count, sizeof(T), begin, size);
}
}  // namespace

// Returns null when the table passes, else a text naming the first check that failed. It reads the
// records without changing them, and has to run before anything follows the list pointers.
const char* ValidateRegionTable(const RegionDataRecord* records, uint32_t count, const void* record, uint32_t size) {
  if (count > kMaxRegions) return "more regions than the manager keeps";
  const uintptr_t begin = reinterpret_cast<uintptr_t>(record);
  // The table itself must be shown to lie inside the record before the loop below reads a region
  // from it.
  if (!RegionSpanInside(reinterpret_cast<uintptr_t>(records), count, sizeof(RegionDataRecord), begin, size))
    return "the region table lies outside the record";
  for (uint32_t i = 0; i < count; ++i) {
    const RegionDataRecord& region = records[i];
    if (!RegionListInside(region.pacing, begin, size)) return "a region's pacing table lies outside the record";
    if (!RegionListInside(region.baseCamps, begin, size)) return "a region's base-camp list lies outside the record";
    if (!RegionListInside(region.objectives, begin, size)) return "a region's objective list lies outside the record";
    if (!RegionListInside(region.thirdList, begin, size)) return "a region's third list lies outside the record";
    if (!RegionListInside(region.stages, begin, size)) return "a region's stage table lies outside the record";
  }
  return nullptr;
}

uint32_t RegionManager::GetFullBlockSize() const {
  return static_cast<uint32_t>(sizeof(RegionSaveHead) + count_ * sizeof(RegionRecord));
}

// A buffer larger than the block is accepted and its tail is left alone; a short one is refused
// before the first byte is written.
bool RegionManager::WriteFullBlock(uint8_t* out, uint32_t size) const {
  if (size < GetFullBlockSize()) return false;
  // The head's reserved words are the save entry's own head: they stay as the caller wrote them.
  std::memcpy(out + offsetof(RegionSaveHead, count), &count_, sizeof count_);
  std::memcpy(out + sizeof(RegionSaveHead), records_, count_ * sizeof(RegionRecord));
  return true;
}

bool RegionManager::ReadFullBlock(const uint8_t* in, uint32_t size) {
  RegionSaveHead head;
  // This test also keeps size - sizeof head below from wrapping around to a huge value.
  if (in == nullptr || size < sizeof head) {
    Log("RegionManager: a region save block of %u bytes has no head\n", size);
    return false;
  }
  std::memcpy(&head, in, sizeof head);
  // The count is held to kMaxRegions first, so the records fit the fixed array; the second test
  // makes sure the block really holds that many. Nothing of the manager has changed up to here.
  if (head.count > kMaxRegions || head.count * sizeof(RegionRecord) > size - sizeof head) {
    Log("RegionManager: a region save block of %u bytes claims %u regions\n", size, head.count);
    return false;
  }
  count_ = head.count;
  std::memcpy(records_, in + sizeof head, count_ * sizeof(RegionRecord));
  // Slots past the new count are reset, so a shorter block leaves nothing behind from a longer
  // earlier table. Their pacing steps are set to -1, not to step 0.
  for (uint32_t i = count_; i < kMaxRegions; ++i) {
    records_[i] = {};
    records_[i].pacingStep = -1;
    records_[i].lastPacingStep = -1;
  }
  // The cache may name an index the block no longer holds.
  cachedKey_ = records_[0].key;
  // Key and index are set as a pair: index 0 goes with the key of record 0, which exists in the
  // array even when the count is 0.
  cachedIndex_ = 0;
  return true;
}

uint32_t RegionManager::GetCompactBlockSize() const {
  // The block has no head: nine words of 4 bytes per region, so three regions take 108 bytes.
  return static_cast<uint32_t>(count_ * sizeof(RegionCompactRecord));
}

bool RegionManager::WriteCompactBlock(uint8_t* out, uint32_t size) const {
  if (size < GetCompactBlockSize()) return false;
  for (uint32_t i = 0; i < count_; ++i) {
    const RegionRecord& record = records_[i];
    const RegionCompactRecord compact = {record.countersAtoE[kRegionCounterA],
                                         record.countersAtoE[kRegionCounterB],
                                         record.countersAtoE[kRegionCounterC],
                                         record.counterG,
                                         record.counterF,
                                         record.pacingRequests,
                                         record.pacingGiven,
                                         record.pacingRemaining,
                                         record.pacingStep};
    std::memcpy(out + i * sizeof compact, &compact, sizeof compact);
  }
  return true;
}

// The block carries neither a count nor keys, so records are matched by position alone: the same
// regions must already be set up in the order they had at writing. Fields outside the nine words,
// such as the key and the last pacing step, keep their present values.
bool RegionManager::ReadCompactBlock(const uint8_t* in, uint32_t size) {
  if (in == nullptr || size < GetCompactBlockSize()) return false;
  for (uint32_t i = 0; i < count_; ++i) {
    RegionCompactRecord compact;
    // The bytes are copied out instead of being read through a cast pointer, so the block may
    // start at any address.
    std::memcpy(&compact, in + i * sizeof compact, sizeof compact);
    RegionRecord& record = records_[i];
    record.countersAtoE[kRegionCounterA] = compact.counterA;
    record.countersAtoE[kRegionCounterB] = compact.counterB;
    record.countersAtoE[kRegionCounterC] = compact.counterC;
    record.counterG = compact.counterG;
    record.counterF = compact.counterF;
    record.pacingRequests = compact.pacingRequests;
    record.pacingGiven = compact.pacingGiven;
    record.pacingRemaining = compact.pacingRemaining;
    record.pacingStep = compact.pacingStep;
  }
  return true;
}

}  // namespace zyn
