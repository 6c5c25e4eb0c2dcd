/*
 * Gathers figures from the effects component table, the emitter definitions, the wind system and
 * the effects layer into one log line.
 */
#include "engine/fx/EffectsSummary.h"

#include "engine/core/log/Log.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/FXComponent.h"
#include "engine/fx/WindSystem.h"

namespace zyn {

void LogEffectsSummary() {
  const EmitterDefinitionCounters& definitions = GetEmitterDefinitionCounters();
  const WindSystem& wind = GetWindSystem();
  const EffectsLayer& effects = GetEffectsLayer();
  int fading = 0;
  // Counts channels by their current value, so one resting at 100 counts, while one still at 0
  // with a higher target does not.
  for (int channel = 0; channel < kFadeChannelCount; ++channel) fading += effects.GetFadeChannel(channel) != 0.0f ? 1 : 0;
  Log("[Effects] components %u (most %u), fading %u, definitions live %u of %u built (most %u, %u refused), wind sources %d with %d nodes at clock %d, "
      "fade channels active %d",
      FXComponentTable().Count(), FXComponentTable().PeakCount(), CountFadingComponents(), definitions.live,
      definitions.built, definitions.highWater, definitions.refused, wind.usedSlots, wind.nodesInUse,
      wind.clock, fading);
}

}  // namespace zyn
