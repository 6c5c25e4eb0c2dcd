/*
 * Turns frame time into whole effect frames and wind ticks, carrying each remainder.
 */
#include "engine/fx/spawn/EffectClocks.h"

namespace zyn {

namespace {

EffectClocks g_clocks;

}  // namespace

void EffectClocks::Reset() { *this = EffectClocks{}; }

void EffectClocks::Advance(int32_t ticks) {
  frameTicks = ticks > 0 ? ticks : 0;
  effectTickAccumulator += frameTicks;
  // From empty accumulators, two frames of 6144 ticks give 1 and then 2 effect frames, and 3 wind
  // ticks each.
  effectTicks = effectTickAccumulator / kEffectTicksPerFrame;
  effectTickAccumulator -= effectTicks * kEffectTicksPerFrame;
  windTickAccumulator += frameTicks;
  windTicks = windTickAccumulator / kWindTickTicks;
  windTickAccumulator -= windTicks * kWindTickTicks;
}

EffectClocks& GetEffectClocks() { return g_clocks; }

}  // namespace zyn
