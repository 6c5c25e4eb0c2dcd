/*
 * Runs one frame of world lighting in a fixed order: listeners, light groups and unit blends
 * first, then sun slots of loaded units, then dynamic lights, the view's evaluation and its unit's
 * sun. Without a light manager the first stage does nothing, yet the later ones still run.
 */
#include "engine/world/lights/WorldLightStep.h"

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/lights/DynamicLights.h"
#include "engine/world/lights/LightGroups.h"
#include "engine/world/lights/LightsForView.h"
#include "engine/world/lights/SunLight.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/streaming/UnitStreamingHooks.h"
#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

void RunWorldLightStep(float step) {
  WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return;
  manager->UpdateListeners();
  AdvanceLightGroups(step);
  AdvanceUnitLightBlends(step);
  const bool cinematic = UnitStreamingHooksSlot().Get().IsCinematicActive();
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    if (units[i].GetState() == StreamUnit::kLoaded) MaintainSunSlots(units[i], cinematic);
  }
}

void UpdateWorldLights(float step, const LightView& view) {
  RunWorldLightStep(step);
  UpdateDynamicLights();
  UpdateLightsForView(view);
  // A negative unitId selects no unit's sun.
  if (view.unitId >= 0) SelectUnitSun(view.unitId);
}

}  // namespace zyn
