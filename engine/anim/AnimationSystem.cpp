#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationRuntime.h"

namespace zyn {

ServiceSlot<AnimationSystem>& AnimationSystemSlot() {
  static ServiceSlot<AnimationSystem> slot(GetAnimationRuntime());
  return slot;
}

AnimationSystem& GetAnimationSystem() { return AnimationSystemSlot().Get(); }

}  // namespace zyn
