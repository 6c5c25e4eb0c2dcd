#pragma once
// The player's record in the level state: her inventory's saved form, whose six caller words
// carry her object id, her stream unit and her adrenaline, and her player-info statistics.
// Query 23 writes it; "evControlSaveData" with it reads it back; the appearance she wears
// comes with it. A stored layout: fixed
// offsets, no addresses.
//
//   if (zyn::PlayerSaveRecord* saved = shell.LevelStateRecord(player)) zyn::WritePlayerSave(player, *saved);

#include <cstddef>
#include <cstdint>

#include "game/components/inventory/SavedInventoryData.h"
#include "game/player/progression/PlayerInfo.h"

namespace zyn {

class Player;

struct PlayerSaveRecord {
  /// The inventory's caller words the player fills.
  static constexpr uint32_t kObjectIdWord = 0;
  static constexpr uint32_t kStreamUnitWord = 1;
  static constexpr uint32_t kAdrenalineWord = 2;  ///< f32 bits

  static constexpr uint32_t kAppearanceNameBytes = 32;

  SavedInventoryRecord inventory;
  SavedPlayerStats stats;
  int32_t appearanceIndex;                    ///< the appearance entry she wears
  char appearanceName[kAppearanceNameBytes];  ///< its name, empty for none
};
static_assert(offsetof(PlayerSaveRecord, stats) == 952 && offsetof(PlayerSaveRecord, appearanceIndex) == 1720 &&
              sizeof(PlayerSaveRecord) == 1756);

/// Query 23: when the level state keeps a record for her, writes it (WritePlayerSave), has
/// the level state record her instance and stream unit, and runs its save step for her.
void SavePlayerToLevelState(Player& player);
/// "evControlSaveData": null data applies her unit award; a record (an event payload shorter
/// than one is refused) is read back (ReadPlayerSave). Either way the level state then
/// records her instance and stream unit.
void HandlePlayerSaveData(Player& player, const void* data);
/// Query 23's writes: the inventory, the object id and stream unit, the statistics of her
/// player-info (an empty area without one).
void WritePlayerSave(const Player& player, PlayerSaveRecord& record);
/// Applies the record's appearance (flags 0, 1, 1), then sends "evControlSaveData" with the
/// record to the player's instance, which reads the rest.
void LoadFromSaveRecord(Player& player, const PlayerSaveRecord& record);
/// "evControlSaveData"'s reads: the inventory (a record whose counts lie outside it is
/// refused and leaves the inventory as it was) and the statistics of her player-info.
void ReadPlayerSave(Player& player, const PlayerSaveRecord& record);

}  // namespace zyn
