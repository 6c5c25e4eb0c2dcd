#pragma once
// The first birth pass of a freshly loaded level unit: its intros are queued, their objects
// loaded, and what can be born is born before the level starts; logs how many were born.

namespace zyn {

struct StreamUnit;

/// Runs birth passes until the unit's queued intros are born or nothing is loading; logs
/// "[Level] Unit NAME: N intros, M instances born".
void BirthLevelUnitIntros(const StreamUnit& unit);

}  // namespace zyn
