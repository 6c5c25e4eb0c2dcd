#pragma once
// The game's side of units streaming in and out along the players' way: the portal crossing
// of moving instances (the portals of the loaded units along their motion, the first local
// player, the checkpoint save of an instance walking into a unit that is not loaded) and the
// unload of a unit's instances when the streaming pass lets the unit go, and whether a player
// stands in a unit. Installed at game start; the engine's own tests keep the least parts.
//
//   zyn::InstallGameUnitStreaming();

namespace zyn {

struct StreamUnit;

/// Saves (with `saveState`) and removes every instance whose unit is `unit`, as the unit
/// leaves; returns how many were removed.
unsigned UnloadUnitInstances(const StreamUnit& unit, bool saveState);

/// Installs the game's stream crossing parts, unit streaming hooks and unit unload hooks.
void InstallGameUnitStreaming();

}  // namespace zyn
