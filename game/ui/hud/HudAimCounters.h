#pragma once
// What the reticle, the ammunition counter and the world indicators did, for the HUD line:
// reticle frames drawn, member writes and calls skipped because the value shown had not
// changed, ammunition updates, indicators drawn, their member writes and line-of-sight rays.
//
//   ++GetHudAimCounters().reticleFrames;

#include <cstdint>

namespace zyn {

struct HudAimCounters {
  uint64_t reticleFrames = 0;
  uint64_t writesSkipped = 0;
  uint64_t ammoUpdates = 0;
  uint64_t indicatorsDrawn = 0;
  uint64_t indicatorWrites = 0;
  uint64_t raysCast = 0;
};

HudAimCounters& GetHudAimCounters();

}  // namespace zyn
