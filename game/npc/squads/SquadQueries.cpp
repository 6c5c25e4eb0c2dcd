// Single facts of a squad: its room for engaging members, its attack-limit switch, its two
// distances, and the navigation areas under its object, one per layer, looked up once.
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/navigation/AIMiddleware.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"

namespace {

constexpr float kLayerAreaRange = 1000.0f;

}  // namespace

bool Squad::HasRoom() const { return CanEngage(); }

bool Squad::SettingsFlag1() const {
  return (settings_.Word(squad_settings::kAttackFlags) & squad_settings::kNoAttackLimits) != 0;
}

void Squad::SetDistances(float frontDistance, float assaultRange) {
  ringRadiusMin = frontDistance < 0.0f ? settings_.Float(squad_settings::kFrontDistance) : frontDistance;
  ringRadiusMax = assaultRange < 0.0f ? settings_.Float(squad_settings::kAssaultRange) : assaultRange;
}

void Squad::GetLayerArea(bfx::AreaHandle* out, uint32_t layer) {
  if (layer >= kNavLayers) {
    out->Reset();
    return;
  }
  bfx::AreaHandle& area = layerAreas[layer];
  if (!area.IsValid()) zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, owner->position, layer, kLayerAreaRange);
  *out = area;
}

void Squad::CheckLayerAreas() {
  for (bfx::AreaHandle& area : layerAreas)
    if (area.GetBlock() != nullptr && !area.IsValid()) area.Reset();
}

Squad* GetSquadIfSquadInstance(const zyn::Instance* instance) {
  if (instance == nullptr) return nullptr;
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  if (object == nullptr || object->familyId != kSquadFamily) return nullptr;
  return GetSquadOfInstance(instance);
}
