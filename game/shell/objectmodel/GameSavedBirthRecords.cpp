#include "game/shell/objectmodel/GameSavedBirthRecords.h"

#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

namespace {

// Where both record kinds keep the unit they were in and their instance's id.
constexpr uint32_t kUnitAt = 4;
constexpr uint32_t kIdAt = 16;

bool IsBirthRecord(const uint8_t* entry) {
  const uint32_t type = GetSaveEntryType(entry);
  return type == kSaveEntryMovedInstance || type == kSaveEntryPlacedInstance;
}

// Before the save system is set up there is no record and so nothing to re-birth.
class SaveSystemBirthRecords final : public SavedBirthRecordStore {
 public:
  const uint8_t* FindRecord(uint32_t uniqueId, uint32_t& bytes) override {
    bytes = 0;
    if (GetActiveRecord() == nullptr) return nullptr;
    const uint8_t* entry = FindInstanceRecord(uniqueId);
    if (entry != nullptr) bytes = GetSaveEntryBytes(entry);
    return entry;
  }
  void VisitUnitRecords(int32_t unitId, Visitor visit, void* context) override {
    SavedState* record = GetActiveRecord();
    if (record == nullptr) return;
    // The visit may re-birth an instance, which frees its record: the next entry is taken first.
    uint8_t* next = nullptr;
    for (uint8_t* entry = record->NextEntry(nullptr); entry != nullptr; entry = next) {
      next = record->NextEntry(entry);
      if (IsBirthRecord(entry) && static_cast<int32_t>(LoadSaveU32(entry, kUnitAt)) == unitId) {
        visit(entry, GetSaveEntryBytes(entry), context);
      }
    }
  }
  void RemoveInstanceRecords(uint32_t uniqueId) override {
    SavedState* record = GetActiveRecord();
    if (record == nullptr) return;
    if (uint8_t* entry = FindInstanceRecord(uniqueId)) record->Free(entry);
  }
};

}  // namespace

SavedBirthRecordStore& GameSavedBirthRecords() {
  static SaveSystemBirthRecords store;
  return store;
}

void InstallGameSavedBirthRecords() { SavedBirthRecordStoreSlot().Install(GameSavedBirthRecords()); }

}  // namespace zyn
