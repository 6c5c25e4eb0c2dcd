#pragma once
// A replicated loot container: the call by which a player asks for its loot.

#include <cstdint>
#include <vector>

#include "game/net/generated/NetComponent_DO.h"

namespace zyn {

class NetLootComponent : public Corvane::_DO_NetLootComponent {
 public:
  using Corvane::_DO_NetLootComponent::RMC_RequestLoot;

  /// The player of the handle receives the loot; a handle of no object records 0xA0030004,
  /// one of an object that is no player 0xE003000C, and nothing is given.
  void RMC_RequestLoot(uint32_t playerHandle);
  /// The players the loot went to, by handle value.
  const std::vector<uint32_t>& GetLootedBy() const { return lootedBy_; }

 private:
  std::vector<uint32_t> lootedBy_;
};

}  // namespace zyn
