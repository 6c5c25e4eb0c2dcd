/*
 * Runs the world's light work for one frame in a fixed order: listeners, light groups and unit
 * light blends, then the sun slots of the loaded stream units. The wider entry point runs that
 * step first, so the dynamic lights and the view's evaluation follow it.
 */
#include "engine/world/WorldLightStep.h"

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/DynamicLights.h"
#include "engine/world/LightGroups.h"
#include "engine/world/LightsForView.h"
#include "engine/world/SunLight.h"
#include "engine/world/UnitLights.h"
#include "engine/world/UnitStreamingHooks.h"
#include "engine/world/WorldLightManager.h"

namespace zyn {

void RunWorldLightStep(float step) {
  WorldLightManager* manager = GetWorldLightManager();
  // Ends this step only; UpdateWorldLights still goes on to the dynamic lights and the view.
  if (manager == nullptr) return;
  manager->UpdateListeners();
  AdvanceLightGroups(step);
  AdvanceUnitLightBlends(step);
  // Read once, so every unit in the loop gets the same answer.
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
  if (view.unitId >= 0) SelectUnitSun(view.unitId);
}

}  // namespace zyn
