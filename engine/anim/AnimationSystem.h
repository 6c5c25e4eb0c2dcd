#pragma once
// The animation system as game initialisation and level changes drive it: its set-up, the
// game's end-of-frame hook, the in-game frame's end-of-update and two late steps, and
// its reset before a level loads. The animation graph is not
// built yet: this least system does nothing.
//
//   zyn::GetAnimationSystem().SetUp();  zyn::GetAnimationSystem().InstallEndOfFrameHook();
//   zyn::GetAnimationSystem().Reset();

namespace zyn {

class AnimationSystem {
 public:
  virtual ~AnimationSystem() = default;
  /// Resets animation between levels.
  virtual void Reset() {}
  /// Sets the system up (game initialisation).
  virtual void SetUp() {}
  /// Installs the game's end-of-frame hook.
  virtual void InstallEndOfFrameHook() {}
  virtual void EndOfUpdateStep() {}
  virtual void FirstLateStep() {}
  virtual void SecondLateStep() {}
};

/// The system in force (the least one unless another is installed).
AnimationSystem& GetAnimationSystem();
/// Installs a system (tests; null restores the least one). The caller keeps it alive.
void SetAnimationSystem(AnimationSystem* system);

}  // namespace zyn
