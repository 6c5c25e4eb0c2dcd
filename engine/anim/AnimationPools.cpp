#include "engine/anim/AnimationPools.h"

namespace zyn {

namespace {
AnimationPools g_poolsStorage;
AnimationPools* g_pools = nullptr;
}  // namespace

void CreateAnimationPools() {
  if (g_pools != nullptr) return;
  g_pools = &g_poolsStorage;
  g_pools->largeInUse = 1;  // the first entry of the second pool, taken and cleared
}

const AnimationPools* GetAnimationPools() { return g_pools; }

}  // namespace zyn
