#include "game/shell/level/ObjectiveSaves.h"

#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SavedState.h"
#include "game/ui/map/MissionObjectiveManager.h"

namespace zyn {

namespace {

// The entry is the manager's block: the head's first two words are the save code's entry head.
class ObjectiveOwner final : public SaveEntryOwner {
 public:
  uint32_t GetEntryBytes(uint32_t) override { return GetMissionObjectiveManager().GetSaveSize(); }
  void WriteEntry(uint32_t, uint8_t* entry, uint32_t bytes) override {
    GetMissionObjectiveManager().WriteSave(entry, bytes);
  }
  void ApplyEntry(uint32_t, const uint8_t* entry, uint32_t bytes) override {
    GetMissionObjectiveManager().ReadSave(entry, bytes);
  }
};

}  // namespace

SaveEntryOwner& ObjectiveSaveOwner() {
  static ObjectiveOwner owner;
  return owner;
}

void InstallObjectiveSaves() { RegisterSaveEntryOwner(kSaveEntryMissionObjectives, &ObjectiveSaveOwner()); }

}  // namespace zyn
