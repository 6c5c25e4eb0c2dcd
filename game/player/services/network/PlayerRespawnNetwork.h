#pragma once
// What the player's respawn activities ask of her replicated player, which lies above the
// player: the fade-in switch of a respawn and the respawn transform the game rules sent it.
// The least network is offline: no replicated player, so no fade-in and no spawn transform.
//
//   zyn::GetPlayerRespawnNetwork().ApplyNetSpawnTransform(*owner);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerRespawnNetwork {
 public:
  virtual ~PlayerRespawnNetwork() = default;
  /// True when the player has a replicated player whose fade-in switch is on.
  virtual bool IsFadeInEnabled(Instance& player) = 0;
  /// Places her at the respawn transform her replicated player holds (nothing unless this
  /// station is its master, no operation is pending and a transform is stored).
  virtual void ApplyNetSpawnTransform(Instance& player) = 0;
};

class LeastPlayerRespawnNetwork final : public PlayerRespawnNetwork {
 public:
  bool IsFadeInEnabled(Instance&) override { return false; }
  void ApplyNetSpawnTransform(Instance&) override {}
};

ServiceSlot<PlayerRespawnNetwork>& PlayerRespawnNetworkSlot();
/// The network in force; never null.
inline PlayerRespawnNetwork& GetPlayerRespawnNetwork() { return PlayerRespawnNetworkSlot().Get(); }

}  // namespace zyn
