#pragma once
// Unloading a part of a unit removes the instances its placements made: each part being
// unloaded is an entry; every frame the entries remove their instances within a shared time
// budget (the first pass spares instances whose object asks to go last), and the placement
// records are reset so that they can be born again. Steps owned elsewhere (the part's
// pending births, the action graphs of detached instances, dropping finished effects) go through
// UnitPartUnloadSteps; the least steps do nothing.
//
//   zyn::BeginUnitPartUnload(unitId, part, false);
//   while (zyn::ProcessUnitPartUnloads(4000)) ...       // one call each frame
//
// Main thread only.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class TimeBudget;

class UnitPartUnloadSteps {
 public:
  virtual ~UnitPartUnloadSteps() = default;
  /// Cancels the pending births of the part's placements.
  virtual void CancelPartBirths(int32_t unitId, int32_t part) = 0;
  /// Has the action-graph manager drop the instance's graphs (it stays when the part goes).
  virtual void DropActionGraphs(Instance& instance) = 0;
  /// Tells the effects system to drop the effects that have finished.
  virtual void DropFinishedEffects() = 0;
};

/// The steps in force.
ServiceSlot<UnitPartUnloadSteps>& UnitPartUnloadStepsSlot();

/// One part being unloaded.
struct UnitPartUnload {
  /// Bits of `flags`: the first pass is still to run; the part's instances were detached.
  static constexpr uint8_t kFirstPassPending = 0x1;
  static constexpr uint8_t kDetach = 0x4;
  int32_t unitId = 0;
  int16_t part = 0;
  uint8_t flags = 0;
};

/// The header's first flag word: the object's instances are spared by the first pass.
inline constexpr uint32_t kHeaderLeavesLast = 0x4000000;

/// Starts unloading the part (nothing when it is already being unloaded): cancels its
/// pending births and, with detach, detaches its instances from the unit.
void BeginUnitPartUnload(int32_t unitId, int16_t part, bool detach);
/// Removes the part's instances (queued, kept flag and born mark cleared, removed with their
/// unit) until the budget is used up; true when it stopped early.
bool RemoveUnitPartInstances(const UnitPartUnload& unload, bool firstPass, const TimeBudget& budget);
/// Runs the entries within one budget in microseconds (0: none); true while some are left.
bool ProcessUnitPartUnloads(uint32_t budgetMicroseconds);
/// Removes what is left of the part's instances now and forgets the part's entries.
void CancelUnitPartUnload(int32_t unitId, int16_t part);
/// The entries (tests and diagnostics).
uint32_t GetUnitPartUnloadCount();
/// Forgets every entry without removing anything (level teardown, tests).
void ClearUnitPartUnloads();

}  // namespace zyn
