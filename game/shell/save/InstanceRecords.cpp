/*
 * Decides how an instance is kept in a checkpoint and writes the matching entry into the active
 * record. Classification works on the facts alone and picks a kind; the writer then lays out a
 * fixed head, optional vectors, the extra bytes and the state bytes, with both lengths in the head
 * so a reader can split the tail. The index pass later walks the same record and maps intro ids to
 * placed entries, so the offsets used by the writer and the index must stay in step.
 */
#include "game/shell/save/InstanceRecords.h"

#include <cstring>

#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"

namespace zyn {
namespace {

// Head bytes of the records.
constexpr uint32_t kMovedRecordHead = 60;
constexpr uint32_t kPlacedRecordHead = 32;
constexpr uint32_t kSplineRecordBytes = 20;
constexpr uint32_t kSplineIdAt = 8;  ///< the rider's instance id, by which births find the record
constexpr uint32_t kVectorBytes = 12;
// Intro ids from here on belong to spawned instances, never placed ones.
constexpr uint32_t kFirstSpawnedIntroId = 0x40000000;

// Compares bits, not values: 0.0 and -0.0 count as different, and the smallest drift from the
// placement makes a vector worth storing.
bool SameVector(const float* a, const float* b) { return memcmp(a, b, kVectorBytes) == 0; }

void StoreVector(uint8_t* entry, uint32_t offset, const float* v) { memcpy(entry + offset, v, kVectorBytes); }

void StoreRelative(uint8_t* entry, uint32_t offset, const float* v, const float* origin) {
  const float relative[3] = {v[0] - origin[0], v[1] - origin[1], v[2] - origin[2]};
  StoreVector(entry, offset, relative);
}

// The extra bytes, then the state bytes, from offset on.
void StoreTail(uint8_t* entry, uint32_t offset, const SaveInstanceFacts& facts, uint32_t extraBytes,
               uint32_t stateBytes) {
  // The length tests also keep a null source out of memcpy, since the writer sets a length to 0
  // when its pointer is null.
  if (extraBytes > 0) memcpy(entry + offset, facts.extra, extraBytes);
  if (stateBytes > 0) memcpy(entry + offset + extraBytes, facts.state, stateBytes);
}

uint32_t PlacedOrMoved(const SaveInstanceFacts& facts) {
  // Placed needs all three: still in its placement unit, an intro id below the spawned range, and
  // placement data to compare against. An instance placed in unit 5 that now stands in unit 7 is
  // therefore moved, even with an unchanged position.
  const bool placed = facts.placementUnitId == facts.currentUnitId && facts.introId < kFirstSpawnedIntroId &&
                      facts.hasPlacementData;
  return placed ? kInstancePlaced : kInstanceMoved;
}

}  // namespace

uint32_t ClassifyInstanceForSave(const SaveInstanceFacts& facts) {
  // These vetoes come first, so they win over every save flag tested below.
  if (!facts.hasObjectData || (facts.definitionFlags0 & kObjectDefinitionNeverSaved) != 0 ||
      (facts.componentFlags & kObjectComponentNotSaved) != 0) {
    return kInstanceNotSaved;
  }
  if ((facts.componentFlags & kObjectComponentSavedForSpawner) != 0) return PlacedOrMoved(facts);
  if (facts.uberMagic == kUberObjectMagic && (facts.uberKind == 2 || facts.uberKind == 3)) return PlacedOrMoved(facts);
  // The mask holds two bits and either one is enough. A removed instance isn't rejected here; it
  // falls through and can still be saved by a later test.
  if ((facts.definitionFlags1 & kObjectDefinitionSaveFlags1) != 0 && !facts.removed) return PlacedOrMoved(facts);
  if ((facts.definitionFlags1 & kObjectDefinitionSaved1) != 0 ||
      (facts.definitionFlags0 & kObjectDefinitionSaveAlways) != 0) {
    return PlacedOrMoved(facts);
  }
  // Reached when no flag above asked for a full record, so a rider with a save flag gets a placed
  // or moved record instead of this short one.
  if (facts.hasSpline && !facts.splineFirstStateFlag) return kInstanceSpline;
  return facts.query98 ? PlacedOrMoved(facts) : kInstanceNotSaved;
}

void WriteInstanceRecord(uint32_t kind, const SaveInstanceFacts& facts) {
  if (kind == kInstanceNotSaved || (facts.instanceFlags & kInstanceFlagNotWritten) != 0) return;
  SavedState& record = *GetActiveRecord();
  const uint32_t extraBytes = facts.extra != nullptr ? facts.extraBytes : 0;
  const uint32_t stateBytes = facts.state != nullptr ? facts.stateBytes : 0;
  const uint8_t evictable = (facts.componentFlags & kObjectComponentEvictable) != 0 ? 1 : 0;

  // From here the kind no longer matters: a whole-state instance gets an instance state entry or,
  // when its definition has the saved bit, nothing at all.
  if ((facts.componentFlags & kObjectComponentSaveWhole) != 0) {
    if ((facts.definitionFlags1 & kObjectDefinitionSaved1) != 0) return;
    uint8_t* entry = record.Alloc(kSaveEntryInstanceState, kInstanceStateRecordHead + extraBytes + stateBytes);
    StoreSaveU32(entry, 8, extraBytes);
    StoreSaveU32(entry, 12, stateBytes);
    StoreSaveU32(entry, 16, facts.introId);
    StoreTail(entry, kInstanceStateRecordHead, facts, extraBytes, stateBytes);
    return;
  }
  if (kind == kInstanceMoved) {
    uint8_t* entry = record.Alloc(kSaveEntryMovedInstance, kMovedRecordHead + extraBytes + stateBytes);
    // The unit the instance is in comes first: re-birth finds a unit's records by it.
    StoreSaveU32(entry, 4, facts.currentUnitId & 0xFFFF);
    StoreSaveU32(entry, 8, extraBytes);
    StoreSaveU32(entry, 12, stateBytes);
    StoreSaveU32(entry, 16, facts.introId);
    StoreSaveU32(entry, 20, facts.objectId);
    StoreSaveU32(entry, 24, facts.placementUnitId);
    StoreSaveU32(entry, 28, facts.hierarchyWord);
    entry[32] = evictable;
    // Position is stored relative to the unit origin, so x 110 with an origin of 100 is written as
    // 10; rotation is stored as it is.
    StoreRelative(entry, 36, facts.position, facts.unitOrigin);
    StoreVector(entry, 48, facts.rotation);
    StoreTail(entry, kMovedRecordHead, facts, extraBytes, stateBytes);
  } else if (kind == kInstancePlaced) {
    const bool hasPosition = !SameVector(facts.position, facts.placementPosition);
    const bool hasRotation = !SameVector(facts.rotation, facts.placementRotation);
    // An unmoved instance is skipped only if its definition is save-always and its placement lacks
    // flag 8. Others get a record even without vectors, as their extra or state bytes may matter.
    if (!hasPosition && !hasRotation && (facts.definitionFlags0 & kObjectDefinitionSaveAlways) != 0 &&
        (facts.placementFlags & kPlacementFlag8) == 0) {
      return;
    }
    // Vectors are left out when unchanged, so the tail has no fixed start. With a new position
    // only, 10 extra and 6 state bytes, the entry takes 32 + 12 + 10 + 6 = 60 bytes: position at
    // 32, extra at 44, state at 54.
    const uint32_t vectors = (hasPosition ? kVectorBytes : 0) + (hasRotation ? kVectorBytes : 0);
    uint8_t* entry = record.Alloc(kSaveEntryPlacedInstance, kPlacedRecordHead + vectors + extraBytes + stateBytes);
    StoreSaveU32(entry, 4, facts.currentUnitId & 0xFFFF);
    StoreSaveU32(entry, 8, extraBytes);
    StoreSaveU32(entry, 12, stateBytes);
    StoreSaveU32(entry, 16, facts.introId);
    entry[20] = evictable;
    StoreSaveU32(entry, 24, facts.hierarchyWord);
    entry[28] = hasPosition ? 1 : 0;
    entry[30] = hasRotation ? 1 : 0;
    uint32_t offset = kPlacedRecordHead;
    if (hasPosition) {
      StoreRelative(entry, offset, facts.position, facts.unitOrigin);
      offset += kVectorBytes;
    }
    if (hasRotation) {
      StoreVector(entry, offset, facts.rotation);
      offset += kVectorBytes;
    }
    StoreTail(entry, offset, facts, extraBytes, stateBytes);
  } else if (kind == kInstanceSpline && facts.hasSpline && facts.splineHasCurrentSpline) {
    // One record per rider: a restored rider keeps the record it was born from, so a later
    // save writes over it rather than leaving a stale one that the next birth would find first.
    uint8_t* entry = record.FindEntryByKey(kSaveEntrySplineState, kSplineIdAt, facts.introId);
    if (entry == nullptr) entry = record.Alloc(kSaveEntrySplineState, kSplineRecordBytes);
    StoreSaveU32(entry, kSplineIdAt, facts.introId);
    // Four 16-bit values at 12, 14, 16 and 18 fill the record exactly to its 20 bytes.
    for (uint32_t i = 0; i < 4; ++i) StoreSaveU16(entry, 12 + 2 * i, facts.splinePlayback[i]);
  }
}

void BuildPlacedRecordIndex(HashMap<uint32_t, uint8_t*>& table) {
  SavedState& record = *GetActiveRecord();
  for (uint8_t* entry = record.NextEntry(nullptr); entry != nullptr; entry = record.NextEntry(entry)) {
    // Offset 16 is where the placed writer puts the intro id. The table holds addresses inside the
    // record, so it is good only while the entries stay where they are.
    if (GetSaveEntryType(entry) == kSaveEntryPlacedInstance) table.Insert(LoadSaveU32(entry, 16), entry);
  }
}

}  // namespace zyn
