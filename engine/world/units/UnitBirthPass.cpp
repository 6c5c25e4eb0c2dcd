/*
 * Turns the placements of loaded units into scheduled births and then lets the birth queues run.
 * RunUnitBirthPasses looks for units whose state is loaded plus the awaiting bit, BirthUnitIntros
 * queues what such a unit has ready, and the bit is cleared once the unit has been handled. Far
 * models and pending removals are dealt with before new births are scheduled.
 */
#include "engine/world/units/UnitBirthPass.h"

#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/TimeBudget.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/imf/ImfStreamingManager.h"
#include "engine/world/units/UnitActivationManager.h"

namespace zyn {

namespace {

bool AwaitsBirthPass(const StreamUnit& unit) {
  return (unit.state & ~StreamUnit::kAwaitingBirthPass) == StreamUnit::kLoaded &&
         (unit.state & StreamUnit::kAwaitingBirthPass) != 0;
}

}  // namespace

bool BirthUnitIntros(StreamUnit* unit) {
  if (unit == nullptr || unit->unitData == nullptr) return true;
  // The false result keeps the awaiting bit set, so the sub-unit is tried again on a later pass.
  if (unit->parent != nullptr && unit->isSubUnit != 0) return false;
  const UnitContents* contents = unit->unitData->contents.Get();
  if (contents == nullptr) return true;
  const PartMask active = GetActivePartMask(*unit);
  const Ptr32<IntroRecord>* intros = contents->intros.Get();
  for (uint32_t i = 0; i < contents->introCount; ++i) {
    IntroRecord* intro = intros[i].Get();
    if (intro == nullptr || (intro->birthFlags & kIntroBorn) != 0) continue;
    // The queued flag keeps an intro from being scheduled twice when its unit goes through the
    // pass again.
    if ((intro->introFlags & (kIntroNeverRequested | kIntroQueued)) != 0 || !active.Test(intro->part)) continue;
    SavedBirthRecord saved;
    if (!FindSavedBirthRecord(intro->uniqueId, saved) || saved.kind != kSavedPlacedInstance)
      ScheduleIntroBirth(*intro, static_cast<int16_t>(unit->unitId));
    else if (saved.unitId == unit->unitId)
      ScheduleSavedBirth(saved, intro);
  }
  if (IsDistanceActivatedUnit(*unit)) StreamInNearImfModels(*unit);
  return true;
}

bool RunUnitBirthPasses(const TimeBudget& budget) {
  StreamOutFarImfModelsOfAllUnits();
  ProcessPendingInstanceRemovals(RemovalKind::kWithUnit, false, false);
  bool ranOut = false;
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots && !ranOut; ++i) {
    if (!AwaitsBirthPass(units[i]) || !BirthUnitIntros(&units[i])) continue;
    units[i].state &= static_cast<uint8_t>(~StreamUnit::kAwaitingBirthPass);
    ranOut = budget.IsUsedUp();
  }
  // ProcessPendingBirths stands first because || would skip it once ranOut is true, and the births
  // queued above would not be processed.
  return ProcessPendingBirths(budget) || ranOut;
}

}  // namespace zyn
