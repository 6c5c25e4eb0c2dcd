#include "game/net/inventory/NetInventory.h"

namespace zyn {

void NetInventory::RMC_GiveAmmo(int32_t iType, int16_t iAmount, bool bPromptUI) {
  if (MayChangeAmmo()) ammoGiven_.push_back({iType, iAmount, bPromptUI});
}

void NetInventory::RMC_GiveItem(uint32_t itemID, bool bMakeReady) {
  if (IsADuplicationMaster()) itemsToGive_.emplace_back(itemID, bMakeReady);
}

void NetInventory::RMC_RequestInventoryReload() { ++reloadRequests_; }

void NetInventory::RMC_SetAmmo(int32_t iType, int16_t iAmount) {
  if (MayChangeAmmo()) ammoSet_.push_back({iType, iAmount, false});
}

}  // namespace zyn
