#pragma once
// The saved-state record: the persistent state of the level being played, in one fixed
// block whose first 0x140000 bytes are exactly what a game save stores.
//
//   zyn::SavedState* record = new zyn::SavedState;   // on the game heap
//   record->Reset();                                  // empty entry area, marker set
//   uint8_t* entry = record->Alloc(kSaveEntryGameInfo, kSaveGameInfoSize);
//   ...                                               // the owner fills the entry
//   record->Free(entry);                              // becomes free space (type 1)
//   record->Compact(5000);                            // closes gaps for at most 5 ms
//
// Entries follow each other with no gaps in the entry area; each starts with a u32
// header: low byte the type, upper 24 bits the length in 4-byte words, header included.
// Free entries (type 1) link through their second word into a free list in address
// order. Every link is a byte offset from the start of the record (never 0 for an
// entry), so the record never holds an address and can be copied and stored as it is.

#include <cstddef>
#include <cstdint>

#include "game/shell/save/SaveSlotInfo.h"

namespace zyn {

/// Entry types of the entry area.
enum : uint32_t {
  kSaveEntryFree = 1,
  kSaveEntryLoadedUnit = 2,         // objects of one loaded world unit
  kSaveEntryInstanceState = 3,      // instance record with component state
  kSaveEntryMovedInstance = 4,      // moved or spawned instance (60-byte head)
  kSaveEntryPlacedInstance = 5,     // placed instance (32-byte head)
  kSaveEntrySplineState = 6,        // spline playback of an instance (20 bytes)
  kSaveEntryGameInfo = 7,           // SaveGameInfo, one
  kSaveEntryScriptVariables0 = 8,   // 8..10: the script system's persistent variables
  kSaveEntryScriptVariables1 = 9,
  kSaveEntryScriptVariables2 = 10,
  kSaveEntryUnitActivation = 11,
  kSaveEntryMissionObjectives = 13,
  kSaveEntryRegionProgress = 14,
  kSaveEntryPlayerList = 15,
  kSaveEntryUnitList = 16,          // loaded and loading units, keyed by streaming focus
  kSaveEntryBaseCamps = 17,
  kSaveEntryWorldMap = 18,
  kSaveEntryUnitCallbacks = 19,     // per loaded unit, keyed by unit id
  kSaveEntryTypeCount = 20,
};

constexpr uint32_t kSavedStateMarker = 0xDEADBEEF;
/// Bytes of a record that a game save stores.
constexpr uint32_t kSavedStateStoredSize = 0x140000;
constexpr uint32_t kSaveEntryAreaSize = 1294000;
constexpr uint32_t kRemovedInstanceBitBytes = 8188;
/// Instance ids whose removal the record can remember: 0 .. kRemovedInstanceIdLimit - 1.
constexpr uint32_t kRemovedInstanceIdLimit = kRemovedInstanceBitBytes * 8;
constexpr uint32_t kMaxSavedListeners = 16;
constexpr uint32_t kMaxPendingScriptEntries = 256;
constexpr uint32_t kPendingScriptEntrySize = 24;
constexpr uint32_t kMaxSavedObjectiveRecords = 32;
/// Longest entry the header's 24-bit word count can describe.
constexpr uint32_t kMaxSaveEntryBytes = 0x3FFFFFC;

/// One listener's accumulated value; the listener is named by its id, never its address.
struct SavedListenerPair {
  uint32_t listenerId;
  int32_t value;
};

/// The stored part of the record (kSavedStateStoredSize bytes, layout fixed).
struct SavedStateRecord {
  SaveSlotInfo slotInfo;
  uint8_t levelDataValid;
  uint8_t reserved0[3];
  uint8_t playerList[260];
  uint32_t playerListCount;
  uint8_t regions[32 * 36];
  uint32_t savedCounter;
  uint32_t counterStatisticIndex;
  uint32_t listenerCount;
  SavedListenerPair listeners[kMaxSavedListeners];
  uint8_t pendingScriptEntries[kMaxPendingScriptEntries * kPendingScriptEntrySize];
  uint32_t pendingScriptCount;
  uint8_t objectives[kMaxSavedObjectiveRecords * 24];
  uint32_t objectiveCount;
  uint32_t usedBytes;
  uint8_t entryArea[kSaveEntryAreaSize];
  uint8_t removedInstanceBits[kRemovedInstanceBitBytes];
  uint32_t firstFree;  // record offset of the first free entry, 0 when none
  uint32_t marker;     // kSavedStateMarker
};

static_assert(sizeof(SavedStateRecord) == kSavedStateStoredSize);
static_assert(offsetof(SavedStateRecord, levelDataValid) == 40);
static_assert(offsetof(SavedStateRecord, playerList) == 44);
static_assert(offsetof(SavedStateRecord, playerListCount) == 304);
static_assert(offsetof(SavedStateRecord, regions) == 308);
static_assert(offsetof(SavedStateRecord, savedCounter) == 1460);
static_assert(offsetof(SavedStateRecord, counterStatisticIndex) == 1464);
static_assert(offsetof(SavedStateRecord, listenerCount) == 1468);
static_assert(offsetof(SavedStateRecord, listeners) == 1472);
static_assert(offsetof(SavedStateRecord, pendingScriptEntries) == 1600);
static_assert(offsetof(SavedStateRecord, pendingScriptCount) == 7744);
static_assert(offsetof(SavedStateRecord, objectives) == 7748);
static_assert(offsetof(SavedStateRecord, objectiveCount) == 8516);
static_assert(offsetof(SavedStateRecord, usedBytes) == 8520);
static_assert(offsetof(SavedStateRecord, entryArea) == 8524);
static_assert(offsetof(SavedStateRecord, removedInstanceBits) == 1302524);
static_assert(offsetof(SavedStateRecord, firstFree) == 1310712);
static_assert(offsetof(SavedStateRecord, marker) == 1310716);

/// Told when instance records are freed or moved, so an index of them stays right.
class InstanceRecordIndex {
 public:
  virtual ~InstanceRecordIndex() = default;
  /// The type 4 or 5 record of the instance is being freed.
  virtual void OnInstanceRecordFreed(uint32_t instanceId) = 0;
  /// Entries at record offsets [begin, end) moved down by delta bytes.
  virtual void OnEntriesMoved(uint32_t begin, uint32_t end, uint32_t delta) = 0;
};

/// The header word of an entry.
inline uint32_t MakeSaveEntryHeader(uint32_t type, uint32_t bytes) { return (bytes / 4) << 8 | type; }
/// The type of an entry (low byte of its header).
inline uint32_t GetSaveEntryType(const uint8_t* entry) { return entry[0]; }
/// Length of the entry in bytes, header included.
uint32_t GetSaveEntryBytes(const uint8_t* entry);

class SavedState {
 public:
  SavedStateRecord stored;
  /// Used bytes of the entry area at the last capture mark; copied, never stored.
  uint32_t captureMark = 0;

