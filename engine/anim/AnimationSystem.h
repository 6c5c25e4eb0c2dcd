#pragma once
// The animation system as game initialisation and level changes drive it: its set-up, the
// game's end-of-frame hook, the in-game frame's end-of-update and two late steps, and
// its reset before a level loads. The slot holds the game's runtime (AnimationRuntime.h) from
// the start; tests put a fake in for a scope.
//
//   zyn::GetAnimationSystem().SetUp();  zyn::GetAnimationSystem().InstallEndOfFrameHook();
//   zyn::GetAnimationSystem().Reset();

#include "engine/core/statics/Service.h"

namespace zyn {

class AnimationSystem {
 public:
  virtual ~AnimationSystem() = default;
  /// Resets animation between levels.
  virtual void Reset() = 0;
  /// Sets the system up (game initialisation).
  virtual void SetUp() = 0;
  /// Installs the game's end-of-frame hook.
  virtual void InstallEndOfFrameHook() = 0;
  virtual void EndOfUpdateStep() = 0;
  virtual void FirstLateStep() = 0;
  virtual void SecondLateStep() = 0;
};

/// The slot of the animation system in force (the game's runtime unless a test put in a fake).
ServiceSlot<AnimationSystem>& AnimationSystemSlot();
/// The animation system in force; never null.
AnimationSystem& GetAnimationSystem();

}  // namespace zyn
