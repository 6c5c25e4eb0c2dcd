#pragma once
// The benchmark's harbour scene: a water volume in the harbour where a crate floats, and a
// burning brazier beside a wooden crate that its heat sets alight. Each frame the water's
// contacts are processed (after their flow jobs) and counted, and the fire states the brazier
// and the crate reach are noted; at the benchmark's end one log line gives the water contacts
// per frame, the bodies floated and the fire states reached. (The brazier's and the beacon's
// effects start with them, from their objects' effect lists.)
//
//   UpdateHarbourScene();   // each frame, before the physics
//   LogHarbourScene();      // the benchmark's end

#include <cstdint>

namespace zyn {

/// The object ids of the harbour water, the brazier and the wooden crate.
inline constexpr uint16_t kHarbourWaterObject = 31;
inline constexpr uint16_t kBrazierObject = 32;
inline constexpr uint16_t kWoodenCrateObject = 33;

void UpdateHarbourScene();
void LogHarbourScene();

}  // namespace zyn
