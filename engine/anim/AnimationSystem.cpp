#include "engine/anim/AnimationSystem.h"

#include "engine/anim/LeastAnimationSystem.h"

namespace zyn {

ServiceSlot<AnimationSystem>& AnimationSystemSlot() {
  static LeastAnimationSystem least;
  static ServiceSlot<AnimationSystem> slot(least);
  return slot;
}

AnimationSystem& GetAnimationSystem() { return AnimationSystemSlot().Get(); }

}  // namespace zyn
