#include "engine/world/WorldLightStep.h"

#include "engine/world/DynamicLights.h"
#include "engine/world/LightGroups.h"
#include "engine/world/LightsForView.h"
#include "engine/world/UnitLights.h"
#include "engine/world/WorldLightManager.h"

namespace zyn {

void RunWorldLightStep(float step) {
  WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return;
  manager->UpdateListeners();
  AdvanceLightGroups(step);
  AdvanceUnitLightBlends(step);
}

void UpdateWorldLights(float step, const LightView& view) {
  RunWorldLightStep(step);
  UpdateDynamicLights();
  UpdateLightsForView(view);
}

}  // namespace zyn
