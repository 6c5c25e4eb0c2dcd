#pragma once
// The players of the interact code's tests, benchmark and fuzz targets: each listed player has
// an interaction state; the profile removals the neighbour is told are kept in order.
//
//   ::test::InteractPlayers players;
//   zyn::ScopedService<zyn::PlayerNeighbour> use(zyn::PlayerNeighbourSlot(), players);
//   players.Add(hero, /*pressed=*/true);   // every slot usable and pressed

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/components/interact/PlayerInteractState.h"
#include "game/components/neighbours/PlayerNeighbour.h"

namespace test {

class InteractPlayers final : public zyn::PlayerNeighbour {
 public:
  std::map<const zyn::Instance*, zyn::PlayerInteractState> states;
  std::vector<std::pair<zyn::Instance*, const void*>> removed;
  /// The local player (null: none).
  zyn::Instance* local = nullptr;

  /// Lists the instance as a player (marked as a player character) with every slot usable,
  /// and pressed when asked.
  zyn::PlayerInteractState& Add(zyn::Instance& player, bool pressed) {
    player.flags |= zyn::Instance::kPlayerFlag;
    zyn::PlayerInteractState& state = states[&player];
    const uint8_t bits = zyn::PlayerInteractState::kSlotUsable | (pressed ? zyn::PlayerInteractState::kSlotPressed : 0);
    for (uint8_t& slot : state.slotStates) slot = bits;
    return state;
  }

  zyn::Instance* LocalPlayer() override { return local; }
  bool IsPlayer(const zyn::Instance& instance) override { return states.count(&instance) != 0; }
  uint32_t PlayerCount() override { return static_cast<uint32_t>(states.size()); }
  bool ProgressionItemClass(uint32_t, int32_t&) override { return false; }
  uint32_t UpgradeChainCount(uint32_t) override { return 0; }
  uint16_t UpgradeChainItem(uint32_t, uint32_t) override { return kNoItem; }
  bool PlayerHasGainedTrait(const zyn::Instance&, uint32_t) override { return false; }
  zyn::PlayerInteractState* InteractStateOf(const zyn::Instance& instance) override {
    auto found = states.find(&instance);
    return found != states.end() ? &found->second : nullptr;
  }
  void InteractProfileRemoved(zyn::Instance& object, const void* profile) override {
    removed.push_back({&object, profile});
  }
};

}  // namespace test
