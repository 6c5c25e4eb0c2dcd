#pragma once
// What the player asks of the camera above it: the skew-gravity cheat frees the camera of
// the player's instance and gives it back. The least camera does nothing.
//
//   zyn::GetPlayerCameraService().SetFreeMode(*instance, true);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerCameraService {
 public:
  virtual ~PlayerCameraService() = default;
  /// Switches the camera entry of the instance to its free mode (bound to the player's
  /// control input) or back to its normal mode.
  virtual void SetFreeMode(Instance& player, bool free) = 0;
};

class LeastPlayerCameraService final : public PlayerCameraService {
 public:
  void SetFreeMode(Instance&, bool) override {}
};

ServiceSlot<PlayerCameraService>& PlayerCameraServiceSlot();
inline PlayerCameraService& GetPlayerCameraService() { return PlayerCameraServiceSlot().Get(); }

}  // namespace zyn
