#pragma once
// A replicated loot container: its items as the host's loot component lists them, and the
// call by which a player asks for its loot.
//
//   net->PublishItems(*loot);      // the host, after generating or giving
//   duplica->ApplyItems(*loot);    // a client's list becomes the host's

#include <cstdint>
#include <vector>

#include "game/net/components/NetComponent.h"
#include "game/net/generated/NetComponent_DO.h"

namespace zyn {

class LootComponent;

class NetLootComponent : public Corvane::_DO_NetLootComponent {
 public:
  using Corvane::_DO_NetLootComponent::RMC_RequestLoot;
  /// The highest item kind there is; items of a higher kind are not carried.
  static constexpr uint32_t kLastItemKind = 4;

  /// The loot component's items, in order, replace the replicated ones and the dataset is
  /// marked for update.
  void PublishItems(const LootComponent& loot);
  /// The replicated items, in order, replace the loot component's.
  void ApplyItems(LootComponent& loot) const;

  /// The player of the handle receives the loot; a handle of no object records 0xA0030004,
  /// one of an object that is no player 0xE003000C, and nothing is given.
  void RMC_RequestLoot(uint32_t playerHandle);
  /// The players the loot went to, by handle value.
  const std::vector<uint32_t>& GetLootedBy() const { return lootedBy_; }

  /// Binds to the owner's loot component and applies the items (pending while either is
  /// missing).
  void Initialize() override;
  /// A twin left master without its component deletes itself.
  void OnOperationEnd(Corvane::DOOperation& operation) override { DeleteWhenOrphaned(operation); }
  /// The owner line, then "\n    ds_LootData(%d)".
  void DebugDumpDataSets() override;
  /// The owner's loot component, or null.
  LootComponent* FindLoot() const;

 protected:
  ISavableComponent* FindGameComponent() const override;

 private:
  std::vector<uint32_t> lootedBy_;
};

}  // namespace zyn
