/*
 * Keeps one record for the whole program; a reset touches the player slots alone, so
 * positionWords, flagByte and unitId keep their values.
 */
#include "engine/world/GameInformation.h"

namespace zyn {

void GameInformation::ResetPlayerSlots() {
  for (GameInfoPlayerSlot& slot : playerSlots) slot = GameInfoPlayerSlot{};
}

bool GameInformation::HasSavedPlayerData() const {
  for (const GameInfoPlayerSlot& slot : playerSlots) {
    if (slot.inUse && slot.hasSavedData) return true;
  }
  return false;
}

GameInformation& GetGameInformation() {
  static GameInformation information;  // main thread only
  return information;
}

}  // namespace zyn
