#pragma once
// The scene cells and part flags of a unit's parts: a part's cells are hidden while the part
// is inactive (both visibility bits of the cell's user data set), and its part-flag records
// carry whether it is active.
//
//   zyn::SetPartCellsVisible(unit, part, true);
//   zyn::ApplyPartFlags(unit, part, true);

#include <cstdint>

namespace zyn {

struct StreamUnit;
struct UnitCell;

/// Both visibility bits of the cell's user data become the negation of `visible`.
void SetCellVisible(UnitCell& cell, bool visible);
/// True when neither visibility bit is set (a cell without user data is visible).
bool IsCellVisible(const UnitCell& cell);
/// Shows or hides the cells of the unit's first part cell list of `part` (nothing for the
/// default part).
void SetPartCellsVisible(StreamUnit& unit, int32_t part, bool visible);
/// Marks the valid part-flag records of `part` active or not.
void ApplyPartFlags(StreamUnit& unit, int32_t part, bool active);

}  // namespace zyn
