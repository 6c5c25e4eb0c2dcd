#pragma once
// What the small replicated components ask of the network code above them in a session: the
// host creates and publishes the replicated objects of interact, loot, consumable and portable
// components (`NetInteractComponent`, `NetLootComponent`, `NetConsumableComponent`,
// `NetPortableComponent`); interact
// profile changes go between host and clients; loot requests and rewards go to the master; a
// station that does not own a consumable asks its replicated object to change it; the owner
// reports a consumable's fill rate to the noticeable-action manager; and the network-sync walk
// keeps an instance's replicated object in step. The least form is offline: nothing is created,
// requested, reported or synchronised.
//
//   const uint32_t id = zyn::GetNetComponentNeighbour().CreateNetLoot(owner->netHandle);
//   zyn::StoreNetObjectHandle(loot, id);   // a handle without an object id signals an error

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"

namespace zyn {

class Instance;
class ISavableComponent;
class LootComponent;
struct InteractBlock;

/// The consumable changes a client asks of the replicated object.
enum class ConsumableRequest : uint8_t { kSetAmount, kAddAmount, kSubtractAmount, kSetDecayRate, kSetGainRate };

/// The consumable's values its replicated object is created with.
struct NetConsumableValues {
  float baseAmount;
  uint32_t baseTime;
  float decayRate;
  float gainRate;
  uint8_t reported;
};

class NetComponentNeighbour {
 public:
  virtual ~NetComponentNeighbour() = default;
  /// Create a replicated object owned by the instance's replicated object and publish it;
  /// its id (the caller checks the object-id part).
  virtual uint32_t CreateNetInteract(uint32_t ownerNetHandle, const InteractBlock& block) = 0;
  virtual uint32_t CreateNetLoot(uint32_t ownerNetHandle) = 0;
  virtual uint32_t CreateNetConsumable(uint32_t ownerNetHandle, const NetConsumableValues& values) = 0;
  virtual uint32_t CreateNetPortable(uint32_t ownerNetHandle) = 0;
  /// Records a network error code.
  virtual void SignalErrorCode(uint32_t code) = 0;
  /// Asks the consumable's replicated object for a change.
  virtual void RequestConsumable(uint32_t handle, ConsumableRequest request, float value) = 0;
  /// The noticeable-action manager hears of the owner's fill rate (positive: the consumable
  /// fills), with whether it is the consumable's first report.
  virtual void ReportConsumableRate(Instance& owner, float rate, bool first) = 0;
  /// The instance's replicated object is kept in step for the frame: on its master it updates
  /// and sends its state, elsewhere it synchronises to the instance and applies the
  /// duplicate's state. Nothing when the handle names no live replicated instance.
  virtual void SyncInstance(Instance& instance, float frameTime) = 0;
  /// The instance a network reference names when it is a live replicated instance (into
  /// `instance`); otherwise what it resolves to.
  virtual NetObjectLookup ResolveInstance(uint32_t reference, Instance** instance) = 0;

  // Interact profiles: a client asks the host, the host relays to the clients.
  /// Asks the host to set a profile's enabled bit.
  virtual void RequestProfileEnabled(Instance& owner, int16_t index, bool enable) = 0;
  /// Relays a profile's enabled bit to the clients.
  virtual void RelayProfileEnabled(Instance& owner, int16_t index, bool enable) = 0;
  /// Relays a profile's instance list change: an added instance, or a clearing (null).
  virtual void RelayProfileList(Instance& owner, int16_t index, Instance* added) = 0;
  /// True when every network place of the profile on the object is taken.
  virtual bool InteractProfileIsFull(const Instance& owner, int16_t index) = 0;

  // Loot online.
  /// Sends a looting request to the master copy of the loot (`NetLootComponent`).
  virtual void RequestLoot(LootComponent& loot, Instance& player) = 0;
  /// Refreshes the replicated loot list after giving.
  virtual void UpdateNetLootList(LootComponent& loot) = 0;
  /// Hands a network loot reward to the player's network info (the host grants it, others ask).
  virtual void GrantNetworkReward(Instance& player, uint32_t reward) = 0;
  /// Adds to the salvage total of the player's network info.
  virtual void AddNetSalvage(Instance& player, int32_t count) = 0;
};

class LeastNetComponentNeighbour final : public NetComponentNeighbour {
 public:
  uint32_t CreateNetInteract(uint32_t, const InteractBlock&) override { return 0; }
  uint32_t CreateNetLoot(uint32_t) override { return 0; }
  uint32_t CreateNetConsumable(uint32_t, const NetConsumableValues&) override { return 0; }
  uint32_t CreateNetPortable(uint32_t) override { return 0; }
  void SignalErrorCode(uint32_t) override {}
  void RequestConsumable(uint32_t, ConsumableRequest, float) override {}
  void ReportConsumableRate(Instance&, float, bool) override {}
  void SyncInstance(Instance&, float) override {}
  NetObjectLookup ResolveInstance(uint32_t, Instance**) override { return NetObjectLookup::kMissing; }
  void RequestProfileEnabled(Instance&, int16_t, bool) override {}
  void RelayProfileEnabled(Instance&, int16_t, bool) override {}
  void RelayProfileList(Instance&, int16_t, Instance*) override {}
  bool InteractProfileIsFull(const Instance&, int16_t) override { return false; }
  void RequestLoot(LootComponent&, Instance&) override {}
  void UpdateNetLootList(LootComponent&) override {}
  void GrantNetworkReward(Instance&, uint32_t) override {}
  void AddNetSalvage(Instance&, int32_t) override {}
};

ServiceSlot<NetComponentNeighbour>& NetComponentNeighbourSlot();
inline NetComponentNeighbour& GetNetComponentNeighbour() { return NetComponentNeighbourSlot().Get(); }

/// Keeps a created replicated object's id as the component's handle; an id whose object-id
/// part (its low 22 bits) is 0 signals the empty-id error and keeps 0.
void StoreNetObjectHandle(ISavableComponent& component, uint32_t id);

}  // namespace zyn
