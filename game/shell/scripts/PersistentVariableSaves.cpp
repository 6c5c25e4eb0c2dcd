/*
 * Connects the persistent variable store to the saved game. One stateless owner answers size,
 * write and apply requests for three entry types, turning the type into a store table at each
 * call, while a second object gives snapshots their storage among the pending script entries.
 * InstallPersistentVariableSaves has to run before either is in use.
 */
#include "game/shell/scripts/PersistentVariableSaves.h"

#include <initializer_list>

#include "engine/script/variables/PersistentVariableRef.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

namespace {

class VariableSaveOwner final : public SaveEntryOwner {
 public:
  uint32_t GetEntryBytes(uint32_t type) override {
    return GetPersistentVariableStore().SaveBytes(PersistentTableOfSection(type));
  }
  void WriteEntry(uint32_t type, uint8_t* entry, uint32_t bytes) override {
    GetPersistentVariableStore().Save(PersistentTableOfSection(type), entry, bytes);
  }
  void ApplyEntry(uint32_t type, const uint8_t* entry, uint32_t bytes) override {
    GetPersistentVariableStore().Load(PersistentTableOfSection(type), entry, bytes);
  }
};

class PendingScriptEntries final : public PersistentSnapshotList {
 public:
  // The storage comes from the saved state, so this list keeps no records of its own.
  uint8_t* AllocRecord() override { return AllocPendingScriptEntry(); }
};

}  // namespace

SaveEntryOwner& PersistentVariableSaveOwner() {
  // A function static, so the pointer given to the registry stays good after installation.
  static VariableSaveOwner owner;
  return owner;
}

PersistentSnapshotList& PendingScriptSnapshotList() {
  static PendingScriptEntries pending;
  return pending;
}

void InstallPersistentVariableSaves() {
  for (uint32_t type : {kSaveEntryScriptVariables0, kSaveEntryScriptVariables1, kSaveEntryScriptVariables2})
    RegisterSaveEntryOwner(type, &PersistentVariableSaveOwner());
  PersistentSnapshotListSlot().Install(PendingScriptSnapshotList());
}

void ReplayPersistentSnapshot(const uint8_t* entry) { PersistentVariableRef::ApplySnapshot(entry); }

}  // namespace zyn
