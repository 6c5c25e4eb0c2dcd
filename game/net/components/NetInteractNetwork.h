#pragma once
// The interact components' replicated twins while the network manager lives: the host creates
// and publishes a NetInteractComponent for an interact component, a client asks the host to
// enable or disable a profile, the host relays profile changes through the twin, and a
// profile is full when its twin has no free place. The loot, consumable, portable and
// instance questions are still the answers in force before.
//
//   zyn::NetInteractNetwork network(zyn::NetComponentNeighbourSlot().Get());
//   zyn::ScopedService<zyn::NetComponentNeighbour> use(zyn::NetComponentNeighbourSlot(), network);

#include <cstdint>

#include "game/components/neighbours/NetComponentNeighbour.h"

namespace zyn {

class NetInteractComponent;

class NetInteractNetwork final : public NetComponentNeighbour {
 public:
  explicit NetInteractNetwork(NetComponentNeighbour& others) : others_(others) {}

  /// The interact twin of the owner's interact component, or null.
  static NetInteractComponent* TwinOf(const Instance& owner);

  uint32_t CreateNetInteract(uint32_t ownerNetHandle, const InteractBlock& block) override;
  void RequestProfileEnabled(Instance& owner, int16_t index, bool enable) override;
  void RelayProfileEnabled(Instance& owner, int16_t index, bool enable) override;
  void RelayProfileList(Instance& owner, int16_t index, Instance* added) override;
  bool InteractProfileIsFull(const Instance& owner, int16_t index) override;

  uint32_t CreateNetLoot(uint32_t ownerNetHandle) override { return others_.CreateNetLoot(ownerNetHandle); }
  uint32_t CreateNetConsumable(uint32_t ownerNetHandle, const NetConsumableValues& values) override {
    return others_.CreateNetConsumable(ownerNetHandle, values);
  }
  uint32_t CreateNetPortable(uint32_t ownerNetHandle) override { return others_.CreateNetPortable(ownerNetHandle); }
  void SignalErrorCode(uint32_t code) override { others_.SignalErrorCode(code); }
  void RequestConsumable(uint32_t handle, ConsumableRequest request, float value) override {
    others_.RequestConsumable(handle, request, value);
  }
  void ReportConsumableRate(Instance& owner, float rate, bool first) override {
    others_.ReportConsumableRate(owner, rate, first);
  }
  void SyncInstance(Instance& instance, float frameTime) override { others_.SyncInstance(instance, frameTime); }
  NetObjectLookup ResolveInstance(uint32_t reference, Instance** instance) override {
    return others_.ResolveInstance(reference, instance);
  }
  void RequestLoot(LootComponent& loot, Instance& player) override { others_.RequestLoot(loot, player); }
  void UpdateNetLootList(LootComponent& loot) override { others_.UpdateNetLootList(loot); }
  void GrantNetworkReward(Instance& player, uint32_t reward) override { others_.GrantNetworkReward(player, reward); }
  void AddNetSalvage(Instance& player, int32_t count) override { others_.AddNetSalvage(player, count); }

 private:
  NetComponentNeighbour& others_;
};

}  // namespace zyn
