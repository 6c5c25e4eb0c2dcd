/*
 * Answers level logic's switching of a unit's links and obstacles by index, from the counts and
 * arrays in that unit's navigation data. A unit without such data counts zero of both, and
 * switching anything on it does nothing.
 */
#include "engine/navigation/MarkupNavigationElements.h"

#include "engine/instance/units/UnitData.h"
#include "engine/navigation/UnitNavigation.h"

namespace zyn {

namespace {

// Null for a unit without navigation data or an index at or past the count: with linkCount 3,
// index 3 gives null. The array holds pointers, so callers test the result before use.
const LinkMarkupRecord* LinkAt(const StreamUnit& unit, uint32_t index) {
  const UnitNavigationData* nav = GetUnitNavigationData(unit);
  return nav != nullptr && index < nav->linkCount ? nav->links.Get()[index].Get() : nullptr;
}

}  // namespace

uint32_t MarkupNavigationElements::JumpHelperCount(const StreamUnit& unit) {
  const UnitNavigationData* nav = GetUnitNavigationData(unit);
  return nav != nullptr ? nav->linkCount : 0;
}

void MarkupNavigationElements::SetJumpHelperEnabled(StreamUnit& unit, uint32_t index, bool on) {
  if (const LinkMarkupRecord* record = LinkAt(unit, index)) SetMarkupLinksEnabled(record, on);
}

const uint8_t* MarkupNavigationElements::JumpHelperRecord(const StreamUnit& unit, uint32_t index) {
  // The bytes are not read here; the address is a key that SetJumpHelperRecordEnabled casts back.
  return reinterpret_cast<const uint8_t*>(LinkAt(unit, index));
}

void MarkupNavigationElements::SetJumpHelperRecordEnabled(const uint8_t* record, bool on) {
  // Only records of registered links are switched: any other address matches no entry.
  SetMarkupLinksEnabled(reinterpret_cast<const LinkMarkupRecord*>(record), on);
}

uint32_t MarkupNavigationElements::PlannerObstacleCount(const StreamUnit& unit) {
  const UnitNavigationData* nav = GetUnitNavigationData(unit);
  return nav != nullptr ? nav->obstacleCount : 0;
}

void MarkupNavigationElements::SetPlannerObstacleEnabled(StreamUnit& unit, uint32_t index, bool on) {
  const UnitNavigationData* nav = GetUnitNavigationData(unit);
  // Obstacle records lie in the array itself, so the element's address identifies the obstacle.
  if (nav != nullptr && index < nav->obstacleCount) SetMarkupObstacleEnabled(&nav->obstacles.Get()[index], on);
}

}  // namespace zyn
