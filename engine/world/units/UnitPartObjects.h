#pragma once
// What a unit's part loads never request: the first time one of the unit's parts asks for
// its objects, every placement whose object is none, the player's, or on the global list of
// objects never requested with parts is marked so (the birth passes skip it too).
//
//   zyn::MarkNeverRequestedIntros(unit);   // before the part's objects are requested
//
// Main thread only.

namespace zyn {

struct StreamUnit;

/// Once per unit (its runtime's `objectsMarked`): marks the unit's placements that are
/// never requested. Nothing without unit contents or a runtime.
void MarkNeverRequestedIntros(StreamUnit& unit);

}  // namespace zyn
