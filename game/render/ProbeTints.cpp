/*
 * Writes one neutral tint into each entry of the probe tint table, replacing earlier values.
 */
#include "game/render/ProbeTints.h"

#include "engine/scene/cells/LightProbeData.h"
#include "engine/scene/queries/LightProbeLookup.h"

namespace zyn {

void SetNeutralProbeTints() {
  for (uint32_t entry = 0; entry < SceneProbeGroup::kTintEntries; ++entry) SetProbeVector(entry, kNeutralProbeTint);
}

}  // namespace zyn
