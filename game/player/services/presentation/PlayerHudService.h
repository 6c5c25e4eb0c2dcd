#pragma once
// What the player asks of the HUD above it: that it shows a local player entering the world
// and forgets her as she leaves, the marker the HUD shows over a player, and the block of a
// player's weapon-select menu. The least HUD shows nothing and keeps no one.
//
//   zyn::GetPlayerHudService().SetPlayerMarkerState(*owner, 1);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerHudService {
 public:
  virtual ~PlayerHudService() = default;
  /// Shows the player's HUD marker in a state.
  virtual void SetPlayerMarkerState(Instance& player, int32_t state) = 0;
  /// Blocks or frees the player's weapon-select menu; blocking closes an open one.
  virtual void SetWeaponSelectBlock(Instance& player, bool blocked) = 0;
  /// The HUD takes the player in (her entry into the world) and lets her go (her exit).
  virtual void AddPlayer(Instance& player) = 0;
  virtual void RemovePlayer(Instance& player) = 0;
};

class LeastPlayerHudService final : public PlayerHudService {
 public:
  void SetPlayerMarkerState(Instance&, int32_t) override {}
  void SetWeaponSelectBlock(Instance&, bool) override {}
  void AddPlayer(Instance&) override {}
  void RemovePlayer(Instance&) override {}
};

ServiceSlot<PlayerHudService>& PlayerHudServiceSlot();
inline PlayerHudService& GetPlayerHudService() { return PlayerHudServiceSlot().Get(); }

}  // namespace zyn
