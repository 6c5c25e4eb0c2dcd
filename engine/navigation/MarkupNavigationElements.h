#pragma once
// The navigation elements of loaded units as level logic and scripts switch them: a unit's
// jump helpers are its link markup records, its planner obstacles its obstacle markup records.
//
//   static zyn::MarkupNavigationElements elements;
//   zyn::UnitNavigationElementsSlot().Install(elements);

#include "engine/world/units/UnitNavigationElements.h"

namespace zyn {

class MarkupNavigationElements final : public UnitNavigationElements {
 public:
  uint32_t JumpHelperCount(const StreamUnit& unit) override;
  void SetJumpHelperEnabled(StreamUnit& unit, uint32_t index, bool on) override;
  const uint8_t* JumpHelperRecord(const StreamUnit& unit, uint32_t index) override;
  void SetJumpHelperRecordEnabled(const uint8_t* record, bool on) override;
  uint32_t PlannerObstacleCount(const StreamUnit& unit) override;
  void SetPlannerObstacleEnabled(StreamUnit& unit, uint32_t index, bool on) override;
};

}  // namespace zyn
