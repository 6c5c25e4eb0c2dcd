// Save section 11: the unit activation state. The section is read as untrusted: its counts
// are checked against their tables and against the section before anything changes.

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/units/UnitActivationManager.h"

namespace zyn {

namespace {

// The section's layout after the save code's eight-byte head.
constexpr uint32_t kPendingCountOffset = 8;
constexpr uint32_t kPendingCommandsOffset = 12;
constexpr uint32_t kRecordCountOffset = 3084;
constexpr uint32_t kRecordsOffset = 3088;
// With 12-byte commands this is 12 + 256 * 12 = 3084. The command area has a fixed size, so the
// record count stays at one offset however many commands are pending.
static_assert(kPendingCommandsOffset + UnitActivationManager::kMaxCommands * sizeof(PartCommand) ==
              kRecordCountOffset);

// One unit record as stored.
struct StoredUnitPartRecord {
  uint8_t initialised;
  uint8_t padding[3];
  int32_t unitId;
  int32_t partCount;
  PartMask active;
  PartMask loaded;
  PartMask requested;
};
// These asserts pin the byte layout, since records are copied to and from the section whole; a
// moved field would misread existing saves.
static_assert(sizeof(StoredUnitPartRecord) == 60);
static_assert(offsetof(StoredUnitPartRecord, unitId) == 4);
static_assert(offsetof(StoredUnitPartRecord, active) == 12);
static_assert(offsetof(StoredUnitPartRecord, loaded) == 28);
static_assert(offsetof(StoredUnitPartRecord, requested) == 44);

// Copies bytes instead of casting the pointer, so the section needs no particular alignment.
uint32_t ReadWord(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof(word));
  return word;
}

void WriteWord(uint8_t* at, uint32_t word) { std::memcpy(at, &word, sizeof(word)); }

}  // namespace

// Grows with the records only: three records give 3088 + 3 * 60 = 3268 bytes. Adding a record
// between this call and WriteState raises the size needed.
uint32_t UnitActivationManager::GetStateSize() const {
  return kRecordsOffset + static_cast<uint32_t>(sizeof(StoredUnitPartRecord)) * recordCount_;
}

bool UnitActivationManager::WriteState(uint8_t* section, uint32_t size) const {
  if (section == nullptr || size < GetStateSize()) return false;
  // Starts after the eight-byte head, which is left untouched, and zeroes the unused command slots
  // so that no stale bytes reach the save.
  std::memset(section + kPendingCountOffset, 0, GetStateSize() - kPendingCountOffset);
  WriteWord(section + kPendingCountOffset, pendingCount_);
  std::memcpy(section + kPendingCommandsOffset, pendingCommands_, pendingCount_ * sizeof(PartCommand));
  WriteWord(section + kRecordCountOffset, recordCount_);
  for (uint32_t i = 0; i < recordCount_; ++i) {
    // Works on a copy, so saving does not run the queued commands early on the live record.
    UnitPartRecord record = records_[i];
    // The save holds the effect of the commands not run yet.
    for (uint32_t c = 0; c < frameCount_; ++c) {
      // Applied in queue order, so of two opposing commands for a part the later one decides.
      // Frame commands are not stored themselves, unlike the pending ones above.
      if (frameCommands_[c].unitId == static_cast<uint16_t>(record.unitId)) {
        ApplyToRecord(record, frameCommands_[c].part, frameCommands_[c].type);
      }
    }
    StoredUnitPartRecord stored = {};
    stored.initialised = record.initialised;
    stored.unitId = record.unitId;
    stored.partCount = record.partCount;
    stored.active = record.active;
    stored.loaded = record.loaded;
    stored.requested = record.requested;
    std::memcpy(section + kRecordsOffset + i * sizeof(stored), &stored, sizeof(stored));
  }
  return true;
}

bool UnitActivationManager::ReadState(const uint8_t* section, uint32_t size) {
  if (section == nullptr || size < kRecordsOffset) {
    Log("[World] Unit activation state refused: %u bytes, at least %u expected", size, kRecordsOffset);
    return false;
  }
  const uint32_t pendingCount = ReadWord(section + kPendingCountOffset);
  const uint32_t recordCount = ReadWord(section + kRecordCountOffset);
  // Both counts are limited before the size test, so the records asked for come to at most 128 *
  // 60 = 7680 bytes. A section longer than needed is accepted.
  if (pendingCount > kMaxCommands || recordCount > kMaxRecords ||
      size < kRecordsOffset + recordCount * sizeof(StoredUnitPartRecord)) {
    Log("[World] Unit activation state refused: %u commands (at most %u), %u unit records (at most "
        "%u) in %u bytes",
        pendingCount, kMaxCommands, recordCount, kMaxRecords, size);
    return false;
  }

  // Nothing from here on can fail, so the state is replaced completely. Frame commands queued
  // before the restore are dropped.
  frameCount_ = 0;
  pendingCount_ = pendingCount;
  std::memcpy(pendingCommands_, section + kPendingCommandsOffset, pendingCount * sizeof(PartCommand));

  // Keeps the current records of loaded units before the table is overwritten below. Units without
  // a record, or beyond the sixteenth, are passed over.
  for (SavedRecord& saved : savedRecords_) saved = SavedRecord{};
  savedCount_ = 0;
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    const StreamUnit& unit = units[slot];
    if (unit.GetState() != StreamUnit::kLoaded) continue;
    const UnitPartRecord* current = FindUnitRecord(unit.unitId);
    if (current == nullptr || savedCount_ == kMaxSavedRecords) continue;
    savedRecords_[savedCount_++] = SavedRecord{true, *current};
  }

  // Loaded masks describe this session's units, not the saved one's: take them before the
  // records they live in are overwritten.
  PartMask loaded[kMaxRecords];
  // Needs its own pass: a registered unit's loadedParts points into records_, and the saved order
  // may differ. If records_[0] were written first, a unit whose mask lives there and whose saved
  // record comes at index 2 would read another unit's mask.
  for (uint32_t i = 0; i < recordCount; ++i) {
    StoredUnitPartRecord stored;
    std::memcpy(&stored, section + kRecordsOffset + i * sizeof(stored), sizeof(stored));
    const StreamUnit* unit = FindStreamUnit(stored.unitId);
    loaded[i] = PartMask{};
    if (unit != nullptr && unit->loadedParts != nullptr) {
      loaded[i] = *unit->loadedParts;
    } else {
      // For a unit that is away or not registered, only the default part counts as loaded.
      loaded[i].Set(kDefaultPart);
    }
  }
  recordCount_ = recordCount;
  for (uint32_t i = 0; i < recordCount; ++i) {
    StoredUnitPartRecord stored;
    std::memcpy(&stored, section + kRecordsOffset + i * sizeof(stored), sizeof(stored));
    UnitPartRecord& record = records_[i];
    record.initialised = stored.initialised != 0 ? 1 : 0;
    record.unitId = stored.unitId;
    // Forces the stored count into 0 to kHighestPart + 1, so a negative count becomes 0.
    record.partCount = stored.partCount < 0 ? 0
                       : stored.partCount > kHighestPart + 1 ? kHighestPart + 1
                                                             : stored.partCount;
    record.active = stored.active;
    // The stored loaded mask is written by WriteState but never used here; the one gathered above
    // takes its place.
    record.loaded = loaded[i];
    record.requested = stored.requested;
  }
  return true;
}

void UnitActivationManager::ClearSavedRecords() {
  for (SavedRecord& saved : savedRecords_) saved = SavedRecord{};
  savedCount_ = 0;
}

}  // namespace zyn
