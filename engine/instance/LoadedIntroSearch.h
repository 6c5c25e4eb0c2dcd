#pragma once
// Finding a placement record by its unique id among the loaded units, born or not.
//
//   int32_t unitId = 0;
//   if (const zyn::IntroRecord* record = zyn::FindIntroInLoadedUnits(id, &unitId)) ...

#include <cstdint>

namespace zyn {

struct IntroRecord;

/// The first record with the id in the loaded units (state loaded, slot order), and its
/// unit's id; null (unit id untouched) when no loaded unit holds it.
const IntroRecord* FindIntroInLoadedUnits(uint32_t uniqueId, int32_t* unitId);

}  // namespace zyn
