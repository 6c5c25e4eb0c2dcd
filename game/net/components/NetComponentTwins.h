#pragma once
// The small components' twins while the network manager lives: the host makes and publishes
// a loot container's (with its items), a consumable's (with its five values) and a portable
// object's replicated object for the owner's replicated instance, and a consumable's change
// goes to its twin's master. Interaction profiles, rewards, salvage and the instances'
// network step are asked of the answers in force before.
//
//   zyn::NetComponentTwins twins(zyn::NetComponentNeighbourSlot().Get());
//   zyn::ScopedService<zyn::NetComponentNeighbour> use(zyn::NetComponentNeighbourSlot(), twins);

#include <cstdint>

#include "game/components/neighbours/NetComponentNeighbour.h"

namespace zyn {

class NetComponentTwins final : public NetComponentNeighbour {
 public:
  explicit NetComponentTwins(NetComponentNeighbour& others) : others_(others) {}

  uint32_t CreateNetInteract(uint32_t ownerNetHandle, const InteractBlock& block) override {
    return others_.CreateNetInteract(ownerNetHandle, block);
  }
  uint32_t CreateNetLoot(uint32_t ownerNetHandle) override;
  uint32_t CreateNetConsumable(uint32_t ownerNetHandle, const NetConsumableValues& values) override;
  uint32_t CreateNetPortable(uint32_t ownerNetHandle) override;
  void SignalErrorCode(uint32_t code) override;
  /// On the twin's settled master the change is applied at once; elsewhere it is asked of
  /// the master one way. A value that is not finite asks nothing.
  void RequestConsumable(uint32_t handle, ConsumableRequest request, float value) override;
  void ReportConsumableRate(Instance& owner, float rate, bool first) override {
    others_.ReportConsumableRate(owner, rate, first);
  }
  void SyncInstance(Instance& instance, float frameTime) override { others_.SyncInstance(instance, frameTime); }
  NetObjectLookup ResolveInstance(uint32_t reference, Instance** instance) override {
    return others_.ResolveInstance(reference, instance);
  }
  void RequestProfileEnabled(Instance& owner, int16_t index, bool enable) override {
    others_.RequestProfileEnabled(owner, index, enable);
  }
  void RelayProfileEnabled(Instance& owner, int16_t index, bool enable) override {
    others_.RelayProfileEnabled(owner, index, enable);
  }
  void RelayProfileList(Instance& owner, int16_t index, Instance* added) override {
    others_.RelayProfileList(owner, index, added);
  }
  bool InteractProfileIsFull(const Instance& owner, int16_t index) override {
    return others_.InteractProfileIsFull(owner, index);
  }
  void RequestLoot(LootComponent& loot, Instance& player) override { others_.RequestLoot(loot, player); }
  void UpdateNetLootList(LootComponent& loot) override;
  void GrantNetworkReward(Instance& player, uint32_t reward) override { others_.GrantNetworkReward(player, reward); }
  void AddNetSalvage(Instance& player, int32_t count) override { others_.AddNetSalvage(player, count); }

 private:
  NetComponentNeighbour& others_;
};

}  // namespace zyn
