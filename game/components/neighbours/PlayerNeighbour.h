#pragma once
// What the gameplay components ask of the player code above them. The least answer is a
// game without players: no local player, no instance is one, no progression data is loaded
// (no item, empty chains), no player has gained a trait and none interacts.
//
//   zyn::Instance* player = zyn::GetPlayerNeighbour().LocalPlayer();
//   if (zyn::GetPlayerNeighbour().IsPlayer(*owner)) ...
//   int32_t itemClass = 0;
//   if (zyn::GetPlayerNeighbour().ProgressionItemClass(item, itemClass)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct PlayerInteractState;

class PlayerNeighbour {
 public:
  /// A chain entry or item number of none.
  static constexpr uint16_t kNoItem = 0xFFFF;

  virtual ~PlayerNeighbour() = default;
  /// The local player's instance, null when there is none.
  virtual Instance* LocalPlayer() = 0;
  /// True when the instance is a player character (local or remote).
  virtual bool IsPlayer(const Instance& instance) = 0;
  /// Players in the game.
  virtual uint32_t PlayerCount() = 0;
  /// The class of progression item `item`; false when the progression data has no such item.
  virtual bool ProgressionItemClass(uint32_t item, int32_t& itemClass) = 0;
  /// Items on the upgrade chain of a kind (0, 1, 2, 3, 14); 0 for another kind.
  virtual uint32_t UpgradeChainCount(uint32_t kind) = 0;
  /// The item number at position `index` of a chain; kNoItem out of range.
  virtual uint16_t UpgradeChainItem(uint32_t kind, uint32_t index) = 0;
  /// True when the player of a player instance has gained the trait for good (its trait
  /// table holds it); false for an instance without a player object or trait table.
  virtual bool PlayerHasGainedTrait(const Instance& player, uint32_t item) = 0;
  /// The interaction state of a player instance; null for one without a player object.
  virtual PlayerInteractState* InteractStateOf(const Instance& player) = 0;
  /// Tells every player character that an interact or advertise profile of `object` went
  /// away, so one using it can end its interaction.
  virtual void InteractProfileRemoved(Instance& object, const void* profile) = 0;
};

class LeastPlayerNeighbour final : public PlayerNeighbour {
 public:
  Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const Instance&) override { return false; }
  uint32_t PlayerCount() override { return 0; }
  bool ProgressionItemClass(uint32_t, int32_t&) override { return false; }
  uint32_t UpgradeChainCount(uint32_t) override { return 0; }
  uint16_t UpgradeChainItem(uint32_t, uint32_t) override { return kNoItem; }
  bool PlayerHasGainedTrait(const Instance&, uint32_t) override { return false; }
  PlayerInteractState* InteractStateOf(const Instance&) override { return nullptr; }
  void InteractProfileRemoved(Instance&, const void*) override {}
};

ServiceSlot<PlayerNeighbour>& PlayerNeighbourSlot();
inline PlayerNeighbour& GetPlayerNeighbour() { return PlayerNeighbourSlot().Get(); }

}  // namespace zyn
