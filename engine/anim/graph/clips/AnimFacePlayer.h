#pragma once
// The face-animation layer an animated component may carry: the weight the face-fade node
// gives it each evaluation, its idle flag, its two fade options, and the two hooks of a
// face-animation player. This system has no such player: by default nothing plays and
// nothing is applied.

#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

struct AnimFacePlayer {
  using PlayingHook = bool (*)(const AnimFacePlayer& player);
  using ApplyHook = void (*)(const AnimFacePlayer& player, PoseSlot& pose);
  static bool NothingPlays(const AnimFacePlayer&) { return false; }
  static void NothingApplied(const AnimFacePlayer&, PoseSlot&) {}

  /// Whether a face animation is playing on the object.
  bool IsPlaying() const { return isPlaying(*this); }
  /// Applies the current face animation to a pose.
  void Apply(PoseSlot& pose) const { apply(*this, pose); }

  float weight = 0.0f;
  bool idle = true;
  uint8_t fadeInOnStart = 0;
  uint8_t fadeOutOnStop = 0;
  PlayingHook isPlaying = &NothingPlays;
  ApplyHook apply = &NothingApplied;
  void* user = nullptr;  // the player's own state
};

}  // namespace zyn
