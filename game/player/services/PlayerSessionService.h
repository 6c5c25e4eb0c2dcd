#pragma once
// What the player's state control asks of the multiplayer session above it: whether a
// multiplayer game is running. The least session is offline.
//
//   if (!zyn::GetPlayerSessionService().IsOffline()) ...

#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerSessionService {
 public:
  virtual ~PlayerSessionService() = default;
  /// True when no multiplayer layer is active.
  virtual bool IsOffline() = 0;
};

class LeastPlayerSessionService final : public PlayerSessionService {
 public:
  bool IsOffline() override { return true; }
};

ServiceSlot<PlayerSessionService>& PlayerSessionServiceSlot();
inline PlayerSessionService& GetPlayerSessionService() { return PlayerSessionServiceSlot().Get(); }

}  // namespace zyn
