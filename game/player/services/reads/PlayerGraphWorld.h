#pragma once
// What the player's animation-graph getters and condition callback ask of the layers above
// the player: the camera bytes of her replicated network object, the play and tertiary
// clocks, and the stamps of her animation graph's timers. The least world has no network
// object, both clocks at 0 and every timer stamped 0.
//
//   zyn::PlayerNetCameraBytes bytes;
//   if (zyn::GetPlayerGraphWorld().ReadNetCamera(*owner, &bytes)) pitch = bytes.aimPitch * kRadiansPerDegree;

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The camera bytes of her network object: aim pitch and camera world pitch in degrees, the
/// camera yaw offset in units of 1/127.
struct PlayerNetCameraBytes {
  int8_t aimPitch = 0;
  int8_t cameraWorldPitch = 0;
  int8_t cameraYawOffset = 0;
};

class PlayerGraphWorld {
 public:
  virtual ~PlayerGraphWorld() = default;
  /// Her network object's camera bytes; false (out untouched) without a network object.
  virtual bool ReadNetCamera(Instance& player, PlayerNetCameraBytes* out) = 0;
  virtual uint32_t PlayTimeMs() = 0;
  virtual uint32_t TertiaryClockMs() = 0;
  /// The play-clock stamp at which timer `id` of the owner's animation graph last started.
  virtual uint32_t GraphTimerStamp(Instance& owner, uint32_t id) = 0;
};

class LeastPlayerGraphWorld final : public PlayerGraphWorld {
 public:
  bool ReadNetCamera(Instance&, PlayerNetCameraBytes*) override { return false; }
  uint32_t PlayTimeMs() override { return 0; }
  uint32_t TertiaryClockMs() override { return 0; }
  uint32_t GraphTimerStamp(Instance&, uint32_t) override { return 0; }
};

ServiceSlot<PlayerGraphWorld>& PlayerGraphWorldSlot();
inline PlayerGraphWorld& GetPlayerGraphWorld() { return PlayerGraphWorldSlot().Get(); }

}  // namespace zyn
