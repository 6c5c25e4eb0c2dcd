/*
 * Finds an instance's placement data through its stream component, using the unit that placed it
 * rather than its current one.
 */
#include "game/npc/population/PlacementSection.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"

bool PlacementSectionOf(const zyn::Instance& instance, PlacementSection* out) {
  const zyn::StreamComponent* stream = zyn::GetStreamComponent(&instance);
  const zyn::StreamUnit* unit = stream != nullptr ? zyn::FindStreamUnit(stream->placementUnitId) : nullptr;
  // On failure `out` is left untouched.
  if (unit == nullptr || unit->unitData == nullptr) return false;
  out->data = unit->unitData;
  out->size = unit->unitDataSize;
  return true;
}
