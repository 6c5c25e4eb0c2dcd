#pragma once
// What the player's animation-graph camera values read of her camera above the player: the
// state of her camera view now and the one before it. The camera system installs the real
// reads; the least camera has no camera component, so every camera value reads 0.
//
//   zyn::PlayerGraphCameraStates states;
//   if (zyn::GetPlayerGraphCamera().Read(*owner, player.viewIndex, &states)) pitch = states.viewAxis.z;

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// Her camera view's current state and the one before it.
struct PlayerGraphCameraStates {
  uint8_t isDefault = 1;  ///< the current state is a default-constructed one (no view yet)
  Vector3 viewAxis = {};  ///< the current state's view axis
  Quaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  Quaternion previousRotation = {0.0f, 0.0f, 0.0f, 1.0f};
};

class PlayerGraphCamera {
 public:
  virtual ~PlayerGraphCamera() = default;
  /// The states of her camera view `view`; false (out untouched) when she has no camera
  /// component.
  virtual bool Read(Instance& player, int32_t view, PlayerGraphCameraStates* out) = 0;
};

class LeastPlayerGraphCamera final : public PlayerGraphCamera {
 public:
  bool Read(Instance&, int32_t, PlayerGraphCameraStates*) override { return false; }
};

ServiceSlot<PlayerGraphCamera>& PlayerGraphCameraSlot();
inline PlayerGraphCamera& GetPlayerGraphCamera() { return PlayerGraphCameraSlot().Get(); }

}  // namespace zyn
