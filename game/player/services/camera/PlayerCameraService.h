#pragma once
// What the player asks of the camera above it: the skew-gravity cheat frees the camera of
// the player's instance and gives it back, the stick's control frame reads the player's
// camera, and the player's render view carries her camera. The camera system installs the
// real one at start-up; the least camera does nothing and has no camera component, which
// takes the stick's "no camera" paths.
//
//   zyn::GetPlayerCameraService().SetFreeMode(*instance, true);
//   zyn::PlayerCameraView view;
//   if (zyn::GetPlayerCameraService().GetView(*instance, &view)) ...
//   zyn::GetPlayerCameraService().BindView(*instance, oldView, newView);   // Player::SetView

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// What the stick's frame reads of the player's camera component.
struct PlayerCameraView {
  Matrix world;          ///< its world matrix; the third row is the view axis
  Matrix view;           ///< its view matrix
  Vector3 reference;     ///< its reference point: the point it follows, along its view axis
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
  /// Moves the player's camera from the render view she was drawn in to her new one (a view
  /// of kNoView, 10, is none): it leaves the old view and feeds the new one.
  virtual void BindView(Instance& player, int32_t oldView, int32_t newView) = 0;
  /// Takes the player's camera component out of the camera array (nothing without one).
  virtual void RemoveCamera(Instance& player) = 0;
};

class LeastPlayerCameraService final : public PlayerCameraService {
 public:
  void SetFreeMode(Instance&, bool) override {}
  bool GetView(Instance&, PlayerCameraView*) override { return false; }
  void BindView(Instance&, int32_t, int32_t) override {}
  void RemoveCamera(Instance&) override {}
};

ServiceSlot<PlayerCameraService>& PlayerCameraServiceSlot();
inline PlayerCameraService& GetPlayerCameraService() { return PlayerCameraServiceSlot().Get(); }

}  // namespace zyn
