#pragma once
// The game's answers to the multiplayer rules: the current game mode's rules objects (its
// rules resources, resident or not), the mode's team vote, the gameplay input's lock and the
// game session manager's steps between rounds and levels.
//
//   zyn::InstallGameRulesFlow();   // InitInstanceSystem

namespace zyn {

void InstallGameRulesFlow();

}  // namespace zyn
