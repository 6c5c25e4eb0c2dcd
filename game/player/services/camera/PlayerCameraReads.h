#pragma once
// What the player's turning and quick-turn activities read of her active camera controller:
// its yaw (radians), the aim camera's second angle, its pitch, position and view direction,
// its kind; the three options of a kind-10 controller the quick turn switches off and on; and
// whether a camera category is enabled. The camera installs the real reads; the least camera
// has no camera component (its reads are zero: yaw 0) and every category enabled.
//
//   zyn::PlayerCameraState camera;
//   if (zyn::GetPlayerCameraReads().Read(*owner, &camera)) start = zyn::WrapAnglePi(camera.yaw);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The active controller of the player's camera component.
struct PlayerCameraState {
  /// The controller kind whose three options the quick turn switches.
  static constexpr int32_t kQuickTurnOptionsKind = 10;

  float yaw = 0.0f;        ///< radians
  float aimAngle = 0.0f;   ///< the aim camera's second angle; 0 for the others
  float pitch = 0.0f;      ///< radians
  Vector3 position = {};
  Vector3 viewDirection = {0.0f, 1.0f, 0.0f, 0.0f};
  int32_t kind = 0;
};

class PlayerCameraReads {
 public:
  virtual ~PlayerCameraReads() = default;
  /// Her camera component's active controller; false (out untouched) without a component.
  virtual bool Read(Instance& player, PlayerCameraState* out) = 0;
  /// Switches the three options of a kind-10 active controller; nothing for other kinds.
  virtual void SetQuickTurnOptions(Instance& player, bool on) = 0;
  /// The first of the three switches of a camera category (true for a key never set).
  virtual bool IsCategoryEnabled(uint32_t key) = 0;
};

class LeastPlayerCameraReads final : public PlayerCameraReads {
 public:
  bool Read(Instance&, PlayerCameraState*) override { return false; }
  void SetQuickTurnOptions(Instance&, bool) override {}
  bool IsCategoryEnabled(uint32_t) override { return true; }
};

ServiceSlot<PlayerCameraReads>& PlayerCameraReadsSlot();
inline PlayerCameraReads& GetPlayerCameraReads() { return PlayerCameraReadsSlot().Get(); }

}  // namespace zyn
