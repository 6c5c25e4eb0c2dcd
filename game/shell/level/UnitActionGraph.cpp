/*
 * Ties the lifetime of an action graph to its world unit, with unit.actionGraph as the only mark
 * that one exists.
 */
#include "game/shell/level/UnitActionGraph.h"

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/actiongraph/ActionGraphServices.h"

namespace zyn {

void RegisterUnitActionGraph(StreamUnit& unit) {
  // A unit that already has its graph is left alone, so repeated calls do not build a second one.
  if (unit.actionGraph != nullptr || unit.unitData == nullptr) return;
  const UnitSettings* settings = unit.unitData->settings.Get();
  if (settings == nullptr || settings->actionGraphId == 0) return;
  const GraphDataRef data = ActionGraphServicesSlot().Get().FindGraphData(settings->actionGraphId);
  if (data.header == nullptr) return;
  unit.actionGraph = ActionGraphManager::Get().CreateUnitGraph(data, unit.unitId);
}

void DropUnitActionGraph(StreamUnit& unit) {
  if (unit.actionGraph == nullptr) return;
  ActionGraphManager::Get().DestroyGraph(unit.actionGraph);
  // Cleared so that a second drop does nothing and a later register can build again.
  unit.actionGraph = nullptr;
}

}  // namespace zyn
