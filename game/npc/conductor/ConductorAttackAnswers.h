#pragma once
// The NPC side's answers to what an attack's evaluation asks of the NPC's surroundings: the
// object it holds is its carrying's, and the navigation mesh near a point and whether the
// mesh connects two points are the NPC's own navigation layer's. The other questions keep
// their neutral answers until the battle conductor and the squads answer them.
//
//   InstallConductorAttackAnswers();   // the game's start-up

class NpcAttackWorld;

/// The game's NpcAttackWorld (lives for the whole run), and its installation.
NpcAttackWorld& ConductorAttackWorld();
void InstallConductorAttackAnswers();
