#pragma once
// The game's answers to the game-globals natives: the shell's start-unit name, level loads
// through the game flow, the main tracker, the game mode. What the game keeps nowhere yet
// (profile options and difficulty, the script pause request, the gamma ramp, the objective
// table's states) answers as nothing and is logged once.
//
//   zyn::InstallGameGlobalsHost();   // with the game's script layer

namespace zyn {

void InstallGameGlobalsHost();

}  // namespace zyn
