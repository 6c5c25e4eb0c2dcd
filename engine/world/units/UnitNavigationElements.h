#pragma once
// The navigation elements a loaded unit carries that level logic switches: its jump helpers
// (its link markups, each with up to two navigation links) and its planner obstacles (its
// obstacle markups), by index in the unit's data. The least one finds none in any unit; the
// navigation installs the real one.
//
//   zyn::UnitNavigationElements& nav = zyn::GetUnitNavigationElements();
//   if (index < nav.JumpHelperCount(*unit)) nav.SetJumpHelperEnabled(*unit, index, false);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamUnit;

class UnitNavigationElements {
 public:
  virtual ~UnitNavigationElements() = default;
  virtual uint32_t JumpHelperCount(const StreamUnit& unit) = 0;
  /// Enables or disables the helper's navigation links.
  virtual void SetJumpHelperEnabled(StreamUnit& unit, uint32_t index, bool on) = 0;
  /// The helper's record at the index, or null past the count.
  virtual const uint8_t* JumpHelperRecord(const StreamUnit& unit, uint32_t index) = 0;
  /// Enables or disables the navigation links made from the helper's record.
  virtual void SetJumpHelperRecordEnabled(const uint8_t* record, bool on) = 0;
  virtual uint32_t PlannerObstacleCount(const StreamUnit& unit) = 0;
  /// Enables or disables the obstacle's entry in the planner's obstacle list.
  virtual void SetPlannerObstacleEnabled(StreamUnit& unit, uint32_t index, bool on) = 0;
};

class LeastUnitNavigationElements final : public UnitNavigationElements {
 public:
  uint32_t JumpHelperCount(const StreamUnit&) override { return 0; }
  void SetJumpHelperEnabled(StreamUnit&, uint32_t, bool) override {}
  const uint8_t* JumpHelperRecord(const StreamUnit&, uint32_t) override { return nullptr; }
  void SetJumpHelperRecordEnabled(const uint8_t*, bool) override {}
  uint32_t PlannerObstacleCount(const StreamUnit&) override { return 0; }
  void SetPlannerObstacleEnabled(StreamUnit&, uint32_t, bool) override {}
};

ServiceSlot<UnitNavigationElements>& UnitNavigationElementsSlot();
inline UnitNavigationElements& GetUnitNavigationElements() { return UnitNavigationElementsSlot().Get(); }

}  // namespace zyn
