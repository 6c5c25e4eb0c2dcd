/*
 * Ties three game singletons to the save system, each through a small stateless owner that
 * forwards the size, write and apply calls. The owners copy nothing themselves: the block's layout
 * and its checks belong to the manager, map or registry behind them. InstallObjectiveSaves has to
 * run before a save or restore that should include these entries.
 */
#include "game/shell/level/ObjectiveSaves.h"

#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SavedState.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "game/ui/map/WorldMap.h"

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

// The unnamed first argument goes unused, as in the other two owners: each one serves a single
// kind of entry.
class WorldMapOwner final : public SaveEntryOwner {
 public:
  uint32_t GetEntryBytes(uint32_t) override { return GetWorldMap().GetSaveSize(); }
  void WriteEntry(uint32_t, uint8_t* entry, uint32_t bytes) override { GetWorldMap().SaveDiscovery(entry, bytes); }
  void ApplyEntry(uint32_t, const uint8_t* entry, uint32_t bytes) override {
    GetWorldMap().LoadDiscovery(entry, bytes);
  }
};

// The entry is the registry's block: its first 8 bytes are the save code's entry head.
class BaseCampOwner final : public SaveEntryOwner {
 public:
  uint32_t GetEntryBytes(uint32_t) override { return GetBaseCampRegistry().GetSavedSize(); }
  void WriteEntry(uint32_t, uint8_t* entry, uint32_t bytes) override { GetBaseCampRegistry().Save(entry, bytes); }
  void ApplyEntry(uint32_t, const uint8_t* entry, uint32_t bytes) override {
    GetBaseCampRegistry().Load(entry, bytes);
  }
};

}  // namespace

SaveEntryOwner& ObjectiveSaveOwner() {
  // Static because the registration keeps working through this address after InstallObjectiveSaves
  // returns; it is built on the first call.
  static ObjectiveOwner owner;
  return owner;
}

SaveEntryOwner& WorldMapSaveOwner() {
  static WorldMapOwner owner;
  return owner;
}

SaveEntryOwner& BaseCampSaveOwner() {
  static BaseCampOwner owner;
  return owner;
}

// Each key must be paired with the owner of the same data, since a block is handed to its owner as
// raw bytes.
void InstallObjectiveSaves() {
  RegisterSaveEntryOwner(kSaveEntryMissionObjectives, &ObjectiveSaveOwner());
  RegisterSaveEntryOwner(kSaveEntryWorldMap, &WorldMapSaveOwner());
  RegisterSaveEntryOwner(kSaveEntryBaseCamps, &BaseCampSaveOwner());
}

}  // namespace zyn
