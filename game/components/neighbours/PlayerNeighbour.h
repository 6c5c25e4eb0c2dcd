#pragma once
// What the gameplay components ask of the player code above them. The least answer is a
// game without players: no local player and no instance is one.
//
//   zyn::Instance* player = zyn::GetPlayerNeighbour().LocalPlayer();
//   if (zyn::GetPlayerNeighbour().IsPlayer(*owner)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerNeighbour {
 public:
  virtual ~PlayerNeighbour() = default;
  /// The local player's instance, null when there is none.
  virtual Instance* LocalPlayer() = 0;
  /// True when the instance is a player character (local or remote).
  virtual bool IsPlayer(const Instance& instance) = 0;
  /// Players in the game.
  virtual uint32_t PlayerCount() = 0;
};

class LeastPlayerNeighbour final : public PlayerNeighbour {
 public:
  Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const Instance&) override { return false; }
  uint32_t PlayerCount() override { return 0; }
};

ServiceSlot<PlayerNeighbour>& PlayerNeighbourSlot();
inline PlayerNeighbour& GetPlayerNeighbour() { return PlayerNeighbourSlot().Get(); }

}  // namespace zyn
