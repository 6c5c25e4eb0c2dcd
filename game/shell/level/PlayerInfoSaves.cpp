#include "game/shell/level/PlayerInfoSaves.h"

#include "engine/core/log/Log.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

namespace {

// The entry is the list's own save block: its first two words are the save code's entry head.
class PlayerInfoOwner final : public SaveEntryOwner {
 public:
  uint32_t GetEntryBytes(uint32_t) override { return GetPlayerInfoList().GetSaveRecordSize(); }
  void WriteEntry(uint32_t, uint8_t* entry, uint32_t bytes) override { GetPlayerInfoList().WriteSaveRecord(entry, bytes); }
  void ApplyEntry(uint32_t, const uint8_t* entry, uint32_t bytes) override {
    if (!GetPlayerInfoList().RestoreTraitSets(entry, bytes)) Log("Save: the player entry of %u bytes is broken", bytes);
  }
};

}  // namespace

SaveEntryOwner& PlayerInfoSaveOwner() {
  static PlayerInfoOwner owner;
  return owner;
}

void InstallPlayerInfoSaves() { RegisterSaveEntryOwner(kSaveEntryPlayerList, &PlayerInfoSaveOwner()); }

}  // namespace zyn
