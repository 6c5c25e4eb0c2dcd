#pragma once
// The inventories' replicated objects while the network manager lives: a player's inventory
// is mirrored by a NetInventory created and published by its owner's station, and the
// component's calls reach it by handle.
//
//   zyn::NetInventoryNetwork network;
//   zyn::ScopedService<zyn::NetInventoryNeighbour> use(zyn::NetInventoryNeighbourSlot(), network);

#include <cstdint>

#include "game/components/neighbours/NetInventoryNeighbour.h"

namespace zyn {

class NetInventory;

class NetInventoryNetwork final : public NetInventoryNeighbour {
 public:
  /// The inventory of a handle, or null.
  static NetInventory* Resolve(uint32_t handle);

  uint32_t CreateNetInventory(uint32_t ownerNetHandle) override;
  NetObjectLookup Lookup(uint32_t handle) override;
  bool IsMaster(uint32_t handle) override;
  uint32_t ItemCount(uint32_t handle) override;
  Instance* Item(uint32_t handle, uint32_t index, uint8_t& notify) override;
  void RemoveItem(uint32_t handle, const Instance& item) override;
  void Clear(uint32_t handle) override;
  void Delete(uint32_t handle) override;
  void SignalErrorCode(uint32_t code) override;
  /// Items have no replicated member objects: nothing is sent.
  void SendItemMessage(const Instance&, uint32_t, uintptr_t) override {}
  /// The ammunition is given through the master's component.
  void RequestAddAmmo(uint32_t handle, uint32_t ammoKey, int32_t amount, bool notify) override;
  void AmmoChanged(uint32_t handle, uint32_t ammoKey) override;
  /// A granted total is given as ammunition of its key.
  void SendItemGrant(uint32_t handle, int32_t key, int32_t total) override;
  /// The host gives the item: added on the master, or sent to it.
  void ItemAdded(uint32_t handle, Instance& item, bool notify) override;
  void SwitchToSlot(uint32_t handle, uint32_t key) override;
  /// Items have no replicated member objects: nothing is told.
  void UpdateMember(const Instance&) override {}
};

}  // namespace zyn
