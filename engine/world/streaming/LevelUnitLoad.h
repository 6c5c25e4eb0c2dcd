#pragma once
// Loading a unit as the level unit: the unit is requested (or found in its slot), the load
// blocks until its file has arrived and been relocated, the unit becomes current, the units
// it does not link to are unloaded and its neighbours are requested.
//
//   zyn::StreamUnit* level = zyn::LoadLevelUnit("oceanvista");   // null: not loaded
//   zyn::LoadLevelUnit("oceanvista", true);   // a saved game: its listed units waited for

namespace zyn {

struct StreamUnit;

/// The level unit `name`, loaded and current; null when no slot is free or its file does
/// not arrive (its slot is freed). Loading the last level unit again while it is in a slot
/// returns that slot. The current runnable is reloaded before a unit not in a slot is asked
/// for. With a saved unit list for the unit (a saved game), the listed units and the
/// players' home units are kept and the listed ones requested (waited for with
/// `loadNeighboursNow`, also those the level reaches only through another listed unit);
/// without one, the linked units are kept and its neighbours requested.
StreamUnit* LoadLevelUnit(const char* name, bool loadNeighboursNow = false);
/// The unit of the last level load while it is loaded, else null; the player may have walked
/// on into a neighbour, the level unit stays the same.
StreamUnit* FindLevelUnit();
/// Forgets the last level unit's name: the next load of it runs whole (a level load begins).
void ClearLastLevelUnitName();
/// Blocks until the requested unit of `slot` has loaded; false when its request ended
/// without it (the slot was freed, or the file system went idle with the unit still loading).
bool WaitForUnitLoaded(const StreamUnit& slot);

}  // namespace zyn
