#pragma once
// What the session code asks of the game shell above it: the player limits of a game mode's
// entry in the game-flow data, and the level name the host gives the session. The least
// shell has no game flow: no mode has an entry, and level names are not kept.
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
  /// The name (UTF-8) of the level the session plays next, as the game's level name.
  virtual void SetGameLevelName(const char* name) = 0;
  /// The same name into the level-name buffer that the level load reads.
  virtual void SetLevelNameBuffer(const char* name) = 0;
};

class LeastNetShellServices final : public NetShellServices {
 public:
  bool FindGameModeLimits(uint32_t /*mode*/, GameModeLimits& /*limits*/) override { return false; }
  void SetGameLevelName(const char* /*name*/) override {}
  void SetLevelNameBuffer(const char* /*name*/) override {}
};

ServiceSlot<NetShellServices>& NetShellServicesSlot();
inline NetShellServices& GetNetShellServices() { return NetShellServicesSlot().Get(); }

}  // namespace zyn
