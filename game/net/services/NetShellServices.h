#pragma once
// What the session code asks of the game shell above it. So far: the player limits of a game
// mode's entry in the game-flow data. The least shell has no game flow: no mode has an entry.
//
//   zyn::GameModeLimits limits;
//   if (zyn::GetNetShellServices().FindGameModeLimits(mode, limits)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// A game mode's player limits and its late-joining flag.
struct GameModeLimits {
  uint32_t minimumPlayers = 0;
  uint32_t maximumPlayers = 0;
  uint32_t teamCount = 0;
  bool lateJoin = false;
};

class NetShellServices {
 public:
  virtual ~NetShellServices() = default;
  /// The limits of the mode's entry; false when the mode has none.
  virtual bool FindGameModeLimits(uint32_t mode, GameModeLimits& limits) = 0;
};

class LeastNetShellServices final : public NetShellServices {
 public:
  bool FindGameModeLimits(uint32_t /*mode*/, GameModeLimits& /*limits*/) override { return false; }
};

ServiceSlot<NetShellServices>& NetShellServicesSlot();
inline NetShellServices& GetNetShellServices() { return NetShellServicesSlot().Get(); }

}  // namespace zyn
