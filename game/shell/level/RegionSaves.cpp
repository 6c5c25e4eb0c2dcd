#include "game/shell/level/RegionSaves.h"

#include "game/player/regions/RegionManager.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

namespace {

// The entry is the manager's full block: the head's reserved words are the save code's entry head.
class RegionOwner final : public SaveEntryOwner {
 public:
  uint32_t GetEntryBytes(uint32_t) override { return RegionManager::GetInstance().GetFullBlockSize(); }
  void WriteEntry(uint32_t, uint8_t* entry, uint32_t bytes) override {
    RegionManager::GetInstance().WriteFullBlock(entry, bytes);
  }
  void ApplyEntry(uint32_t, const uint8_t* entry, uint32_t bytes) override {
    RegionManager::GetInstance().ReadFullBlock(entry, bytes);
  }
};

}  // namespace

SaveEntryOwner& RegionSaveOwner() {
  static RegionOwner owner;
  return owner;
}

void InstallRegionSaves() { RegisterSaveEntryOwner(kSaveEntryRegionProgress, &RegionSaveOwner()); }

}  // namespace zyn
