#pragma once
// A unit's static collision: each collision item of its cells (a stored placement of a
// collision model the unit data holds) becomes a static item of the game's collision world
// when the unit arrives, and leaves it when the unit goes. The placed item lives in the low
// game heap: the stored item keeps its address in a 32-bit word.
//
//   zyn::AddUnitStaticCollision(unit);      // relocation, after the saved state is replayed
//   zyn::MoveUnitStaticCollision(unit);     // the unit moved (origin shift)
//   zyn::RemoveUnitStaticCollision(unit);   // unload
//   uint32_t placed = zyn::PlacedStaticCollisionCount();

#include <cstdint>

namespace zyn {

struct StreamUnit;

/// Places every collision item of the unit's cells not placed yet; an item whose model the
/// collision world refuses stays out (logged). Answers how many were placed.
uint32_t AddUnitStaticCollision(StreamUnit& unit);
/// Takes every placed item of the unit's cells out of the collision world and frees it;
/// answers how many there were.
uint32_t RemoveUnitStaticCollision(StreamUnit& unit);
/// Places the unit's placed items again at their stored positions, after the unit moved.
void MoveUnitStaticCollision(StreamUnit& unit);
/// Items placed by units and not removed yet.
uint32_t PlacedStaticCollisionCount();

}  // namespace zyn
