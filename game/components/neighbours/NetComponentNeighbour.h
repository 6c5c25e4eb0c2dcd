#pragma once
// What the small replicated components ask of the network code above them in a session: the
// host creates and publishes the replicated objects of interact, loot and consumable
// components (`NetInteractComponent`, `NetLootComponent`, `NetConsumableComponent`); a station
// that does not own a consumable asks its replicated object to change it; the owner reports a
// consumable's fill rate to the noticeable-action manager; and the network-sync walk keeps an
// instance's replicated object in step. The least form is offline: nothing is created,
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
};

class LeastNetComponentNeighbour final : public NetComponentNeighbour {
 public:
  uint32_t CreateNetInteract(uint32_t, const InteractBlock&) override { return 0; }
  uint32_t CreateNetLoot(uint32_t) override { return 0; }
  uint32_t CreateNetConsumable(uint32_t, const NetConsumableValues&) override { return 0; }
  void SignalErrorCode(uint32_t) override {}
  void RequestConsumable(uint32_t, ConsumableRequest, float) override {}
  void ReportConsumableRate(Instance&, float, bool) override {}
  void SyncInstance(Instance&, float) override {}
  NetObjectLookup ResolveInstance(uint32_t, Instance**) override { return NetObjectLookup::kMissing; }
};

ServiceSlot<NetComponentNeighbour>& NetComponentNeighbourSlot();
inline NetComponentNeighbour& GetNetComponentNeighbour() { return NetComponentNeighbourSlot().Get(); }

/// Keeps a created replicated object's id as the component's handle; an id whose object-id
/// part (its low 22 bits) is 0 signals the empty-id error and keeps 0.
void StoreNetObjectHandle(ISavableComponent& component, uint32_t id);

}  // namespace zyn
