#include "engine/fx/spawn/EffectSpawnSummary.h"

#include "engine/core/log/Log.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectReference.h"

namespace zyn {

namespace {

EffectSpawnCounters g_counters;

unsigned long long U(uint64_t value) { return static_cast<unsigned long long>(value); }

}  // namespace

EffectSpawnCounters& GetEffectSpawnCounters() { return g_counters; }

void CountEffectReference(uint16_t kind) {
  switch (kind) {
    case EffectReference::kParticleEmitter:
    case EffectReference::kParticleEmitterAlso:
      ++g_counters.emitters;
      break;
    case EffectReference::kFlash:
      ++g_counters.flashes;
      break;
    case EffectReference::kRumble:
      ++g_counters.rumbles;
      break;
    case EffectReference::kStop:
    case EffectReference::kStopAlso:
      ++g_counters.stops;
      break;
    case EffectReference::kKill:
    case EffectReference::kKillAlso:
      ++g_counters.kills;
      break;
    case EffectReference::kTimedWind:
      ++g_counters.winds;
      break;
    case EffectReference::kFXInstance:
      ++g_counters.fxInstances;
      break;
    case EffectReference::kMeshPartBit:
      ++g_counters.meshBits;
      break;
    default:
      ++g_counters.others;
      break;
  }
}

void LogEffectSpawnSummary() {
  uint32_t live = 0;
  ForEachEffect([&](EffectInstance&) { ++live; });
  const EffectSpawnCounters& c = g_counters;
  Log("[Effects] spawning: emitters %llu, flashes %llu, rumble %llu, stops %llu, kills %llu, winds %llu, FX instances "
      "%llu, mesh bits %llu, no action %llu; live effects %u, effect blocks %llu; drained requests %llu",
      U(c.emitters), U(c.flashes), U(c.rumbles), U(c.stops), U(c.kills), U(c.winds), U(c.fxInstances), U(c.meshBits),
      U(c.others), live, U(GetEffectBlockCounts().made - GetEffectBlockCounts().freed), U(c.drained));
}

}  // namespace zyn
