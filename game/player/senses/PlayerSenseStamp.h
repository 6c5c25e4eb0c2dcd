#pragma once
// A sense's current target taken with a time: the handle of what sense `index` targets now
// and the game time, in ms, some seconds from now (a deadline or a mark its holder compares
// with the game clock by differences).
//
//   zyn::PlayerSenseStamp stamp(player.senses);
//   stamp.TakeSenseTarget(2.0f, 0);       // sense 0's target, due in 2 s
//   if (zyn::GetInstance(stamp.target) != nullptr) ...
//
// Main thread only.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class PlayerSenses;

class PlayerSenseStamp {
 public:
  explicit PlayerSenseStamp(PlayerSenses& senses) : senses_(&senses) {}

  /// When sense `index` has a current target that resolves, keeps its handle and the game
  /// clock plus `seconds`; otherwise the stamp stays as it was.
  void TakeSenseTarget(float seconds, int32_t index);

  InstanceHandle target{0, 0};
  /// The game clock's ms at which the stamp falls due (wraps with the clock).
  uint32_t timeMs = 0;

 private:
  PlayerSenses* senses_;
};

}  // namespace zyn
