#pragma once
// What the effect spawning did over a run, for the benchmark's log.
//
//   zyn::LogEffectSpawnSummary();   // "[Effects] spawning ..."

#include <cstdint>

namespace zyn {

struct EffectSpawnCounters {
  /// References handed to SpawnEffect, by the kinds with an action, and all others.
  uint64_t emitters = 0;
  uint64_t flashes = 0;
  uint64_t rumbles = 0;
  uint64_t lights = 0;
  uint64_t stops = 0;
  uint64_t kills = 0;
  uint64_t winds = 0;
  uint64_t fxInstances = 0;
  uint64_t meshBits = 0;
  uint64_t others = 0;
  /// Effects the request drains ended or let end.
  uint64_t drained = 0;
};

EffectSpawnCounters& GetEffectSpawnCounters();
/// Counts one reference of the kind.
void CountEffectReference(uint16_t kind);
/// "[Effects] spawning ...": the references by kind, the live effects and the drained
/// requests; then the instance effects' frame means.
void LogEffectSpawnSummary();
/// "[Effects] instance effects per frame ...": each count of the effects frames, its mean
/// and its largest frame.
void LogInstanceEffectsFrames();

}  // namespace zyn
