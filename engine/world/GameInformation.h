#pragma once
// The world's game information: the eight player slots (who plays, in which outfit, and
// whether the slot holds saved player data), the two position words and the flag byte
// that a level change clears, and the unit the game is in. The player and progression
// code fill it; level changes reset it.
//
//   zyn::GameInformation& info = zyn::GetGameInformation();
//   info.ResetPlayerSlots();                      // a level change without kept players
//   if (info.HasSavedPlayerData()) ...            // place the players where they were

#include <cstdint>

namespace zyn {

struct GameInfoPlayerSlot {
  uint8_t inUse = 0;
  uint8_t hasSavedData = 0;  ///< the slot holds the player's saved placement
  uint32_t outfit = 0;
};

struct GameInformation {
  static constexpr int kPlayerSlots = 8;

  /// Empties the eight player slots.
  void ResetPlayerSlots();
  /// True when a slot in use holds saved player data.
  bool HasSavedPlayerData() const;

  GameInfoPlayerSlot playerSlots[kPlayerSlots];
  uint32_t positionWords[2] = {};
  uint8_t flagByte = 0;
  int32_t unitId = -1;  ///< the unit the game information names, -1 for none
};

/// The one game information.
GameInformation& GetGameInformation();

}  // namespace zyn
