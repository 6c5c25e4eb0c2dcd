/*
 * Keeps one slot for the animation system, created on first use with the game's runtime inside.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationRuntime.h"

namespace zyn {

ServiceSlot<AnimationSystem>& AnimationSystemSlot() {
  static ServiceSlot<AnimationSystem> slot(GetAnimationRuntime(), ServiceDefault::kReal);
  return slot;
}

AnimationSystem& GetAnimationSystem() { return AnimationSystemSlot().Get(); }

}  // namespace zyn
