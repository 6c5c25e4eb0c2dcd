/*
 * Moves a player's saved state between the live player and a fixed-layout record. Saving fills the
 * level state's own record in place, then has the spawn service record and save the instance.
 * Loading applies the appearance directly and sends the rest as an event to the player's instance;
 * the handler for that data copies the bytes into a local record before reading it back. These
 * paths dereference the player's instance unchecked, so it must exist before any save or load.
 */
#include "game/player/records/PlayerSaveRecord.h"

#include <cstring>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/services/presentation/PlayerAppearanceService.h"
#include "game/player/services/PlayerSpawnService.h"

namespace zyn {

namespace player_save_record {
constexpr EventId kLoadSaveData = MakeEventId("evControlSaveData");

uint32_t StreamUnitOf(const Instance& instance) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  return stream != nullptr ? stream->currentUnitId : 0;
}
}  // namespace player_save_record

using namespace player_save_record;

void WritePlayerSave(const Player& player, PlayerSaveRecord& record) {
  // Clearing comes first because later steps are conditional: without an inventory, object data or
  // player info, the matching area must read as zero and not as leftovers of an earlier save.
  std::memset(&record, 0, sizeof(record));
  if (player.inventory != nullptr) player.inventory->WriteSnapshot(record.inventory);
  // Filled after the snapshot, so whatever WriteSnapshot leaves in these words is replaced.
  uint32_t* words = record.inventory.callerWords;
  words[PlayerSaveRecord::kObjectIdWord] = player.instance->objectData != nullptr ? player.instance->objectData->objectId : 0;
  words[PlayerSaveRecord::kStreamUnitWord] = StreamUnitOf(*player.instance);
  // The adrenaline meter is not kept by the player yet: its word stays 0.
  if (const PlayerInfo* info = GetPlayerInfoList().FindByPlayer(&player)) info->CopyStats(&record.stats);
}

void SavePlayerToLevelState(Player& player) {
  PlayerSpawnService& shell = GetPlayerSpawnService();
  PlayerSaveRecord* record = shell.LevelStateRecord(player);
  if (record == nullptr) return;
  WritePlayerSave(player, *record);
  shell.RecordInstance(*player.instance, StreamUnitOf(*player.instance));
  shell.SaveInstance(*player.instance);
}

void HandlePlayerSaveData(Player& player, const void* data) {
  if (data == nullptr) {
    player.ApplyUnitAward();
  } else {
    const EventManager* events = GetEventManager();
    const int32_t payload = events != nullptr ? events->CurrentPayloadSize() : 0;
    // A size of 0, also used when there is no event manager, is accepted, so such a caller must
    // pass a full record. Otherwise 1756 bytes pass and 1755 are refused.
    if (payload == 0 || payload >= static_cast<int32_t>(sizeof(PlayerSaveRecord))) {
      PlayerSaveRecord record;
      std::memcpy(&record, data, sizeof(record));
      ReadPlayerSave(player, record);
    }
  }
  GetPlayerSpawnService().RecordInstance(*player.instance, StreamUnitOf(*player.instance));
}

void LoadFromSaveRecord(Player& player, const PlayerSaveRecord& record) {
  // The extra byte keeps a name that fills all 32 stored bytes terminated.
  char name[PlayerSaveRecord::kAppearanceNameBytes + 1] = {};
  std::memcpy(name, record.appearanceName, PlayerSaveRecord::kAppearanceNameBytes);  // terminated whatever it holds
  GetPlayerAppearanceService().ApplyAppearance(*player.instance, record.appearanceIndex, name[0] != '\0' ? name : nullptr,
                                               {0, 1, 1});
  Instance::SendMessage(player.instance, kLoadSaveData, &record);
}

void ReadPlayerSave(Player& player, const PlayerSaveRecord& record) {
  if (player.inventory != nullptr) player.inventory->LoadState(record.inventory);
  if (PlayerInfo* info = GetPlayerInfoList().FindByPlayer(&player)) info->RestoreStats(record.stats);
}

}  // namespace zyn
