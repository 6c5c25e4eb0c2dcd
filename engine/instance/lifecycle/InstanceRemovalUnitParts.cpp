/*
 * Empties a unit's part of the instances its placements made, spread over several calls by a time
 * budget. BeginUnitPartUnload records an entry, and ProcessUnitPartUnloads works on the front
 * entry until no matching instance remains, then erases it. RemoveUnitPartInstances does the
 * removing by queueing one instance at a time and running the pending removals. Those removals can
 * reach back into this code, so neither entries nor instance pointers are trusted across them.
 */
#include "engine/instance/lifecycle/InstanceRemovalUnitParts.h"

#include <cstddef>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/TimeBudget.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {

class LeastUnitPartUnloadSteps final : public UnitPartUnloadSteps {
 public:
  void CancelPartBirths(int32_t, int32_t) override {}
  void DropActionGraphs(Instance&) override {}
  void DropFinishedEffects() override {}
};

// Each pass over the pending removals runs twice: removals made by a removal get their turn.
constexpr int kRemovalRounds = 2;

std::vector<UnitPartUnload>& Unloads() {
  static std::vector<UnitPartUnload> unloads;
  return unloads;
}

// The placement record of an instance of the unit's part, or null.
IntroRecord* PartRecordOf(const Instance& instance, int32_t unitId, int32_t part) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  const IntroComponent* intro = GetIntroComponent(&instance);
  // The current unit is compared, not the placement unit, so an instance that has since moved to
  // another unit does not match. The const is cast away because the unload resets the record's
  // born mark.
  if (stream == nullptr || intro == nullptr || intro->placementRecord == nullptr) return nullptr;
  if (stream->currentUnitId != unitId || intro->placementRecord->part != part) return nullptr;
  return const_cast<IntroRecord*>(intro->placementRecord);
}

void ProcessWithUnit() {
  for (int round = 0; round < kRemovalRounds; ++round)
    ProcessPendingInstanceRemovals(RemovalKind::kWithUnit, false, false);
}

bool Matches(const UnitPartUnload& unload, int32_t unitId, int16_t part) {
  return unload.unitId == unitId && unload.part == part;
}

}  // namespace

ServiceSlot<UnitPartUnloadSteps>& UnitPartUnloadStepsSlot() {
  static LeastUnitPartUnloadSteps least;
  static ServiceSlot<UnitPartUnloadSteps> slot(least);
  return slot;
}

void BeginUnitPartUnload(int32_t unitId, int16_t part, bool detach) {
  std::vector<UnitPartUnload>& unloads = Unloads();
  // A repeated request returns before any step runs, and its detach choice is ignored in favour of
  // the first one.
  for (const UnitPartUnload& unload : unloads)
    if (Matches(unload, unitId, part)) return;
  // The flags come out as 0x1 without detach and 0x5 with it.
  unloads.push_back({unitId, part,
                     static_cast<uint8_t>(UnitPartUnload::kFirstPassPending | (detach ? UnitPartUnload::kDetach : 0))});
  UnitPartUnloadSteps& steps = UnitPartUnloadStepsSlot().Get();
  steps.CancelPartBirths(unitId, part);
  if (!detach) return;
  for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance)) {
    if (IntroRecord* record = PartRecordOf(*instance, unitId, part)) instance->DetachFromUnit(record, static_cast<uint16_t>(unitId), false);
  }
}

