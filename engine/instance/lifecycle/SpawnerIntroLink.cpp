/*
 * Copies a spawner's placement and birth parameters into the intro component of an instance it
 * made. A live spawner supplies both pointers; failing that, its placement record in a loaded unit
 * supplies the birth parameters alone.
 */
#include "engine/instance/lifecycle/SpawnerIntroLink.h"

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

SpawnerIntro IntroOfSpawner(const Instance& spawner) {
  const IntroComponent* intro = GetIntroComponent(&spawner);
  if (intro == nullptr) return {};
  return {intro->introRecord, intro->birthParams};
}

bool LinkIntroToSpawner(Instance& instance, uint32_t spawnerIntroId) {
  IntroComponent* intro = GetIntroComponent(&instance);
  if (intro == nullptr) return false;
  const Instance* spawner = FindInstanceByIntroID(spawnerIntroId);
  // The id can resolve to the instance itself, whose own intro would add nothing, so that case
  // goes on to the placement record.
  if (spawner != nullptr && spawner != &instance && GetIntroComponent(spawner) != nullptr) {
    const SpawnerIntro taken = IntroOfSpawner(*spawner);
    intro->introRecord = taken.placement;
    intro->birthParams = taken.birthParams;
    return true;
  }
  // A spawner not born (yet, or again) still has its placement record while its unit is loaded.
  const IntroRecord* record = FindIntroInLoadedUnits(spawnerIntroId, nullptr);
  if (record == nullptr) return false;
  // Only the parameters come from here; introRecord keeps its earlier value.
  intro->birthParams = record->birthParameters.Get();
  return true;
}

}  // namespace zyn
