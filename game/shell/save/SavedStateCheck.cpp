/*
 * Decides whether a stored saved-state record can be walked, by testing its size, then its fixed
 * fields, then each entry of the used area in one forward pass. EntryContentFits judges a single
 * entry by its type, while CheckStoredRecord follows the free list alongside the walk and
 * remembers the game information entry. Later tests rely on the earlier ones, so their order
 * matters, and the first failure decides the result. The record itself is not changed.
 */
#include "game/shell/save/SavedStateCheck.h"

#include <cstddef>

#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SavedState.h"

namespace zyn {
namespace {

// Head bytes of the records whose inner lengths are checked.
constexpr uint64_t kLoadedUnitHead = 16, kLoadedUnitObject = 16;
constexpr uint64_t kInstanceStateHead = 20, kMovedInstanceHead = 60, kPlacedInstanceHead = 32;
constexpr uint64_t kSplineStateBytes = 20;
constexpr uint64_t kUnitListHead = 16, kUnitListRecord = 136;
constexpr uint64_t kUnitCallbacksHead = 16, kUnitCallbacksRecord = 16;
constexpr uint64_t kPlacedVectorBytes = 12;

// True when the entry's inner counts and lengths fit in its length.
bool EntryContentFits(const uint8_t* entry, uint64_t bytes) {
  // Widened to 64 bits so that a huge count cannot wrap: 0x10000000 objects of 16 bytes would come
  // to 0 in 32 bits and seem to fit. Each case tests the head size first, because the words at 8
  // and 12 lie inside the head.
  auto word = [entry](uint32_t offset) { return uint64_t{LoadSaveU32(entry, offset)}; };
  switch (GetSaveEntryType(entry)) {
    case kSaveEntryLoadedUnit:
      return bytes >= kLoadedUnitHead && kLoadedUnitHead + word(12) * kLoadedUnitObject <= bytes;
    case kSaveEntryInstanceState:
      return bytes >= kInstanceStateHead && kInstanceStateHead + word(8) + word(12) <= bytes;
    case kSaveEntryMovedInstance:
      return bytes >= kMovedInstanceHead && kMovedInstanceHead + word(8) + word(12) <= bytes;
    case kSaveEntryPlacedInstance: {
      if (bytes < kPlacedInstanceHead) return false;
      // Each nonzero flag byte adds a 12-byte vector after the head. With both set and lengths of
      // 8 and 20, the entry needs 32 + 24 + 8 + 20 = 84 bytes.
      const uint64_t vectors = (entry[28] != 0 ? kPlacedVectorBytes : 0) + (entry[30] != 0 ? kPlacedVectorBytes : 0);
      return kPlacedInstanceHead + vectors + word(8) + word(12) <= bytes;
    }
    case kSaveEntrySplineState:
      return bytes >= kSplineStateBytes;
    case kSaveEntryGameInfo:
      // An exact match, unlike the minimums above; the version is later read from this entry on
      // the strength of it.
      return bytes == kSaveGameInfoSize;
    case kSaveEntryUnitList:
      return bytes >= kUnitListHead && kUnitListHead + word(12) * kUnitListRecord <= bytes;
    case kSaveEntryUnitCallbacks:
      return bytes >= kUnitCallbacksHead && kUnitCallbacksHead + word(12) * kUnitCallbacksRecord <= bytes;
    case kSaveEntryFree:
    case kSaveEntryScriptVariables0:
    case kSaveEntryScriptVariables1:
    case kSaveEntryScriptVariables2:
    case kSaveEntryUnitActivation:
    case kSaveEntryMissionObjectives:
    case kSaveEntryRegionProgress:
    case kSaveEntryPlayerList:
    case kSaveEntryBaseCamps:
    case kSaveEntryWorldMap:
      return true;  // the owners read their own contents and check them
    default:
      return false;  // types 0, 12 and 20 and above are never written
  }
}

}  // namespace

SavedStateCheck CheckStoredRecord(const uint8_t* bytes, uint32_t size) {
  // Comes before any read, since the fields below are loaded from fixed offsets in the buffer.
  if (size != kSavedStateStoredSize) return SavedStateCheck::WrongLength;
  const uint8_t* record = bytes;
  auto field = [record](size_t offset) { return LoadSaveU32(record, static_cast<uint32_t>(offset)); };
  if (field(offsetof(SavedStateRecord, marker)) != kSavedStateMarker) return SavedStateCheck::NoMarker;
  const uint32_t used = field(offsetof(SavedStateRecord, usedBytes));
  // Bounding the used size here keeps the end of the walk, areaOffset + used, inside the entry
  // area.
  if (used > kSaveEntryAreaSize || used % 4 != 0) return SavedStateCheck::BadUsedBytes;
  if (field(offsetof(SavedStateRecord, listenerCount)) > kMaxSavedListeners ||
      field(offsetof(SavedStateRecord, pendingScriptCount)) > kMaxPendingScriptEntries ||
      field(offsetof(SavedStateRecord, objectiveCount)) > kMaxSavedObjectiveRecords) {
    return SavedStateCheck::BadBlockCount;
  }

  const uint32_t areaOffset = offsetof(SavedStateRecord, entryArea);
  // Offset of the next free entry the walk should meet, counted from the start of the record, not
  // of the area; 0 means no more are due.
  uint32_t expectedFree = field(offsetof(SavedStateRecord, firstFree));
  const uint8_t* gameInfo = nullptr;
  for (uint32_t offset = areaOffset; offset < areaOffset + used;) {
    const uint8_t* entry = record + offset;
    const uint32_t entryBytes = GetSaveEntryBytes(entry);
    // The minimum of 8 covers the link word at offset 4 and keeps the walk moving, as a length of
    // 0 would loop forever. The subtraction cannot wrap because offset is below the end.
    if (entryBytes < 8 || entryBytes > areaOffset + used - offset || !EntryContentFits(entry, entryBytes)) {
      return SavedStateCheck::BadEntry;
    }
    if (GetSaveEntryType(entry) == kSaveEntryFree) {
      // The free list links exactly the free entries, in address order.
      if (offset != expectedFree) return SavedStateCheck::BadFreeList;
      expectedFree = LoadSaveU32(entry, 4);
      // The walk only goes forward, so a link to this entry or an earlier one could never be met.
      if (expectedFree != 0 && expectedFree <= offset) return SavedStateCheck::BadFreeList;
    } else if (GetSaveEntryType(entry) == kSaveEntryGameInfo) {
      // A second game information entry gives the same result as having none.
      if (gameInfo != nullptr) return SavedStateCheck::NoGameInfo;
      gameInfo = entry;
    }
    offset += entryBytes;
  }
  // A link still waiting here points at something the walk did not meet as a free entry.
  if (expectedFree != 0) return SavedStateCheck::BadFreeList;
  if (gameInfo == nullptr) return SavedStateCheck::NoGameInfo;
  if (LoadSaveU16(gameInfo, kGameInfoVersion) != kSaveGameInfoVersion) return SavedStateCheck::WrongVersion;
  return SavedStateCheck::Ok;
}

const char* DescribeSavedStateCheck(SavedStateCheck check) {
  switch (check) {
    case SavedStateCheck::Ok: return "record is whole";
    case SavedStateCheck::WrongLength: return "record has the wrong length";
    case SavedStateCheck::NoMarker: return "record has no end marker";
    case SavedStateCheck::BadUsedBytes: return "record's used size is out of range";
    case SavedStateCheck::BadBlockCount: return "record's block counts are out of range";
    case SavedStateCheck::BadEntry: return "record holds a broken entry";
    case SavedStateCheck::BadFreeList: return "record's free list is broken";
    case SavedStateCheck::NoGameInfo: return "record has no single game information";
    case SavedStateCheck::WrongVersion: return "record is of another version";
  }
  // Reached only by a value outside the enumeration.
  return "record is unreadable";
}

}  // namespace zyn
