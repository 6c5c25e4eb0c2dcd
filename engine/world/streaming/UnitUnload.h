#pragma once
// Unloading world units. A loading unit goes straight back to free; a loaded one tells every
// system that keeps per-unit state (UnitUnloadHooks.h, the game notifier, part activation),
// in a fixed order, and stays Unloading until the frame's ReleaseUnloadedStreamUnits frees
// its slot.
//
//   zyn::UnloadStreamUnit(slot, /*saveState=*/true);
//   ...
//   zyn::ReleaseUnloadedStreamUnits();   // in-game frame

namespace zyn {

struct StreamUnit;

/// Unloads the unit of `slot`; `saveState` saves its instances' and placements' state.
void UnloadStreamUnit(StreamUnit& slot, bool saveState);
/// Frees every Unloading slot: its section request, state (keeping the top bit), data,
/// flags.
void ReleaseUnloadedStreamUnits();
/// Unloads the unit saving its state, then (for a top-level unit) the units loaded into its
/// frame, last slot first.
void UnloadStreamUnitWithChildren(StreamUnit& slot);

}  // namespace zyn
