/*
 * Manages the entry area as a bump allocator with a free list. Alloc appends at usedBytes, Free
 * only marks and links an entry, and CompactStep slides later entries down until the gaps reach
 * the end and usedBytes shrinks. NextEntry steps by header lengths, so every entry, free ones
 * included, must keep a valid length. Compaction moves entries, so a pointer from an earlier Alloc
 * or find may be stale after the next Alloc, Compact or EvictOne; the optional index is told of
 * such moves.
 */
#include "game/shell/save/SavedState.h"

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/core/time/Clock.h"
#include "game/shell/save/SaveBytes.h"

namespace zyn {
namespace {

constexpr uint32_t kEntryAreaOffset = offsetof(SavedStateRecord, entryArea);
// A free entry keeps its link in its second word, so no entry is shorter than two words.
constexpr uint32_t kMinEntryBytes = 8;
constexpr uint32_t kFreeLinkOffset = 4;

// Only instance records whose flag byte is set may be dropped for room: byte 32 in type 4, byte 20
// in type 5.
bool IsEvictable(const uint8_t* entry) {
  const uint32_t type = GetSaveEntryType(entry);
  return (type == kSaveEntryMovedInstance && entry[32] != 0) ||
         (type == kSaveEntryPlacedInstance && entry[20] != 0);
}

bool IsIndexedInstanceRecord(const uint8_t* entry) {
  const uint32_t type = GetSaveEntryType(entry);
  return type == kSaveEntryMovedInstance || type == kSaveEntryPlacedInstance;
}

}  // namespace

// The header counts words: 0x1004 is type 4 with 16 words, so 64 bytes.
uint32_t GetSaveEntryBytes(const uint8_t* entry) { return (LoadSaveU32(entry, 0) >> 8) * 4; }

void SavedState::Reset() {
  memset(&stored, 0, sizeof(stored));
  stored.slotInfo.Clear();
  stored.marker = kSavedStateMarker;
  captureMark = 0;
}

// The index pointer is not copied, and neither record's index is told of the replaced entries.
void SavedState::CopyFrom(const SavedState& other) {
  if (this == &other) return;
  memcpy(&stored, &other.stored, sizeof(stored));
  captureMark = other.captureMark;
}

uint32_t SavedState::OffsetOf(const uint8_t* entry) const {
  return static_cast<uint32_t>(entry - reinterpret_cast<const uint8_t*>(&stored));
}

uint8_t* SavedState::EntryAt(uint32_t offset) { return reinterpret_cast<uint8_t*>(&stored) + offset; }

// A request for 61 bytes becomes 64. The size limit is itself a multiple of 4, so rounding cannot
// pass it.
uint8_t* SavedState::Alloc(uint32_t type, uint32_t bytes) {
  if (type >= kSaveEntryTypeCount) FatalError("illegal save type %d\n", type);
  if (bytes > kMaxSaveEntryBytes) FatalError("save %d is too big! (type %d)\n", bytes, type);
  bytes = (bytes + 3) & ~3u;
  if (bytes < kMinEntryBytes) bytes = kMinEntryBytes;
  bool compacted = false;
  // The comparison is strict: an entry that would exactly fill the area is refused, so usedBytes
  // stays below the area size. Compaction is tried once, since EvictOne compacts again after each
  // record it frees.
  while (bytes >= FreeRoom()) {
    if (!compacted) {
      Compact(0);
      compacted = true;
    } else if (!EvictOne()) {
      FatalError("ran out of saved memory. needed %d, free %d.\nincrease from %d\n", bytes, FreeRoom(),
                 kSavedStateStoredSize);
    }
  }
  uint8_t* entry = stored.entryArea + stored.usedBytes;
  // Space reclaimed by compaction or a cut still holds old bytes, so it is cleared here.
  memset(entry, 0, bytes);
  StoreSaveU32(entry, 0, MakeSaveEntryHeader(type, bytes));
  stored.usedBytes += bytes;
  return entry;
}

void SavedState::Free(uint8_t* entry) {
  // The id at offset 16 is reported while the header still shows the old type.
  if (mIndex != nullptr && IsIndexedInstanceRecord(entry)) mIndex->OnInstanceRecordFreed(LoadSaveU32(entry, 16));
  const uint32_t offset = OffsetOf(entry);
  StoreSaveU32(entry, 0, MakeSaveEntryHeader(kSaveEntryFree, GetSaveEntryBytes(entry)));
  // Keep the free list in address order.
  uint32_t* link = &stored.firstFree;
  while (*link != 0 && *link < offset) link = reinterpret_cast<uint32_t*>(EntryAt(*link) + kFreeLinkOffset);
  StoreSaveU32(entry, kFreeLinkOffset, *link);
  *link = offset;
}

// Closes the first gap by moving the entries between it and the next one. With 20 free bytes at
// 8600 and 12 at 8660, the data at 8620..8660 moves to 8600..8640, and one free entry of 32 bytes
// starts at 8640, still ending at 8672.
bool SavedState::CompactStep() {
  if (stored.firstFree == 0) return false;
  const uint32_t first = stored.firstFree;
  uint32_t freed = GetSaveEntryBytes(EntryAt(first));
  uint32_t next = LoadSaveU32(EntryAt(first), kFreeLinkOffset);
  while (next != 0 && next == first + freed) {  // merge the free entries right behind it
    freed += GetSaveEntryBytes(EntryAt(next));
    next = LoadSaveU32(EntryAt(next), kFreeLinkOffset);
  }
  const uint32_t moveBegin = first + freed;
  const uint32_t moveEnd = next != 0 ? next : kEntryAreaOffset + stored.usedBytes;
  memmove(EntryAt(first), EntryAt(moveBegin), moveEnd - moveBegin);
  if (next != 0) {
    // The next free entry slides down by the freed length and takes it over.
    const uint32_t nextBytes = GetSaveEntryBytes(EntryAt(next));
    const uint32_t nextLink = LoadSaveU32(EntryAt(next), kFreeLinkOffset);
    const uint32_t moved = next - freed;
    StoreSaveU32(EntryAt(moved), 0, MakeSaveEntryHeader(kSaveEntryFree, nextBytes + freed));
    StoreSaveU32(EntryAt(moved), kFreeLinkOffset, nextLink);
    stored.firstFree = moved;
  } else {
    // No gap follows, so the freed bytes join the unused end of the area.
    stored.usedBytes -= freed;
    stored.firstFree = 0;
  }
  // The range is given in offsets from before the move; the new offset is the old one minus freed.
  if (mIndex != nullptr && moveEnd > moveBegin) mIndex->OnEntriesMoved(moveBegin, moveEnd, freed);
  return true;
}

// The clock is read after a step, so even a tiny budget makes progress. Stopping early is fine
// because each step leaves a valid free list.
void SavedState::Compact(uint64_t budgetMicroseconds) {
  const uint64_t start = GetTimeMicroseconds();
  while (CompactStep()) {
    if (budgetMicroseconds != 0 && GetTimeMicroseconds() - start > budgetMicroseconds) return;
  }
}

bool SavedState::EvictOne() {
  for (uint8_t* entry = NextEntry(nullptr); entry != nullptr; entry = NextEntry(entry)) {
    if (IsEvictable(entry)) {
      Free(entry);
      Compact(0);
      return true;
    }
  }
  return false;
}

// Discards everything appended since the mark, which must lie on an entry boundary because the
// walk reads a header there.
void SavedState::CutToCaptureMark() {
  if (captureMark >= stored.usedBytes) return;
  const uint32_t cut = kEntryAreaOffset + captureMark;
  if (mIndex != nullptr) {
    for (uint8_t* entry = EntryAt(cut); entry != nullptr; entry = NextEntry(entry)) {
      if (IsIndexedInstanceRecord(entry)) mIndex->OnInstanceRecordFreed(LoadSaveU32(entry, 16));
    }
  }
  // The list is in address order, so ending it at the first link at or past the cut drops exactly
  // the discarded free entries.
  uint32_t* link = &stored.firstFree;
  while (*link != 0 && *link < cut) link = reinterpret_cast<uint32_t*>(EntryAt(*link) + kFreeLinkOffset);
  *link = 0;
  // Lowered last, because NextEntry uses usedBytes as the end of the walk above.
  stored.usedBytes = captureMark;
}

uint8_t* SavedState::NextEntry(uint8_t* entry) {
  uint8_t* const end = stored.entryArea + stored.usedBytes;
  uint8_t* next = entry == nullptr ? stored.entryArea : entry + GetSaveEntryBytes(entry);
  // A zero length would loop for ever; records in memory never hold one, but say stop.
  if (next >= end || (entry != nullptr && next == entry)) return nullptr;
  return next;
}

uint8_t* SavedState::FindEntryOfType(uint32_t type) {
  for (uint8_t* entry = NextEntry(nullptr); entry != nullptr; entry = NextEntry(entry)) {
    if (GetSaveEntryType(entry) == type) return entry;
  }
  return nullptr;
}

uint8_t* SavedState::FindEntryByKey(uint32_t type, uint32_t keyOffset, uint32_t key) {
  for (uint8_t* entry = NextEntry(nullptr); entry != nullptr; entry = NextEntry(entry)) {
    // The length test keeps the key read inside entries too short to hold it.
    if (GetSaveEntryType(entry) == type && GetSaveEntryBytes(entry) >= keyOffset + 4 &&
        LoadSaveU32(entry, keyOffset) == key) {
      return entry;
    }
  }
  return nullptr;
}

bool SavedState::IsInstanceRemoved(uint32_t id) const {
  // Id 13 is bit 5 of byte 1. Ids past the limit read as not removed.
  return id < kRemovedInstanceIdLimit && (stored.removedInstanceBits[id / 8] >> (id % 8) & 1) != 0;
}

void SavedState::SetInstanceRemovedBit(uint32_t id, bool on) {
  if (id >= kRemovedInstanceIdLimit) {
    Log("Saved state: instance id %u is beyond the removed-instance bits; not kept", id);
    return;
  }
  const uint8_t bit = static_cast<uint8_t>(1u << (id % 8));
  if (on) {
    stored.removedInstanceBits[id / 8] |= bit;
  } else {
    stored.removedInstanceBits[id / 8] &= static_cast<uint8_t>(~bit);
  }
}

void SavedState::ClearRemovedBits() { memset(stored.removedInstanceBits, 0, sizeof(stored.removedInstanceBits)); }

}  // namespace zyn
