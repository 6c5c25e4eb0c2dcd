#pragma once
// The in-game frame's two checks that turn a request into a pending level change: a
// level restart (flags B 0x100, or the game information's restart flag) and a unit reload
// (flags C 0x80000). Both tear the level's state down the same way and leave the kind for
// the level change of the next frame: a restart without a restart checkpoint is kind 1,
// one with it kind 5 (the frame goes on), a reload kind 3 unless the unit can be rebuilt
// in place.
//
//   RunWorldFrame:      if (zyn::CheckLevelRestart()) return;
//   UpdateGameSystems:  zyn::CheckUnitReload();

namespace zyn {

/// True when a level restart has started a level change (the frame stops there).
bool CheckLevelRestart();
/// Carries out a requested unit reload: in place when the in-place reload byte is set and
/// the game information's unit is loaded, else through a level change of kind 3.
void CheckUnitReload();

}  // namespace zyn
