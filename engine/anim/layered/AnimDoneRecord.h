#pragma once
// The record that tells a character's callbacks an animation is done: the instance, which of
// its state-control controllers the animation belongs to, and which system made the record
// (an old-animation alarm or the animation graph). Runtime only: the instance is a real pointer.
//
//   zyn::AnimDoneRecord done{instance, 1, zyn::AnimDoneRecord::kFromGraph};
//   player.stateControl->SignalAnimationDone(&done);

#include <cstdint>

namespace zyn {

class Instance;

struct AnimDoneRecord {
  /// Origins: made for an old-animation alarm, or for the animation graph.
  static constexpr uint8_t kFromOldAlarm = 0;
  static constexpr uint8_t kFromGraph = 1;

  Instance* instance;
  uint8_t controller;  ///< the controller index the animation belongs to
  uint8_t origin;      ///< kFromOldAlarm or kFromGraph
};

}  // namespace zyn
