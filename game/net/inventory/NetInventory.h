#pragma once
// A player's replicated inventory, over the generated NetInventory. The game's inventory
// component joins it with the player code; until then the game side of each remote method
// does what the kit relies on and keeps what the calls carried: items given on the master
// wait in a list, ammunition given or set on the master is noted.
//
//   zyn::NetInventory* inventory = Corvane::_DO_NetInventory::Create(0xFFFFFFFF);
//   inventory->m_Items.m_Vec.PushBack(item);
//   inventory->UpdateDataSet(&inventory->m_Items, time);   // the journal: one entry

#include <cstdint>
#include <utility>
#include <vector>

#include "game/net/generated/NetInventory_DO.h"

namespace zyn {

class NetInventory : public Corvane::_DO_NetInventory {
 public:
  /// One ammunition call: type, amount and (for a gift) whether the interface shows it.
  struct AmmoCall {
    int32_t type = 0;
    int16_t amount = 0;
    bool promptUI = false;
  };

  NetInventory() = default;
  // The caller's stubs.
  using Corvane::_DO_NetInventory::RMC_GiveAmmo;
  using Corvane::_DO_NetInventory::RMC_GiveItem;
  using Corvane::_DO_NetInventory::RMC_RequestInventoryReload;
  using Corvane::_DO_NetInventory::RMC_SetAmmo;

  /// On the master with no operation pending: the ammunition to add.
  void RMC_GiveAmmo(int32_t iType, int16_t iAmount, bool bPromptUI);
  /// On the master: the item waits to be given; a duplica queues nothing.
  void RMC_GiveItem(uint32_t itemID, bool bMakeReady);
  /// The inventory is to be reloaded from the player's data.
  void RMC_RequestInventoryReload();
  /// On the master with no operation pending: the ammunition to set.
  void RMC_SetAmmo(int32_t iType, int16_t iAmount);

  const std::vector<std::pair<uint32_t, bool>>& GetItemsToGive() const { return itemsToGive_; }
  const std::vector<AmmoCall>& GetAmmoGiven() const { return ammoGiven_; }
  const std::vector<AmmoCall>& GetAmmoSet() const { return ammoSet_; }
  uint32_t GetReloadRequests() const { return reloadRequests_; }

 private:
  bool MayChangeAmmo() const { return IsADuplicationMaster() && !HasPendingOperation(); }

  std::vector<std::pair<uint32_t, bool>> itemsToGive_;
  std::vector<AmmoCall> ammoGiven_;
  std::vector<AmmoCall> ammoSet_;
  uint32_t reloadRequests_ = 0;
};

}  // namespace zyn
