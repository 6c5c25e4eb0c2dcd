/*
 * Implements the fallback part services that need just the unit's own data, and owns the slot
 * through which the services are reached. The first-registration queries go through FindUnitPart,
 * which turns an index into a settings record, and ShowPart passes one visibility value to cells,
 * part flags and, if asked, lights.
 */
#include "engine/world/units/UnitPartServices.h"

#include <chrono>
#include <thread>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/units/LeastUnitPartServices.h"
#include "engine/world/streaming/PartCells.h"
#include "engine/world/lights/PartLights.h"
#include "engine/world/units/UnitActivationManager.h"

namespace zyn {

namespace {
constexpr auto kWaitSleep = std::chrono::milliseconds(5);

const UnitPart* FindUnitPart(const StreamUnit& unit, int32_t part) {
  // This range test is the guard for the access below, so it relies on the count being 0 for a
  // unit without settings.
  if (part < 0 || part >= GetUnitPartCount(unit)) return nullptr;
  return &unit.unitData->settings->parts.Get()[part];
}
}  // namespace

int32_t LeastUnitPartServices::GetPartCount(const StreamUnit& unit) { return GetUnitPartCount(unit); }

bool LeastUnitPartServices::IsPartInitiallyActive(const StreamUnit& unit, int32_t part) {
  const UnitPart* record = FindUnitPart(unit, part);
  return record != nullptr && record->activeAtFirstRegistration != 0;
}

bool LeastUnitPartServices::IsPartInitiallyRequested(const StreamUnit& unit, int32_t part) {
  const UnitPart* record = FindUnitPart(unit, part);
  return record != nullptr && record->requestedAtFirstRegistration != 0;
}

void LeastUnitPartServices::ShowPart(StreamUnit& unit, int32_t part, bool shown, bool withLights) {
  SetPartCellsVisible(unit, part, shown);
  ApplyPartFlags(unit, part, shown);
  if (withLights) ApplyPartLights(unit, part, shown);
}

void LeastUnitPartServices::WaitStep() { std::this_thread::sleep_for(kWaitSleep); }

ServiceSlot<UnitPartServices>& UnitPartServicesSlot() {
  // Declared before the slot that is built on it, so it is destroyed after the slot.
  static LeastUnitPartServices least;
  static ServiceSlot<UnitPartServices> slot(least);
  return slot;
}

}  // namespace zyn
