#pragma once
// What the player's remaining activities ask of the layers above her: the single vision-mode
// state (0 idle, 1 active, 2 stopping) with its start and stop, and the sound channels' fall
// effect. In the least world the vision mode stays idle and starts nothing, and no fall effect
// plays.
//
//   if (zyn::GetPlayerActivityWorld().VisionState() != 0) zyn::GetPlayerActivityWorld().StopVision(*owner);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerActivityWorld {
 public:
  virtual ~PlayerActivityWorld() = default;
  /// The vision mode's state word.
  virtual uint32_t VisionState() = 0;
  /// Starts the vision mode for her in the mode (unless it is active, she is excluded or the
  /// game state refuses it).
  virtual void StartVision(Instance& player, int32_t mode) = 0;
  /// When active: the vision mode stops (its effects fade out).
  virtual void StopVision(Instance& player) = 0;
  /// Switches the sound channels' fall effect off when she is controlled on this station.
  virtual void StopFallSoundEffect(Instance& player) = 0;
};

class LeastPlayerActivityWorld final : public PlayerActivityWorld {
 public:
  uint32_t VisionState() override { return 0; }
  void StartVision(Instance&, int32_t) override {}
  void StopVision(Instance&) override {}
  void StopFallSoundEffect(Instance&) override {}
};

ServiceSlot<PlayerActivityWorld>& PlayerActivityWorldSlot();
/// The world in force; never null.
inline PlayerActivityWorld& GetPlayerActivityWorld() { return PlayerActivityWorldSlot().Get(); }

}  // namespace zyn
