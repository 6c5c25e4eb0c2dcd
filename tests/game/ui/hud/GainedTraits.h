#pragma once
// A player neighbour whose every progression item is a gained trait, held by the players for
// the numbers listed: what the HUD's trait questions need of the player code.

#include <cstdint>
#include <set>

#include "engine/instance/Instance.h"
#include "game/components/Traits.h"
#include "game/components/neighbours/PlayerNeighbour.h"

namespace zyntest {

// Every trait is a gained one; the player holds the numbers listed.
class GainedTraits final : public zyn::PlayerNeighbour {
 public:
  zyn::Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const zyn::Instance& instance) override { return (instance.flags & zyn::Instance::kPlayerFlag) != 0; }
  uint32_t PlayerCount() override { return 1; }
  bool ProgressionItemClass(uint32_t, int32_t& itemClass) override {
    itemClass = 1;
    return true;
  }
  uint32_t UpgradeChainCount(uint32_t) override { return 0; }
  uint16_t UpgradeChainItem(uint32_t, uint32_t) override { return zyn::kNoTraitItem; }
  bool PlayerHasGainedTrait(const zyn::Instance&, uint32_t item) override { return held.count(item) != 0; }
  zyn::PlayerInteractState* InteractStateOf(const zyn::Instance&) override { return nullptr; }
  void InteractProfileRemoved(zyn::Instance&, const void*) override {}
  std::set<uint32_t> held;
};

}  // namespace zyntest
