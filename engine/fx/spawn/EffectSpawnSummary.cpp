/*
 * Keeps one global set of running totals for effect spawning and writes it to the log, followed by
 * the per-frame figures of the instance effects. CountEffectReference adds to the totals by
 * reference kind, while the request drain adds its own count through GetEffectSpawnCounters.
 * Nothing here resets the totals, and live effects are counted afresh at each summary.
 */
#include "engine/fx/spawn/EffectSpawnSummary.h"

#include "engine/core/log/Log.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/instance/events/InstanceEffectsFrame.h"

namespace zyn {

namespace {

EffectSpawnCounters g_counters;

// The %llu format needs exactly this type, and uint64_t is a different one on some platforms.
unsigned long long U(uint64_t value) { return static_cast<unsigned long long>(value); }

}  // namespace

EffectSpawnCounters& GetEffectSpawnCounters() { return g_counters; }

// Counts references, not results: a stop reference adds one however many effects it ends. Kinds
// that share an action share a counter, so 10 and 12 both add to emitters.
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
    case EffectReference::kLight:
      ++g_counters.lights;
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
    // Any kind without a case above lands here and is logged as "no action".
    default:
      ++g_counters.others;
      break;
  }
}

void LogEffectSpawnSummary() {
  uint32_t live = 0;
  ForEachEffect([&](EffectInstance&) { ++live; });
  const EffectSpawnCounters& c = g_counters;
  // The arguments must keep the order and types of the format string. Blocks made minus blocks
  // freed gives those still allocated.
  Log("[Effects] spawning: emitters %llu, flashes %llu, rumble %llu, lights %llu, stops %llu, kills %llu, winds %llu, FX instances "
      "%llu, mesh bits %llu, no action %llu; live effects %u, effect blocks %llu; drained requests %llu",
      U(c.emitters), U(c.flashes), U(c.rumbles), U(c.lights), U(c.stops), U(c.kills), U(c.winds), U(c.fxInstances), U(c.meshBits),
      U(c.others), live, U(GetEffectBlockCounts().made - GetEffectBlockCounts().freed), U(c.drained));
  LogInstanceEffectsFrames();
}

void LogInstanceEffectsFrames() {
  const InstanceEffectsFrameTotals& t = GetInstanceEffectsFrameTotals();
  using C = InstanceEffectCount;
  // The largest frame values are indexed by the enum's number, so the array must follow the order
  // of InstanceEffectCount.
  const auto most = [&](C which) { return t.most[static_cast<uint32_t>(which)]; };
  // Each label takes a pair, the mean as %.2f and then the largest frame as %u; a new count needs
  // both arguments at the same place in the list.
  Log("[Effects] instance effects per frame over %llu frames, mean (max): fragment spawns %.2f (%u), effect events "
      "%.2f (%u), births with effects %.2f (%u), default effects %.2f (%u), attach-point effects %.2f (%u), stop "
      "requests %.2f (%u), kill requests %.2f (%u), drained requests %.2f (%u), lost anchors %.2f (%u)",
      U(t.frames), t.Mean(C::kFragmentSpawns), most(C::kFragmentSpawns), t.Mean(C::kEffectEvents),
      most(C::kEffectEvents), t.Mean(C::kBirthEffects), most(C::kBirthEffects), t.Mean(C::kDefaultEffects),
      most(C::kDefaultEffects), t.Mean(C::kAttachPointEffects), most(C::kAttachPointEffects),
      t.Mean(C::kStopRequests), most(C::kStopRequests), t.Mean(C::kKillRequests), most(C::kKillRequests),
      t.Mean(C::kDrainedRequests), most(C::kDrainedRequests), t.Mean(C::kLostAnchors), most(C::kLostAnchors));
}

}  // namespace zyn
