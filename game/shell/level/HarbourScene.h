#pragma once
// The benchmark's harbour scene: a water volume in the harbour where a crate floats, and a
// burning brazier beside a wooden crate that its heat sets alight. Each frame the water's
// contacts are processed (after their flow jobs) and counted, and the fire states the brazier
// and the crate reach are noted; at the benchmark's end one log line gives the water contacts
// per frame, the bodies floated and the fire states reached. The brazier and the beacon start
// their emitters at the level start.
//
//   StartHarbourEffects();  // each frame, before the effects' emitter passes
//   UpdateHarbourScene();   // each frame, before the physics
//   LogHarbourScene();      // the benchmark's end

#include <cstdint>

namespace zyn {

/// The object ids of the harbour water, the brazier and the wooden crate.
inline constexpr uint16_t kHarbourWaterObject = 31;
inline constexpr uint16_t kBrazierObject = 32;
inline constexpr uint16_t kWoodenCrateObject = 33;
/// The lighthouse's beacon.
inline constexpr uint16_t kBeaconObject = 19;

/// The level start's effects: the brazier's flame and smoke and the beacon's glow, one emitter
/// per record of their default effect sets, each once, as soon as it is there; before the
/// emitter passes start.
void StartHarbourEffects();
/// Forgets the started effects, once the level change has released every emitter.
void ResetHarbourEffects();
void UpdateHarbourScene();
void LogHarbourScene();

}  // namespace zyn