  SavedState() = default;
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

  /// Clears everything: empty slot info (date 1601-01-01), no entries, marker set.
  void Reset();
  /// Copies the stored part and the capture mark of another record.
  void CopyFrom(const SavedState& other);

  /// A new entry of the type with room for bytes (rounded up to 4, header included),
  /// at the end of the used area; compacts, then evicts evictable instance records, when
  /// there is no room. Fatal for an illegal type, an oversized entry, or no room at all.
  uint8_t* Alloc(uint32_t type, uint32_t bytes);
  /// Turns the entry into free space and links it into the free list.
  void Free(uint8_t* entry);
  /// One compaction step; false when there was nothing to compact.
  bool CompactStep();
  /// Compacts while free entries remain; a non-zero budget stops after that many
  /// microseconds.
  void Compact(uint64_t budgetMicroseconds);
  /// Frees the first evictable instance record and compacts; false when there is none.
  bool EvictOne();
  /// Cuts the entry area back to the capture mark.
  void CutToCaptureMark();

  /// The first entry of the type, or null.
  uint8_t* FindEntryOfType(uint32_t type);
  /// The first entry of the type whose u32 at keyOffset equals key, or null.
  uint8_t* FindEntryByKey(uint32_t type, uint32_t keyOffset, uint32_t key);
  /// The next entry after entry (null: the first), or null at the end.
  uint8_t* NextEntry(uint8_t* entry);

  /// Bytes still free at the end of the entry area.
  uint32_t FreeRoom() const { return kSaveEntryAreaSize - stored.usedBytes; }
  /// The record offset of an entry of this record, and back.
  uint32_t OffsetOf(const uint8_t* entry) const;
  uint8_t* EntryAt(uint32_t offset);

  bool IsInstanceRemoved(uint32_t id) const;
  /// Sets or clears the removed bit; ids beyond the bit set are logged and ignored.
  void SetInstanceRemovedBit(uint32_t id, bool on);
  void ClearRemovedBits();

  /// The index told about freed and moved instance records (null: none).
  void SetInstanceRecordIndex(InstanceRecordIndex* index) { mIndex = index; }

 private:
  InstanceRecordIndex* mIndex = nullptr;
};

}  // namespace zyn
