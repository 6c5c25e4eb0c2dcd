#pragma once
// The animation system as level changes drive it: its reset before a level loads. The
// animation graph is not built yet: this least system does nothing.
//
//   zyn::GetAnimationSystem().Reset();

namespace zyn {

class AnimationSystem {
 public:
  virtual ~AnimationSystem() = default;
  /// Resets animation between levels.
  virtual void Reset() {}
};

/// The animation system in force (the least one unless another is installed).
AnimationSystem& GetAnimationSystem();
/// Installs a system (tests; null restores the least one). The caller keeps it alive.
void SetAnimationSystem(AnimationSystem* system);

}  // namespace zyn
