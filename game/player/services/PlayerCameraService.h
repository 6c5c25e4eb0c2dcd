#pragma once
// What the player asks of the camera above it: the skew-gravity cheat frees the camera of
// the player's instance and gives it back, and the stick's control frame reads the
// player's camera. The least camera does nothing and has no camera component, which takes
// the stick's "no camera" paths.
//
//   zyn::GetPlayerCameraService().SetFreeMode(*instance, true);
//   zyn::PlayerCameraView view;
//   if (zyn::GetPlayerCameraService().GetView(*instance, &view)) ...

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// What the stick's frame reads of the player's camera component.
struct PlayerCameraView {
  Matrix world;          ///< its world matrix; the third row is the view axis
  Matrix view;           ///< its view matrix
  Vector3 reference;     ///< its reference point
  float fieldOfView;     ///< radians
  float yaw;             ///< radians
  float nearDistance;    ///< the render device's current scene near distance (5 without one)
};

class PlayerCameraService {
 public:
  virtual ~PlayerCameraService() = default;
  /// Switches the camera entry of the instance to its free mode (bound to the player's
  /// control input) or back to its normal mode.
  virtual void SetFreeMode(Instance& player, bool free) = 0;
  /// The player's camera component (found or created); false when it has none.
  virtual bool GetView(Instance& player, PlayerCameraView* out) = 0;
};

class LeastPlayerCameraService final : public PlayerCameraService {
 public:
  void SetFreeMode(Instance&, bool) override {}
  bool GetView(Instance&, PlayerCameraView*) override { return false; }
};

ServiceSlot<PlayerCameraService>& PlayerCameraServiceSlot();
inline PlayerCameraService& GetPlayerCameraService() { return PlayerCameraServiceSlot().Get(); }

}  // namespace zyn
