#include "engine/anim/AnimationSystem.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<AnimationSystem> g_system;
}  // namespace

AnimationSystem& GetAnimationSystem() { return g_system.Get(); }
void SetAnimationSystem(AnimationSystem* system) { g_system.Set(system); }

}  // namespace zyn
