/*
 * Moves a player's state between the live objects and a PlayerSaveRecord. Writing gathers the
 * inventory snapshot, object id, stream unit and stats; reading restores only the inventory and
 * stats and does not apply the two id words.
 */
#include "game/player/PlayerSaveRecord.h"

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfoList.h"

namespace zyn {

namespace {
uint32_t StreamUnitOf(const Instance& instance) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  return stream != nullptr ? stream->currentUnitId : 0;
}
}  // namespace

void WritePlayerSave(const Player& player, PlayerSaveRecord& record) {
  // Parts skipped below, for want of an inventory or a player info entry, stay zero instead of
  // keeping old bytes.
  std::memset(&record, 0, sizeof(record));
  if (player.inventory != nullptr) player.inventory->WriteSnapshot(record.inventory);
  uint32_t* words = record.inventory.callerWords;
  // The player's instance must not be null here: only its objectData is checked.
  words[PlayerSaveRecord::kObjectIdWord] = player.instance->objectData != nullptr ? player.instance->objectData->objectId : 0;
  words[PlayerSaveRecord::kStreamUnitWord] = StreamUnitOf(*player.instance);
  // The adrenaline meter is not kept by the player yet: its word stays 0.
  if (const PlayerInfo* info = GetPlayerInfoList().FindByPlayer(&player)) info->CopyStats(&record.stats);
}

void ReadPlayerSave(Player& player, const PlayerSaveRecord& record) {
  if (player.inventory != nullptr) player.inventory->LoadState(record.inventory);
  if (PlayerInfo* info = GetPlayerInfoList().FindByPlayer(&player)) info->RestoreStats(record.stats);
}

}  // namespace zyn
