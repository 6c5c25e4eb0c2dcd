#pragma once
// What the reticle and the ammunition counter did, for the HUD line: reticle frames drawn,
// member writes and calls skipped because the value shown had not changed, ammunition updates.
//
//   ++GetHudAimCounters().reticleFrames;

#include <cstdint>

namespace zyn {

struct HudAimCounters {
  uint64_t reticleFrames = 0;
  uint64_t writesSkipped = 0;
  uint64_t ammoUpdates = 0;
};

HudAimCounters& GetHudAimCounters();

}  // namespace zyn
