#include "engine/anim/AnimationSystem.h"

namespace zyn {

namespace {
AnimationSystem g_leastSystem;
AnimationSystem* g_system = &g_leastSystem;
}  // namespace

AnimationSystem& GetAnimationSystem() { return *g_system; }
void SetAnimationSystem(AnimationSystem* system) { g_system = system != nullptr ? system : &g_leastSystem; }

}  // namespace zyn
