#pragma once
// The world's unit steps of the level flow: the unit reset before a saved game is restored,
// the start of the unit a level begins in, and a loaded unit's re-activation once the saved
// state is back.
//
//   zyn::ResetWorldUnits();               // first step of the restore's teardown
//   zyn::StartWorldUnit(levelUnit);       // the level load, once the players are placed
//   zyn::ReactivateWorldUnit(unit);       // the restore, every loaded unit after its activation

namespace zyn {

struct StreamUnit;

/// Loads still in flight are cancelled; the current unit, its name, the pending start
/// placement, the kept unit and the last level unit's name are forgotten, and the focus
/// tracker's points with them. Loaded units stay: the teardown unloads them once the players'
/// linked instances are off them.
void ResetWorldUnits();
/// Waits while the unit loads, then makes it the current unit, needed by this pass; the focus
/// points the players gave are kept. A unit that does not arrive is logged and left.
void StartWorldUnit(StreamUnit& unit);
/// A loaded unit's births run again over the restored state: its queued births are dropped,
/// placements whose instance the restore removed lose their born mark, the saved records of
/// the unit are replayed and the next birth pass hands its active parts' unborn placements on.
void ReactivateWorldUnit(StreamUnit& unit);

}  // namespace zyn
