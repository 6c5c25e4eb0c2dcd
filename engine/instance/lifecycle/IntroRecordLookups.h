#pragma once
// Placement records by their intro unique id, in one loaded unit or in any: the unit's
// runtime index finds them in logarithmic time.
//
//   const zyn::IntroRecord* door = zyn::FindUnitIntro(unitId, 4100);
//   int32_t where = 0;
//   const zyn::IntroRecord* any = zyn::FindIntroInLoadedUnits(4100, &where);
//
// The unit's inline intros (records of 144 bytes) are not searched: they are shorter than the
// placement record births read, so handing one out would let a birth read past it.

#include <cstdint>

namespace zyn {

struct IntroRecord;
struct StreamUnit;

/// The unit's record of the id, or null (no unit, no data, no index, no such record).
IntroRecord* FindIntroInUnit(const StreamUnit* unit, uint32_t uniqueId);
/// FindIntroInUnit over the loaded unit of `unitId`.
IntroRecord* FindUnitIntro(int32_t unitId, uint32_t uniqueId);
/// The first loaded unit's record of the id, in slot order; its unit id goes to `unitId`
/// (0 when none is found) unless that is null.
IntroRecord* FindIntroInLoadedUnits(uint32_t uniqueId, int32_t* unitId);

}  // namespace zyn