bool RemoveUnitPartInstances(const UnitPartUnload& unload, bool firstPass, const TimeBudget& budget) {
  bool stoppedEarly = false;
  Instance* instance = FirstUsedInstance();
  while (instance != nullptr) {
    // The walk covers all used instances and picks the part's own by their placement record, so an
    // instance born without a placement is passed over.
    IntroRecord* record = PartRecordOf(*instance, unload.unitId, unload.part);
    const bool spared = firstPass && instance->objectData != nullptr &&
                        (instance->objectData->headerFlags & kHeaderLeavesLast) != 0;
    if (record == nullptr || spared) {
      instance = NextUsedInstance(*instance);
      continue;
    }
    // The next one by handle: this step may free it as well as this one.
    const Instance* next = NextUsedInstance(*instance);
    const InstanceHandle nextHandle = next != nullptr ? next->handle : InstanceHandle{0, 0};
    // The kept flag must be cleared before ProcessWithUnit, which would otherwise unqueue the
    // instance. Clearing the born mark lets the placement give birth again later.
    QueueInstanceRemoval(*instance);
    if (ObjectComponent* object = GetObjectComponent(instance)) object->stateFlags &= ~ObjectComponent::kKept;
    record->birthFlags &= static_cast<uint8_t>(~kIntroBorn);
    const uint32_t before = GetInstanceCount();
    ProcessWithUnit();
    // With 10 instances before and 9 after, 10 > 10 is false and one went; with 8 after, 10 > 9 is
    // true and the walk restarts.
    const bool severalWent = before > GetInstanceCount() + 1;  // births during removal count as none going
    // Tested after a removal, so a call that finds an instance to remove handles at least one
    // however small the budget is. Stopping on the last one also returns true; the next call then
    // finds nothing left and finishes the entry.
    if (budget.IsUsedUp()) {
      stoppedEarly = true;
      break;
    }
    if (severalWent) {
      instance = FirstUsedInstance();  // the others that went may include the next one
    } else if (nextHandle.IsSet()) {
      instance = GetInstance(nextHandle);
      if (instance == nullptr) instance = FirstUsedInstance();
    } else {
      instance = nullptr;
    }
  }
  ProcessWithUnit();
  UnitPartUnloadStepsSlot().Get().DropFinishedEffects();
  return stoppedEarly;
}

bool ProcessUnitPartUnloads(uint32_t budgetMicroseconds) {
  const TimeBudget budget(budgetMicroseconds);
  const TimeBudget unlimited(0);
  std::vector<UnitPartUnload>& unloads = Unloads();
  while (!unloads.empty()) {
    // A copy, because a removal may change the vector and leave a reference to the entry dangling.
    UnitPartUnload unload = unloads.front();
    if ((unload.flags & UnitPartUnload::kFirstPassPending) != 0) {
      // Cleared in the stored entry before the pass starts, so a later call goes straight to the
      // second pass. The first pass runs without a limit; the second one is what the budget can
      // interrupt.
      unloads.front().flags &= static_cast<uint8_t>(~UnitPartUnload::kFirstPassPending);
      RemoveUnitPartInstances(unload, true, unlimited);
    }
    // On an early stop the entry stays at the front and is taken up again by the next call.
    if (RemoveUnitPartInstances(unload, false, budget)) return true;
    // A removal may have begun or cancelled unloads: find this entry again.
    for (auto it = unloads.begin(); it != unloads.end(); ++it) {
      if (Matches(*it, unload.unitId, unload.part)) {
        unloads.erase(it);
        break;
      }
    }
  }
  return false;
}

void CancelUnitPartUnload(int32_t unitId, int16_t part) {
  std::vector<UnitPartUnload>& unloads = Unloads();
  const TimeBudget unlimited(0);
  for (size_t i = 0; i < unloads.size();) {
    if (!Matches(unloads[i], unitId, part)) {
      ++i;
      continue;
    }
    const UnitPartUnload unload = unloads[i];
    // Erased before the removal, so code reached from it no longer sees this entry. The index is
    // not advanced, since the next entry has moved into its place.
    unloads.erase(unloads.begin() + static_cast<std::ptrdiff_t>(i));
    RemoveUnitPartInstances(unload, false, unlimited);
  }
}

uint32_t GetUnitPartUnloadCount() { return static_cast<uint32_t>(Unloads().size()); }

void ClearUnitPartUnloads() { Unloads().clear(); }

}  // namespace zyn
