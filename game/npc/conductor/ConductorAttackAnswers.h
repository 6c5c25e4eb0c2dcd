#pragma once
// The NPC side's answers to what an attack's evaluation asks of the NPC's surroundings: the
// object it holds is its carrying's; the navigation mesh near a point and whether the mesh
// connects two points are the NPC's own navigation layer's; whether an attack kind may be
// made on a target, the rules for targets and the room for another attacker are the battle
// conductor's. The other questions keep their neutral answers until the squads answer them.
//
//   InstallConductorAttackAnswers();   // the game's start-up

class NpcAttackWorld;

/// The game's NpcAttackWorld (lives for the whole run), and its installation.
NpcAttackWorld& ConductorAttackWorld();
void InstallConductorAttackAnswers();
