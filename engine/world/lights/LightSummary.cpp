/*
 * Walks the light manager's slots and its blend list to count what is registered, and puts the
 * counts into one line of text; LogLightSummary sends that line to the log.
 */
#include "engine/world/lights/LightSummary.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/world/lights/DynamicLights.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

std::string LightSummaryText() {
  const WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return "Lights: no light manager";
  unsigned registered = 0, withScene = 0, blends = 0;
  for (int32_t slot = 0; slot < manager->SlotCount(); ++slot) {
    const LightRecord* record = manager->GetLight(slot);
    // Slots can be empty, so SlotCount is an upper bound and not the number of lights.
    if (record == nullptr) continue;
    ++registered;
    if (record->sceneLight != nullptr) ++withScene;
  }
  for (const UnitLightBlend* blend = manager->blends; blend != nullptr; blend = blend->next) ++blends;
  // Room for the fixed text and four ten-digit counts.
  char text[160];
  std::snprintf(text, sizeof text, "Lights: %u registered (%u with scene lights), %u dynamic, %u unit light blends",
                registered, withScene, GetDynamicLightCount(), blends);
  return text;
}

void LogLightSummary() { Log("%s", LightSummaryText().c_str()); }

}  // namespace zyn
