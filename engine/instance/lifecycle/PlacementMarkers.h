#pragma once
// The loaded units' named placement markers: a name the unit's marker table gives a placement
// record, found again by that name (case-insensitively) over the loaded units in slot order.
// The record's position and rotation are where the marker stands.
//
//   const zyn::IntroRecord* stage = zyn::FindPlacementMarker("gallery_stage_left", nullptr);
//   if (stage != nullptr) ... stage->position ... stage->rotation ...

#include <cstdint>

namespace zyn {

struct IntroRecord;
struct StreamUnit;

/// The placement record the unit's marker of the name stands for; null when the unit has no
/// such marker or its placement is not in the unit's intro list.
const IntroRecord* FindPlacementMarkerInUnit(const StreamUnit* unit, const char* name);
/// The first loaded unit's marker of the name; its unit id goes to `unitId` (0 when none is
/// found) unless that is null. Null for a null or empty name.
const IntroRecord* FindPlacementMarker(const char* name, int32_t* unitId);

}  // namespace zyn
