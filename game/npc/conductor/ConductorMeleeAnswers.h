#pragma once
// The NPC side's answers to the melee code's conductor questions (a character's id in the
// battle conductor's groups and whether an id belongs to a group), to its item questions (the
// weapon in a hand slot, the object held) and of its attack (the NPC's current attack and the
// victims its blows landed on). The melee code's other NPC questions keep their least answers
// until the NPC side answers them.
//
//   InstallConductorMeleeAnswers();   // the game's start-up

namespace zyn {
class MeleeNpcs;
}

/// The NPC side the game installs for the melee code (lives for the whole run).
zyn::MeleeNpcs& ConductorMeleeAnswers();
void InstallConductorMeleeAnswers();
