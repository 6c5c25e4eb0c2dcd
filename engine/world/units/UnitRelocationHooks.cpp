#include "engine/world/units/UnitRelocationHooks.h"

#include "engine/world/imf/ImfJobs.h"
#include "engine/world/units/UnitSignals.h"

namespace zyn {

namespace {

// Until the subsystems land, the relocation's outside steps do nothing; the world's own
// signals and IMF jobs are handled here.
class LeastUnitRelocationHooks final : public UnitRelocationHooks {
 public:
  void PreRelocate(UnitData&) override {}
  uint16_t GetPlayerObjectId() override { return 0; }
  void SetUpScene(StreamUnit&) override {}
  void HookUpUnitSignals(StreamUnit& unit, StreamUnit* other) override { zyn::HookUpUnitSignals(unit, other); }
  void AnnounceToSceneStreaming(StreamUnit&) override {}
  void RegisterObjectives(StreamUnit&) override {}
  void StartUnitStartGraph(StreamUnit&) override {}
  void StartCheckpointGraph(StreamUnit&, const IntroRecord*) override {}
  void QueueImfJobsForArrivingUnit(StreamUnit& unit, bool runAll) override { QueueWorldImfJobs(unit, runAll); }
  void OnNavigationUnitArrived(StreamUnit&) override {}
  void AddCollisionItems(StreamUnit&) override {}
  void OnEffectsUnitArrived(StreamUnit&) override {}
  void OnEffectEmittersUnitArrived(StreamUnit&) override {}
  void ClearLightGroups(StreamUnit&) override {}
  void RegisterActionGraph(StreamUnit&) override {}
};

}  // namespace

void QueueWorldImfJobs(StreamUnit& unit, bool runAll) {
  QueueImfJobsForArrivingUnit(unit);
  if (runAll) GetImfJobs().Run(ImfJobBudget::kUnlimited);  // a level unit starts with its trees built
}

ServiceSlot<UnitRelocationHooks>& UnitRelocationHooksSlot() {
  static LeastUnitRelocationHooks least;
  static ServiceSlot<UnitRelocationHooks> slot(least);
  return slot;
}

}  // namespace zyn
