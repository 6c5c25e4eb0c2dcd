#pragma once
// What the inventory asks of the replicated inventory object (`NetInventory`) that mirrors it
// in a session: creating and publishing one, finding it by handle, its item list, the error
// codes the network layer records, and the replicated objects of the items it carries. The least form is offline: nothing is created and
// no handle resolves.
//
//   zyn::NetInventoryNeighbour& net = zyn::GetNetInventoryNeighbour();
//   if (net.Lookup(handle) == zyn::NetObjectLookup::kFound && net.IsMaster(handle)) net.Clear(handle);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/NetErrorCodes.h"

namespace zyn {

class Instance;

/// What a replicated-object handle resolves to.
enum class NetObjectLookup : uint8_t {
  kMissing,     ///< no object
  kOtherClass,  ///< an object, but not a `NetInventory`
  kFound,
};

/// Error codes the inventory records through the network layer (beside kNetErrorWrongClass).
inline constexpr uint32_t kNetErrorMissing = 0xA0030004;
inline constexpr uint32_t kNetErrorEmptyId = 0xE000000E;

class NetInventoryNeighbour {
 public:
  virtual ~NetInventoryNeighbour() = default;
  /// Creates a `NetInventory` owned by the owner's replicated object and publishes it; its id
  /// (the caller checks the serial part).
  virtual uint32_t CreateNetInventory(uint32_t ownerNetHandle) = 0;
  /// What the handle resolves to.
  virtual NetObjectLookup Lookup(uint32_t handle) = 0;
  /// True when this station holds the object's master copy with no operation pending.
  virtual bool IsMaster(uint32_t handle) = 0;
  /// Items of the replicated list.
  virtual uint32_t ItemCount(uint32_t handle) = 0;
  /// Item `index` of the list (null when it does not resolve or its object data is not
  /// loaded) and its notify byte.
  virtual Instance* Item(uint32_t handle, uint32_t index, uint8_t& notify) = 0;
  /// Takes an item out of the replicated list.
  virtual void RemoveItem(uint32_t handle, const Instance& item) = 0;
  /// Empties the replicated list.
  virtual void Clear(uint32_t handle) = 0;
  /// Deletes the object (its master station, with no operation pending).
  virtual void Delete(uint32_t handle) = 0;
  /// Records a network error code.
  virtual void SignalErrorCode(uint32_t code) = 0;
  /// Sends an instance message to a replicated item's network object.
  virtual void SendItemMessage(const Instance& item, uint32_t messageId, uintptr_t data) = 0;
  /// The master applies an ammunition pick-up (through the inventory's AddAmmo there).
  virtual void RequestAddAmmo(uint32_t handle, uint32_t ammoKey, int32_t amount, bool notify) = 0;
  /// The master's count of the key changed: the other stations are told.
  virtual void AmmoChanged(uint32_t handle, uint32_t ammoKey) = 0;
  /// Sends a granted total of an item or ammunition key to the replicated inventory.
  virtual void SendItemGrant(uint32_t handle, int32_t key, int32_t total) = 0;
  /// Records an item born into the inventory (the item list follows on every station).
  virtual void ItemAdded(uint32_t handle, Instance& item, bool notify) = 0;
  /// Records the slot switched to and sends it to the other stations.
  virtual void SwitchToSlot(uint32_t handle, uint32_t key) = 0;
  /// Tells a replicated item's member object (`NetInventoryMember`) the item's carry state,
  /// when that object is a root object not being deleted.
  virtual void UpdateMember(const Instance& item) = 0;
};

/// Offline: nothing is created, no handle resolves, nothing is recorded.
class LeastNetInventoryNeighbour final : public NetInventoryNeighbour {
 public:
  uint32_t CreateNetInventory(uint32_t) override { return 0; }
  NetObjectLookup Lookup(uint32_t) override { return NetObjectLookup::kMissing; }
  bool IsMaster(uint32_t) override { return false; }
  uint32_t ItemCount(uint32_t) override { return 0; }
  Instance* Item(uint32_t, uint32_t, uint8_t& notify) override {
    notify = 0;
    return nullptr;
  }
  void RemoveItem(uint32_t, const Instance&) override {}
  void Clear(uint32_t) override {}
  void Delete(uint32_t) override {}
  void SignalErrorCode(uint32_t) override {}
  void SendItemMessage(const Instance&, uint32_t, uintptr_t) override {}
  void UpdateMember(const Instance&) override {}
  void RequestAddAmmo(uint32_t, uint32_t, int32_t, bool) override {}
  void AmmoChanged(uint32_t, uint32_t) override {}
  void SendItemGrant(uint32_t, int32_t, int32_t) override {}
  void ItemAdded(uint32_t, Instance&, bool) override {}
  void SwitchToSlot(uint32_t, uint32_t) override {}
};

ServiceSlot<NetInventoryNeighbour>& NetInventoryNeighbourSlot();
inline NetInventoryNeighbour& GetNetInventoryNeighbour() { return NetInventoryNeighbourSlot().Get(); }

}  // namespace zyn
